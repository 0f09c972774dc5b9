/*
 * Turns real time into game time and drives the scene, its routines and the services through one
 * frame.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void FrameLoop::Tick(float realDelta) {
    Time& t = engine_.time();
    Scene& scene = engine_.scene();
    // The real-time clock is clamped too: a stall of 2 s adds only 1/3 s to unscaledTime.
    const float unscaled = std::clamp(realDelta, 0.0f, kMaxDelta);
    const float scaled = unscaled * std::max(0.0f, t.timeScale);
    t.frameCount += 1;
    t.unscaledDeltaTime = unscaled;
    t.unscaledTime += unscaled;
    t.time += scaled;
    scene.routines().BeginFrame(t.frameCount);

    engine_.ForEachSystem([&](EngineSystem& s) { s.OnInput(); });

    // Fixed steps: as many as the scaled time owes, zero on some frames, several on slow ones.
    accumulator_ += scaled;
    fixedStepsLastFrame_ = 0;
    const double step = t.fixedDeltaTime;
    // With a step of 0.02, a scaled delta of 0.05 runs two steps and carries 0.01 over. The
    // tolerance keeps rounding from putting off a step that is due; fixedDeltaTime must be above
    // zero for the loop to end.
    while (accumulator_ + 1e-9 >= step) {
        accumulator_ -= step;
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        scene.RunFixedUpdate();
        engine_.ForEachSystem([&](EngineSystem& s) { s.OnFixedStep(t.fixedDeltaTime); });
        t.inFixedStep = false;
        ++fixedStepsLastFrame_;
    }
    // The tolerance can leave a tiny negative rest.
    if (accumulator_ < 0.0) accumulator_ = 0.0;

    t.deltaTime = scaled;
    scene.RunUpdate();
    scene.routines().RunFramePhase(t.frameCount);
    engine_.ForEachSystem([&](EngineSystem& s) { s.OnTweens(); });
    scene.RunLateUpdate();
    engine_.ForEachSystem([&](EngineSystem& s) { s.OnRender(); });
    scene.routines().RunEndOfFramePhase(t.frameCount);
    engine_.ForEachSystem([&](EngineSystem& s) { s.OnEndOfFrame(); });
    scene.FlushDestroyed();
}

}  // namespace engine
