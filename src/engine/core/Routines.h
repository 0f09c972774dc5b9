// Coroutine-like routines: a step function resumed once per frame until it reports Done.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Behaviour;

enum class RoutineStep {
    NextFrame,   // resume in the routine phase of the next frame
    EndOfFrame,  // resume at the end of this frame (after drawing)
    Done,
};

using RoutineFn = std::function<RoutineStep()>;

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class RoutineScheduler {
public:
    // Runs the step at once; it keeps running each frame while its host's object is active.
    RoutineHandle Start(Behaviour* host, RoutineFn step);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour* host);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t count() const;

    // Marks the start of a frame: routines started from now on wait for the next frame's phase.
    void BeginFrame(std::int64_t frame) { currentFrame_ = frame; }
    void RunFramePhase(std::int64_t frame);
    void RunEndOfFramePhase(std::int64_t frame);
    void Clear() { routines_.clear(); }

private:
    struct Entry {
        std::uint64_t id;
        Ref<Behaviour> host;
        RoutineFn step;
        RoutineStep waitingFor;
        std::int64_t lastRunFrame;
        bool stopped = false;
    };
    void RunPhase(RoutineStep phase, std::int64_t frame);
    bool HostAlive(const Entry& e) const;

    std::vector<Entry> routines_;
    std::uint64_t nextId_ = 1;
    std::int64_t currentFrame_ = 0;
};

}  // namespace engine
