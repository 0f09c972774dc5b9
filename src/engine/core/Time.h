// The frame's clock: scaled and unscaled deltas, totals, the fixed step.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;

    float deltaTime = 0.0f;          // scaled; kFixedDeltaTime while a fixed step runs
    float unscaledDeltaTime = 0.0f;  // real time of this frame
    double time = 0.0;               // sum of scaled deltas
    double unscaledTime = 0.0;       // sum of real deltas
    float timeScale = 1.0f;
    float fixedDeltaTime = kFixedDeltaTime;
    bool inFixedStep = false;
    std::int64_t frameCount = 0;

    // Delta for a caller that chooses between scaled and real time.
    float delta(bool scaled) const { return scaled ? deltaTime : unscaledDeltaTime; }
};

}  // namespace engine
