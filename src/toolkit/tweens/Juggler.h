// The game's tween scheduler: a behaviour on the scene object "Juggler" that hosts every tween and
// delayed call, and keeps the list of registered tweens so they can be cancelled by target.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "toolkit/tweens/Ease.h"
#include "toolkit/tweens/Tween.h"
#include "toolkit/tweens/TweenParams.h"

namespace Quillfen::Tweens {

class Juggler : public engine::Behaviour {
public:
    explicit Juggler(engine::GameObject& owner) : engine::Behaviour(owner) {}

    // The one Juggler; made on first use on a new scene object "Juggler" in the current engine's scene.
    static Juggler& Instance();
    // The game's start-up builds it in its own scene instead of leaving it to the first tween; when one
    // lives already, that one.
    static Juggler& Create(engine::Scene& scene);
    // The one that lives now; null when none does (unlike Instance, it never makes one).
    static Juggler* Live() { return s_instance.get(); }

    // Registers the tween and starts it on the Juggler; returns it.
    static std::shared_ptr<Tween> TweenTo(std::shared_ptr<Tween> tween);
    static std::shared_ptr<Tween> TweenTo(engine::GameObject* targetObject, float time, Easer ease = nullptr,
                                          bool timeScaled = false, TweenParams params = {});
    // Calls delayedFunction after delay seconds (at once for 0). Not registered: only CancelTween with
    // the returned handle stops it.
    static std::shared_ptr<Tween> DelayCall(std::function<void()> delayedFunction, float delay, bool timescaled = true);

    // Cancels stop tweens where they stand; no callback runs.
    static void CancelTween(const std::shared_ptr<Tween>& tween);
    static void CancelTweens(const engine::GameObject* go);
    // Every registered tween; delayed calls keep running.
    static void CancelAllTweens();

    static const std::vector<std::shared_ptr<Tween>>& tweensActivos() { return s_tweensActivos; }
    // Size of tweensActivos, kept for display.
    static inline int numTweensActivos = 0;

    // Forgets the instance and the registered tweens (each test runs its own engine).
    static void ResetForTests();

    void Awake() override;
    void OnDestroy() override;

private:
    static void OnTweenEnd(Tween& tween);
    static void Unregister(const Tween* tween);

    static inline engine::Ref<Juggler> s_instance;
    static inline std::vector<std::shared_ptr<Tween>> s_tweensActivos;
};

}  // namespace Quillfen::Tweens
