// Runs the game without a window, GL or sound card: a virtual clock of exactly 1/60 s per frame,
// faster than real time.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/FrameLoop.h"
#include "engine/core/FrameStats.h"

namespace engine {

class Engine;

class HeadlessHost {
public:
    static constexpr float kFrameDelta = 1.0f / 60.0f;

    // wallClockStartMillis: what the game's wall clock reads at frame 0.
    HeadlessHost(Engine& engine, std::int64_t wallClockStartMillis);

    // Runs frames until `frames` have run (a negative count: until the game quits). beforeFrame runs
    // first in every frame, with the frame's index (the input script feeds events there).
    int Run(std::int64_t frames, const std::function<void(std::int64_t)>& beforeFrame = {});
    std::int64_t framesRun() const { return framesRun_; }
    // Times every frame on the real clock into stats (none: no timing).
    void setFrameStats(FrameStats* stats) { stats_ = stats; }

private:
    Engine& engine_;
    std::int64_t wallClockStart_;
    std::int64_t framesRun_ = 0;
    FrameLoop loop_;
    FrameStats* stats_ = nullptr;
};

}  // namespace engine
