// The 3D simulation (Bullet), an engine service made by the first RigidBody or Collider. Each fixed step,
// after FixedUpdate: bodies take what the game changed (settings, moved Transforms, added or removed
// shapes), drag is applied, Bullet steps once by the fixed delta, dynamic bodies write their poses back
// to their Transforms (parents before children), and then trigger contacts are found at the new poses
// and reported: OnTriggerEnter (first step), OnTriggerStay (each following step), OnTriggerExit (the
// step it ends) to the enabled behaviours of both colliders' objects, `other` being the other collider.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/physics/TriggerContacts.h"

namespace engine {

class Collider;
class Component;
class FixedJoint;
class GameObject;
class RigidBody;
struct BodyHandles;

class PhysicsWorld : public EngineSystem {
public:
    static constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    void OnFixedStep(float dt) override;
    // One fixed step of simulation and trigger reports (what each fixed step runs).
    void Step(float dt);

    // Acceleration of every body with useGravity; changing it wakes sleeping bodies.
    glm::vec3 gravity() const { return gravity_; }
    void setGravity(const glm::vec3& g);

    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t stepCount() const { return steps_; }
    // Trigger contacts that began and have not ended yet.
    std::size_t contactCount() const;
    bool InContact(const Collider& a, const Collider& b) const;

    // Bookkeeping called by the components themselves.
    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void Register(RigidBody* body);
    void Unregister(RigidBody* body);
    void Register(FixedJoint* joint);
    void Unregister(FixedJoint* joint);
    // Ends the collider's contacts at once, while it still exists. When its whole object is going, only
    // the other objects hear the Exit; when only the collider goes, its own object hears it too.
    void OnColliderDestroyed(Collider& collider, bool objectGoing);
    // Brings the Bullet body up to date with the component's fields (before a force or velocity is given).
    void Prepare(RigidBody& body);

private:
    struct Bullet;
    void SyncColliders();
    void SyncBodies(float dt);
    void SyncSettings(RigidBody& body);
    void RebuildParts(RigidBody& body);
    void DetachPart(RigidBody& body, Collider& collider);
    void AddToWorld(RigidBody& body);
    void RemoveFromWorld(RigidBody& body);
    void SyncJoints();
    void Release(FixedJoint& joint);
    void WriteBack();
    void FindContacts();

    std::unique_ptr<Bullet> bullet_;
    glm::vec3 gravity_ = kDefaultGravity;
    std::vector<Collider*> colliders_;  // creation order; each removes itself when freed
    std::vector<RigidBody*> bodies_;
    std::vector<FixedJoint*> joints_;
    std::vector<Collider*> liveScratch_;
    std::vector<RigidBody*> writeScratch_;
    TriggerContacts<Collider> contacts_;
    std::size_t steps_ = 0;
};

}  // namespace engine
