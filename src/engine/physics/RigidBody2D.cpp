/*
 * Keeps the body listed in its engine's TriggerSystem2D from construction to destruction, so the
 * raw pointer held there never outlives it.
 */
#include "engine/physics/RigidBody2D.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/TriggerSystem2D.h"

namespace engine {

RigidBody2D::RigidBody2D(GameObject& owner) : Component(owner), system_(owner.scene().engine().Use<TriggerSystem2D>()) {
    system_.Register(this);
}

RigidBody2D::~RigidBody2D() {
    system_.Unregister(this);
}

}  // namespace engine
