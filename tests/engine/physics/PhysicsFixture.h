// A headless engine with the 3D physics, a trigger journal and helpers to build bodies and volumes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

// Writes "name:Event:other" for every trigger callback; flags calls after its OnDestroy and an `other`
// that is not a collider.
class Recorder : public Behaviour {
public:
    Recorder(GameObject& o, std::vector<std::string>& log) : Behaviour(o), log_(log) {}
    void OnTriggerEnter(Component& other) override { Write("Enter", other); }
    void OnTriggerStay(Component& other) override { Write("Stay", other); }
    void OnTriggerExit(Component& other) override { Write("Exit", other); }
    void OnDestroy() override { destroyed_ = true; }

    std::function<void(Component& other)> onEnter;  // optional reaction inside the Enter callback

private:
    void Write(const char* event, Component& other) {
        std::string entry = gameObject().name() + ":" + event + ":" + other.gameObject().name();
        if (!dynamic_cast<Collider*>(&other)) entry += ":NOT-A-COLLIDER";
        if (destroyed_) entry += ":AFTER-DESTROY";
        log_.push_back(entry);
        if (onEnter && std::string(event) == "Enter") onEnter(other);
    }
    std::vector<std::string>& log_;
    bool destroyed_ = false;
};

// Runs a callable in every FixedUpdate (forces, kinematic moves), as game behaviours do.
class EachStep : public Behaviour {
public:
    EachStep(GameObject& o, std::function<void(GameObject&)> fn) : Behaviour(o), fn_(std::move(fn)) {}
    void FixedUpdate() override { fn_(gameObject()); }

private:
    std::function<void(GameObject&)> fn_;
};

class PhysicsTest : public ::testing::Test {
public:                            // the cases' lambdas reach the engine and the loop
    std::vector<std::string> log;  // declared before the engine: its teardown still reports exits
    Engine engine;
    FrameLoop loop{engine};

    PhysicsWorld& world() { return engine.Use<PhysicsWorld>(); }

    GameObject& Object(const std::string& name, glm::vec3 position, GameObject* parent = nullptr) {
        GameObject& o = engine.scene().CreateGameObject(name, parent);
        o.transform().setLocalPosition(position);
        o.AddComponent<Recorder>(log);
        return o;
    }
    // A sphere volume; with `body` a rigid body, gravity off unless asked.
    GameObject& Ball(const std::string& name, glm::vec3 position, float radius, bool trigger, bool body,
                     GameObject* parent = nullptr) {
        GameObject& o = Object(name, position, parent);
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.radius = radius;
        sphere.isTrigger = trigger;
        if (body) o.AddComponent<RigidBody>().useGravity = false;
        return o;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(Time::kFixedDeltaTime);
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out = std::move(log);
        log.clear();
        return out;
    }
};

}  // namespace physics_test
