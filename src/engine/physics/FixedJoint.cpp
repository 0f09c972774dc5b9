/*
 * Ties a joint component to the physics world: it registers once its handles exist, unregisters
 * before they are freed, and counts as holding while a constraint is present.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsHandles.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

FixedJoint::FixedJoint(GameObject& owner)
    : Component(owner), world_(owner.scene().engine().Use<PhysicsWorld>()), handles_(std::make_unique<JointHandles>()) {
    world_.Register(this);
}

FixedJoint::~FixedJoint() {
    world_.Unregister(this);
}

bool FixedJoint::holding() const {
    return handles_->constraint != nullptr;
}

}  // namespace engine
