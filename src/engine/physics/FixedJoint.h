// Holds the RigidBody of its object to another body (or to its place in the world) in the pose they have
// when the joint is first made: a socket can catch a ball this way and let it go by disabling the joint.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
struct JointHandles;

class FixedJoint : public Component {
public:
    explicit FixedJoint(GameObject& owner);
    ~FixedJoint() override;

    Ref<RigidBody> connectedBody;  // null: held in place in the world
    bool enabled = true;

    // The joint is holding this step: enabled, and both bodies in the simulation. Made again (at the pose
    // of that moment) after any break: disabled, a body inactive, gone or swapped.
    bool holding() const;

private:
    friend class PhysicsWorld;
    PhysicsWorld& world_;
    std::unique_ptr<JointHandles> handles_;
};

}  // namespace engine
