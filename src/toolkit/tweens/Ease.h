// The ease table: one curve per EaseType, all evaluated in single precision.
#pragma once

#include "toolkit/tweens/EaseType.h"

namespace Quillfen::Tweens {

// Eased progress for a progress t (normally 0 to 1). A plain function pointer: no allocation, and
// "no ease given" is simply nullptr.
using Easer = float (*)(float t);

class Ease {
public:
    static const Easer Linear;
    static const Easer QuadIn;
    static const Easer QuadOut;
    static const Easer QuadInOut;
    static const Easer CubeIn;
    static const Easer CubeOut;
    static const Easer CubeInOut;
    static const Easer BackIn;
    static const Easer BackOut;
    static const Easer BackInOut;
    static const Easer ExpoIn;
    static const Easer ExpoOut;
    static const Easer ExpoInOut;
    static const Easer SineIn;
    static const Easer SineOut;
    static const Easer SineInOut;
    static const Easer ElasticIn;
    static const Easer ElasticOut;
    static const Easer ElasticInOut;

    // The curve at the enumerator's position; Linear for a value outside 0 to 18.
    static Easer FromType(EaseType type);
};

}  // namespace Quillfen::Tweens
