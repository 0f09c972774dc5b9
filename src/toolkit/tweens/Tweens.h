// Starts and stops tween routines on a host behaviour (the Juggler, or any other component).
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routines.h"
#include "toolkit/tweens/Ease.h"
#include "toolkit/tweens/Tween.h"
#include "toolkit/tweens/TweenParams.h"

namespace Quillfen::Tweens {

class Tweens {
public:
    Tweens() = delete;

    // Starts the tween's routine on host: it runs at once up to its first wait, so zero-time work
    // (callbacks included) is done before this returns. Stores the routine and the host in the tween.
    static std::shared_ptr<Tween> TweenTo(engine::Behaviour* host, std::shared_ptr<Tween> tween);
    static std::shared_ptr<Tween> TweenTo(engine::Behaviour* host, engine::GameObject* targetObject, float time,
                                          bool timeScaled = false, Easer ease = nullptr, TweenParams params = {});

    static void CancelTween(engine::Behaviour* host, engine::RoutineHandle routine);
    // Stops the tween where it stands; no callback runs.
    static void CancelTween(const std::shared_ptr<Tween>& tween);
};

}  // namespace Quillfen::Tweens
