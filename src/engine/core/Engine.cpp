/*
 * Sets up and tears down a run's scene and services, and keeps the pointer to the current engine.
 */
#include "engine/core/Engine.h"

#include <cassert>
#include <chrono>

namespace engine {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : scene_(std::make_unique<Scene>(*this)), previous_(g_current) { g_current = this; }

Engine::~Engine() {
    // Objects go first: their OnDestroy may still talk to the services.
    scene_->DestroyAll();
    scene_.reset();
    // From here Find returns null, even to a service's own destructor.
    systems_.clear();
    while (!owned_.empty()) owned_.pop_back();  // newest first
    // Restores the engine that was current before, so nested engines must end in reverse order.
    g_current = previous_;
}

Engine& Engine::Get() {
    assert(g_current && "no engine: create an engine::Engine first");
    return *g_current;
}

Engine* Engine::Current() { return g_current; }

std::int64_t Engine::wallClockMillis() const {
    if (wallClock_) return wallClock_();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
