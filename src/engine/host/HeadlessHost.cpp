/*
 * Steps the frame loop by a constant delta and gives the engine a wall clock derived from the
 * frames run.
 */
#include "engine/host/HeadlessHost.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

HeadlessHost::HeadlessHost(Engine& engine, std::int64_t wallClockStartMillis)
    : engine_(engine), wallClockStart_(wallClockStartMillis), loop_(engine) {
    engine_.setWallClock([this] {
        // Rounding the total rather than each step avoids drift: frames 1, 2, 3 read 17, 33, 50 ms
        // after the start.
        return wallClockStart_ + static_cast<std::int64_t>(std::llround(double(framesRun_) * 1000.0 / 60.0));
    });
}

int HeadlessHost::Run(std::int64_t frames, const std::function<void(std::int64_t)>& beforeFrame) {
    for (std::int64_t i = 0; frames < 0 || i < frames; ++i) {
        if (engine_.quitRequested()) break;
        if (stats_) stats_->BeginFrame();
        if (beforeFrame) beforeFrame(framesRun_);
        loop_.Tick(kFrameDelta);
        ++framesRun_;
        if (stats_) stats_->EndFrame(false);
    }
    return 0;
}

}  // namespace engine
