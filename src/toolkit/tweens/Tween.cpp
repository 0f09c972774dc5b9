/*
 * Moves the options into the base part and stores the rest; nothing runs until the tween is
 * started.
 */
#include "toolkit/tweens/Tween.h"

#include <utility>

namespace Quillfen::Tweens {

Tween::Tween(engine::GameObject* target, float duration, bool scaled, Easer easer, TweenParams params)
    : TweenParams(std::move(params)),
      targetObject(target),
      ease(easer ? easer : Ease::Linear),
      time(duration),
      timeScaled(scaled) {}

}  // namespace Quillfen::Tweens
