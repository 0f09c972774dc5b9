// The engine context: the scene, the clock and the services, one per run (tests make their own).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run; set by the constructor, cleared by the destructor.
    static Engine& Get();
    static Engine* Current();

    Scene& scene() { return *scene_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }

    // The service of type T, created on first use (T must take Engine& in its constructor).
    template <class T>
    T& Use() {
        auto it = systems_.find(std::type_index(typeid(T)));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        auto system = std::make_unique<T>(*this);
        T& ref = *system;
        systems_.emplace(std::type_index(typeid(T)), &ref);
        owned_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* Find() {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second);
    }
    std::size_t systemCount() const { return owned_.size(); }
    EngineSystem& system(std::size_t index) { return *owned_[index]; }
    // Calls fn on every service in creation order; services created meanwhile join at the end.
    template <class Fn>
    void ForEachSystem(Fn fn) {
        for (std::size_t i = 0; i < owned_.size(); ++i) fn(*owned_[i]);
    }

    // Wall clock in milliseconds since 1970 (UTC), used to seed generators; the headless host fixes it.
    std::int64_t wallClockMillis() const;
    void setWallClock(std::function<std::int64_t()> clock) { wallClock_ = std::move(clock); }
    // Seconds of real time since the engine started (monotonic; virtual in the headless host).
    double realtimeSinceStartup() const { return time_.unscaledTime; }

    bool quitRequested() const { return quitRequested_; }
    void Quit() { quitRequested_ = true; }
    // The process exit code the run should end with; a failure the game reports keeps it non-zero
    // even if the run goes on (a window that shows the failure until it is closed).
    int exitCode() const { return exitCode_; }
    void setExitCode(int code) { exitCode_ = code; }

private:
    Time time_;
    std::unique_ptr<Scene> scene_;
    std::unordered_map<std::type_index, EngineSystem*> systems_;
    std::vector<std::unique_ptr<EngineSystem>> owned_;
    std::function<std::int64_t()> wallClock_;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    Engine* previous_ = nullptr;
};

}  // namespace engine
