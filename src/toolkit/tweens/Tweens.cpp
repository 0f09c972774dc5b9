/*
 * Starts a tween by handing its TweenRoutine to the routine scheduler of the host's scene, and
 * cancels it through a flag on the tween and the stored routine handle.
 */
#include "toolkit/tweens/Tweens.h"

#include <spdlog/spdlog.h>

#include <utility>

#include "engine/core/Scene.h"
#include "toolkit/tweens/TweenRoutine.h"

namespace Quillfen::Tweens {

std::shared_ptr<Tween> Tweens::TweenTo(engine::Behaviour* host, std::shared_ptr<Tween> tween) {
    if (!tween) return tween;
    if (!host) {
        spdlog::warn("Tween not started: no host");
        return tween;
    }
    // The flag and the host are set before Start, which runs the first step at once: a raised flag
    // would end it there, and a callback may already cancel the tween.
    tween->cancelled = false;
    tween->behaviour = host;
    auto routine = std::make_shared<TweenRoutine>(tween, host->scene().engine());
    // The lambda shares ownership of the routine, which in turn shares the tween, so both live as
    // long as the scheduler keeps the lambda.
    tween->routine = host->scene().routines().Start(host, [routine] { return routine->Step(); });
    return tween;
}

std::shared_ptr<Tween> Tweens::TweenTo(engine::Behaviour* host, engine::GameObject* targetObject, float time,
                                       bool timeScaled, Easer ease, TweenParams params) {
    return TweenTo(host, std::make_shared<Tween>(targetObject, time, timeScaled, ease, std::move(params)));
}

void Tweens::CancelTween(engine::Behaviour* host, engine::RoutineHandle routine) {
    if (host && routine) host->scene().routines().Stop(routine);
}

void Tweens::CancelTween(const std::shared_ptr<Tween>& tween) {
    if (!tween) return;
    // The flag also stops a tween cancelled from its own first step, before its routine handle exists.
    tween->cancelled = true;
    if (engine::Behaviour* host = tween->behaviour.get(); host && tween->routine) CancelTween(host, tween->routine);
}

}  // namespace Quillfen::Tweens
