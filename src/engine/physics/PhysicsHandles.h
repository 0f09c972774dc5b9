// The Bullet objects behind the components (private to engine/physics: only its .cpp files include Bullet).
#pragma once

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class RigidBody;

inline btVector3 ToBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBullet(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBullet(q), ToBullet(p));
}

struct ColliderHandles {
    std::unique_ptr<btCollisionShape> shape;          // null until the collider is first live
    Collider::Shape built;                            // what `shape` was made from
    std::unique_ptr<btCollisionObject> probe;         // the shape at the collider's pose, for trigger tests
    std::unique_ptr<btCollisionObject> staticObject;  // a solid collider without a body, in the world
    bool staticInWorld = false;
    RigidBody* owner = nullptr;   // the body it belongs to this step
    RigidBody* partOf = nullptr;  // the body whose compound holds `shape`
    bool live = false;
};

struct BodyHandles {
    struct Part {
        Collider* collider;
        btCollisionShape* shape;
        Collider::Shape desc;
        glm::vec3 position;  // relative to the body, world units
        glm::quat rotation;
    };
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Part> parts;
    bool inWorld = false;
    bool fresh = true;  // next sync puts it at its Transform without sweeping
    bool teleport = false;
    bool massDirty = true;
    bool kinematicApplied = false;
    float massApplied = -1.0f;
    bool warnedMass = false;
    glm::vec3 lastPosition{0.0f};  // the pose last written to (or read from) the Transform
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct JointHandles {
    std::unique_ptr<btFixedConstraint> constraint;
    btRigidBody* heldA = nullptr;  // the bodies it was made for
    btRigidBody* heldB = nullptr;  // null: the world
};

}  // namespace engine
