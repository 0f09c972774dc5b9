// After every fixed step, finds the overlapping pairs of 2D boxes in which one box is a trigger and one
// object carries a RigidBody2D, and calls OnTriggerEnter (first step of a contact), OnTriggerStay (each
// following step) and OnTriggerExit (the step it ends) on the enabled behaviours of both objects.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/physics/TriggerContacts.h"

namespace engine {

class BoxCollider2D;
class Component;
class GameObject;
class RigidBody2D;

class TriggerSystem2D : public EngineSystem {
public:
    explicit TriggerSystem2D(Engine& engine) : EngineSystem(engine) {}

    void OnFixedStep(float dt) override;
    // One pass of contact finding and reporting (what each fixed step runs).
    void Step();

    // True when two convex quads (corners in order) share a region of positive area; touching edges do not.
    static bool Overlap(const std::array<glm::vec2, 4>& a, const std::array<glm::vec2, 4>& b);

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    // Contacts that began and have not ended yet.
    std::size_t contactCount() const;
    bool InContact(const BoxCollider2D& a, const BoxCollider2D& b) const;

    // Bookkeeping called by the components themselves.
    void Register(BoxCollider2D* collider);
    void Unregister(BoxCollider2D* collider);
    void Register(RigidBody2D* body);
    void Unregister(RigidBody2D* body);
    // Ends the collider's contacts at once, while it still exists. When its whole object is going, only
    // the other objects hear the Exit; when only the collider goes, its own object hears it too.
    void OnColliderDestroyed(BoxCollider2D& collider, bool objectGoing);

private:
    bool HasBody(const GameObject& object) const;

    std::vector<BoxCollider2D*> colliders_;  // creation order; each removes itself when freed
    std::vector<RigidBody2D*> bodies_;
    struct Shape {
        BoxCollider2D* collider;
        bool onBody;
        std::array<glm::vec2, 4> corners;
    };
    std::vector<Shape> shapes_;  // scratch of one step, kept to spare the allocation
    TriggerContacts<BoxCollider2D> contacts_;
};

}  // namespace engine
