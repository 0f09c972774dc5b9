// Base of the 3D collision shapes. A solid collider is part of the nearest RigidBody on its object or an
// ancestor (one body, several shapes: a compound); without one it is static scenery. A trigger collider
// pushes nothing and reports OnTriggerEnter/Stay/Exit through PhysicsWorld instead.
#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
struct ColliderHandles;

class Collider : public Component {
public:
    explicit Collider(GameObject& owner);
    ~Collider() override;

    glm::vec3 center{0.0f};  // the shape's centre in the object's local units
    bool isTrigger = false;
    bool enabled = true;
    // Surface of a solid collider. A body made of several shapes takes them from its first solid collider.
    float friction = 0.6f;
    float bounciness = 0.0f;

    // Enabled and on an object active in the hierarchy.
    bool live() const;
    // The body this collider belongs to: on its own object or the nearest ancestor; null = static.
    RigidBody* attachedRigidBody() const;

    // What the shape is in world units, for the object's current scale.
    struct Shape {
        enum class Kind { Sphere, Box, Capsule };
        Kind kind = Kind::Sphere;
        // Sphere: x = radius. Box: half extents. Capsule: x = radius, y = half the straight part, z = axis (0, 1, 2).
        glm::vec3 dims{0.0f};
        glm::vec3 offset{0.0f};  // centre from the object's origin, scaled, in the object's axes
        bool operator==(const Shape&) const = default;
    };
    virtual Shape WorldShape() const = 0;

    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld& world_;
    std::unique_ptr<ColliderHandles> handles_;
};

}  // namespace engine
