/*
 * Keeps one live Juggler and a static list of registered tweens, and leaves the running itself to
 * Tweens::TweenTo. A tween enters the list before it starts and leaves it through its onEnd hook
 * or a cancel. Delayed calls share the host but skip the list. Because the list is static, it has
 * to be emptied when the live instance is destroyed.
 */
#include "toolkit/tweens/Juggler.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "toolkit/tweens/Tweens.h"

namespace Quillfen::Tweens {

Juggler& Juggler::Instance() {
    if (Juggler* juggler = s_instance.get()) return *juggler;
    return Create(engine::Engine::Get().scene());
}

Juggler& Juggler::Create(engine::Scene& scene) {
    if (Juggler* juggler = s_instance.get()) return *juggler;
    return scene.CreateGameObject("Juggler").AddComponent<Juggler>();  // Awake makes it the instance
}

void Juggler::Awake() {
    if (Juggler* other = s_instance.get(); other && other != this) {
        scene().Destroy(&gameObject());
        return;
    }
    // The engine has one scene for the whole run, so the object outlives every change of stage.
    s_instance = this;
}

void Juggler::OnDestroy() {
    // A duplicate rejected by Awake also ends up here; without this test it would empty the live
    // Juggler's list.
    if (s_instance.get() != this) return;
    // Its routines die with it, so nothing registered can still run.
    s_instance = nullptr;
    s_tweensActivos.clear();
    numTweensActivos = 0;
}

void Juggler::ResetForTests() {
    if (Juggler* juggler = s_instance.get()) juggler->scene().DestroyImmediate(&juggler->gameObject());
    // Repeated for the case where no Juggler lived to run OnDestroy.
    s_instance = nullptr;
    s_tweensActivos.clear();
    numTweensActivos = 0;
}

std::shared_ptr<Tween> Juggler::TweenTo(std::shared_ptr<Tween> tween) {
    if (!tween) return tween;
    s_tweensActivos.push_back(tween);
    numTweensActivos = static_cast<int>(s_tweensActivos.size());
    // Set before the start, so even an immediate end finds its list entry; an onEnd set by the
    // caller is overwritten.
    tween->onEnd = &Juggler::OnTweenEnd;
    return Tweens::TweenTo(&Instance(), std::move(tween));
}

std::shared_ptr<Tween> Juggler::TweenTo(engine::GameObject* targetObject, float time, Easer ease, bool timeScaled,
                                        TweenParams params) {
    return TweenTo(std::make_shared<Tween>(targetObject, time, timeScaled, ease, std::move(params)));
}

std::shared_ptr<Tween> Juggler::DelayCall(std::function<void()> delayedFunction, float delay, bool timescaled) {
    Juggler& juggler = Instance();
    // The wait is the tween's duration, not its delay option; no target values are set, so the
    // tween only serves to fire onComplete.
    auto tween = std::make_shared<Tween>(&juggler.gameObject(), delay, timescaled, Ease::Linear,
                                         TweenParams{.onComplete = std::move(delayedFunction)});
    return Tweens::TweenTo(&juggler, std::move(tween));
}

void Juggler::Unregister(const Tween* tween) {
    auto it = std::find_if(s_tweensActivos.begin(), s_tweensActivos.end(),
                           [&](const std::shared_ptr<Tween>& t) { return t.get() == tween; });
    // Delayed calls and ended tweens are not listed; for them this does nothing.
    if (it != s_tweensActivos.end()) s_tweensActivos.erase(it);
    numTweensActivos = static_cast<int>(s_tweensActivos.size());
}

void Juggler::CancelTween(const std::shared_ptr<Tween>& tween) {
    if (!tween) return;
    std::shared_ptr<Tween> keep = tween;  // the caller's handle may be the list's own entry
    Unregister(keep.get());
    Tweens::CancelTween(keep);
}

void Juggler::CancelTweens(const engine::GameObject* go) {
    if (!go) return;
    // Copy first: cancelling edits the list.
    std::vector<std::shared_ptr<Tween>> matching;
    for (const auto& t : s_tweensActivos)
        if (t->targetObject.get() == go) matching.push_back(t);
    for (const auto& t : matching) CancelTween(t);
}

void Juggler::CancelAllTweens() {
    std::vector<std::shared_ptr<Tween>> all = std::move(s_tweensActivos);
    // A moved-from vector has no guaranteed content, hence the clear. The loop walks the local
    // list, so edits to the static one cannot disturb it.
    s_tweensActivos.clear();
    numTweensActivos = 0;
    for (const auto& t : all) Tweens::CancelTween(t);
}

void Juggler::OnTweenEnd(Tween& tween) {
    Unregister(&tween);
}

}  // namespace Quillfen::Tweens
