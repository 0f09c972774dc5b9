// One animation request, shared by its caller and the engine: it lives as long as either holds it.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routines.h"
#include "toolkit/tweens/Ease.h"
#include "toolkit/tweens/TweenParams.h"

namespace Quillfen::Tweens {

class Tween : public TweenParams {
public:
    // A null ease becomes Ease::Linear.
    Tween(engine::GameObject* targetObject, float time, bool timeScaled, Easer ease, TweenParams params = {});

    // A checked handle: a tween whose target is destroyed ends silently instead of touching freed memory.
    engine::Ref<engine::GameObject> targetObject;
    Easer ease = Ease::Linear;
    float time = 0.0f;                         // one pass, seconds
    bool timeScaled = true;                    // scaled or real frame delta
    engine::RoutineHandle routine;             // set when started
    engine::Ref<engine::Behaviour> behaviour;  // the host that runs the routine
    std::function<void(Tween&)> onEnd;         // the Juggler's end hook; after onComplete
    // Set by a cancel; the running step checks it after every callback, so a callback may cancel its own
    // tween even before the routine handle is known.
    bool cancelled = false;
};

}  // namespace Quillfen::Tweens
