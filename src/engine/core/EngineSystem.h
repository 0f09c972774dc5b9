// A service of the engine (tweens, resources, input, physics, drawing, audio) with hooks into the frame.
#pragma once

namespace engine {

class Engine;

class EngineSystem {
public:
    explicit EngineSystem(Engine& engine) : engine_(engine) {}
    virtual ~EngineSystem() = default;
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;

    Engine& engine() const { return engine_; }

    virtual void OnInput() {}              // before the fixed steps: events of this frame
    virtual void OnFixedStep(float /*dt*/) {}  // after the behaviours' FixedUpdate
    virtual void OnTweens() {}             // after Update and the routines
    virtual void OnRender() {}             // after LateUpdate
    virtual void OnEndOfFrame() {}         // after end-of-frame routines, before destruction

private:
    Engine& engine_;
};

}  // namespace engine
