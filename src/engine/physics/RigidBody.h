// A body simulated by Bullet. Its shape is every solid Collider on its object and on descendants that have
// no RigidBody of their own. Fields are read at every fixed step. The body takes its pose from the object's
// Transform when it is created or (re)activated and whenever the game moves the Transform; after each
// step a dynamic body writes its pose back to the Transform. A kinematic body follows its Transform and
// pushes the dynamic bodies it meets.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
struct BodyHandles;

class RigidBody : public Component {
public:
    enum class ForceMode {
        Force,          // mass x acceleration, over the step
        Acceleration,   // acceleration, over the step, whatever the mass
        Impulse,        // a change of momentum, at once
        VelocityChange  // a change of velocity, at once, whatever the mass
    };

    explicit RigidBody(GameObject& owner);
    ~RigidBody() override;

    float mass = 1.0f;                // kilograms, > 0
    float drag = 0.0f;                // each step: velocity x 1 / (1 + drag x dt)
    float angularDrag = 0.05f;        // the same for the angular velocity
    bool useGravity = true;           // pulled by PhysicsWorld::gravity
    bool isKinematic = false;         // moved by its Transform only; forces and gravity do nothing
    bool freezePosition = false;      // no linear motion from the simulation
    bool freezeRotation = false;      // no angular motion from the simulation
    float maxAngularVelocity = 7.0f;  // radians per second

    // World space. Forces and torques gather until the next fixed step, then are cleared.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    glm::vec3 velocity() const;  // world units per second
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second about world axes
    void setAngularVelocity(const glm::vec3& w);

    // The body's world pose (its object's world position and rotation).
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Moves the object there. A kinematic body travels there during the next step, pushing what it meets;
    // a dynamic body is put there, keeping its velocity.
    void MovePosition(const glm::vec3& worldPosition);
    void MoveRotation(const glm::quat& worldRotation);
    // Puts the body and its object there at once, without sweeping (a kinematic body pushes nothing on the way).
    void Teleport(const glm::vec3& worldPosition, const glm::quat& worldRotation);

    bool IsSleeping() const;
    void WakeUp();
    // Active in the hierarchy, hence in the simulation.
    bool live() const;

private:
    friend class PhysicsWorld;
    PhysicsWorld& world_;
    std::unique_ptr<BodyHandles> handles_;
};

}  // namespace engine
