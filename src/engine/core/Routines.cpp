/*
 * Steps stored functions once per matching phase, each waiting for the phase its last step
 * returned. Stopping only marks an entry; RunPhase erases the marked ones after its loop, so
 * indices stay valid while steps start or stop routines.
 */
#include "engine/core/Routines.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

bool RoutineScheduler::HostAlive(const Entry& e) const {
    Behaviour* host = e.host.get();
    return host && !host->gameObject().destroyPending() && host->gameObject().activeInHierarchy();
}

RoutineHandle RoutineScheduler::Start(Behaviour* host, RoutineFn step) {
    const std::uint64_t id = nextId_++;
    // The first step runs before Start returns, so zero-wait work finishes inside the call.
    const RoutineStep first = step();
    if (first == RoutineStep::Done) return RoutineHandle{id};
    // Stamped with the current frame: a routine started in frame 7 is passed over by frame 7's
    // phase and resumes in frame 8.
    routines_.push_back(Entry{id, Ref<Behaviour>(host), std::move(step), first, currentFrame_});
    return RoutineHandle{id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : routines_)
        if (e.id == handle.id) e.stopped = true;
}

void RoutineScheduler::StopAll(const Behaviour* host) {
    for (auto& e : routines_)
        if (e.host.get() == host) e.stopped = true;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](const Entry& e) { return e.id == handle.id && !e.stopped; });
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const Entry& e) { return !e.stopped; }));
}

void RoutineScheduler::RunFramePhase(std::int64_t frame) {
    currentFrame_ = frame;
    RunPhase(RoutineStep::NextFrame, frame);
}

void RoutineScheduler::RunEndOfFramePhase(std::int64_t frame) {
    currentFrame_ = frame;
    RunPhase(RoutineStep::EndOfFrame, frame);
}

void RoutineScheduler::RunPhase(RoutineStep phase, std::int64_t frame) {
    // Routines started during this phase were already stepped once and wait for the next frame.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        if (routines_[i].stopped || routines_[i].waitingFor != phase) continue;
        // Applies to NextFrame only, so a step that returns EndOfFrame during the frame phase
        // still resumes later in that same frame.
        if (phase == RoutineStep::NextFrame && routines_[i].lastRunFrame >= frame) continue;
        // An inactive host ends the routine for good; reactivating the object does not resume it.
        if (!HostAlive(routines_[i])) {
            routines_[i].stopped = true;
            continue;
        }
        RoutineFn step = std::move(routines_[i].step);  // the step may start routines (reallocation)
        const RoutineStep next = step();
        // Looked up again after the step, because a routine started inside it may have moved the
        // vector's storage. If the step stopped its own routine, the mark survives whatever it
        // returned.
        Entry& e = routines_[i];
        e.step = std::move(step);
        e.lastRunFrame = frame;
        if (next == RoutineStep::Done) e.stopped = true;
        else e.waitingFor = next;
    }
    std::erase_if(routines_, [](const Entry& e) { return e.stopped; });
}

}  // namespace engine
