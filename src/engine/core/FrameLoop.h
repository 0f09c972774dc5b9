// Runs one frame in the engine's fixed order: input, fixed steps, Update, routines, tweens,
// LateUpdate, drawing, end-of-frame routines, destruction.
#pragma once

namespace engine {

class Engine;

class FrameLoop {
public:
    static constexpr float kTargetFps = 60.0f;
    // Longest frame delta the game sees; longer stalls are slowed down rather than skipped.
    static constexpr float kMaxDelta = 1.0f / 3.0f;

    explicit FrameLoop(Engine& engine) : engine_(engine) {}

    // Advances by realDelta seconds of real time.
    void Tick(float realDelta);
    int fixedStepsLastFrame() const { return fixedStepsLastFrame_; }

private:
    Engine& engine_;
    double accumulator_ = 0.0;
    int fixedStepsLastFrame_ = 0;
};

}  // namespace engine
