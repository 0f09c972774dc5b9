/*
 * Passes the component's calls on to its Bullet body, which PhysicsWorld creates, keeps in line
 * with the fields and steps. Calls that change motion first run Prepare, so the current mass and
 * freeze settings count, and then wake the body, since Bullet does not move a sleeping one; on a
 * kinematic body they do nothing. Pose calls go to the Transform instead, and the world picks the
 * change up at its next step.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsHandles.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

RigidBody::RigidBody(GameObject& owner)
    : Component(owner), world_(owner.scene().engine().Use<PhysicsWorld>()), handles_(std::make_unique<BodyHandles>()) {
    // Registering fills in handles_, so they must exist by now.
    world_.Register(this);
}

RigidBody::~RigidBody() {
    // Runs before handles_ is destroyed, while the world can still unhook the Bullet body.
    world_.Unregister(this);
}

bool RigidBody::live() const {
    return gameObject().activeInHierarchy();
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!live() || isKinematic) return;
    world_.Prepare(*this);
    btRigidBody& b = *handles_->body;
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Dividing by the inverse mass multiplies by the mass: acceleration 3 on a mass of 4
            // becomes a force of 12.
            if (b.getInvMass() > 0) b.applyCentralForce(f / b.getInvMass());
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Bullet applies the freeze factor itself to forces and impulses, but not to a
            // velocity set directly.
            b.setLinearVelocity(b.getLinearVelocity() + f * b.getLinearFactor());
            break;
    }
    b.activate();
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!live() || isKinematic) return;
    world_.Prepare(*this);
    btRigidBody& b = *handles_->body;
    const btVector3 t = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(t);
            break;
        case ForceMode::Acceleration: {
            // Torque = inertia x angular acceleration, with the inertia as the body is turned now.
            const btMatrix3x3& inv = b.getInvInertiaTensorWorld();
            // A singular tensor has no inverse, so no torque is applied then.
            if (inv.determinant() != 0) b.applyTorque(inv.inverse() * t);
            break;
        }
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
            break;
    }
    b.activate();
}

glm::vec3 RigidBody::velocity() const {
    return ToGlm(handles_->body->getLinearVelocity());
}

void RigidBody::setVelocity(const glm::vec3& v) {
    if (isKinematic) return;
    world_.Prepare(*this);
    handles_->body->setLinearVelocity(freezePosition ? btVector3(0, 0, 0) : ToBullet(v));
    handles_->body->activate();
}

glm::vec3 RigidBody::angularVelocity() const {
    return ToGlm(handles_->body->getAngularVelocity());
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
    if (isKinematic) return;
    world_.Prepare(*this);
    handles_->body->setAngularVelocity(freezeRotation ? btVector3(0, 0, 0) : ToBullet(w));
    handles_->body->activate();
}

glm::vec3 RigidBody::position() const {
    return transform().position();
}

glm::quat RigidBody::rotation() const {
    return transform().rotation();
}

void RigidBody::MovePosition(const glm::vec3& worldPosition) {
    transform().setPosition(worldPosition);
}

void RigidBody::MoveRotation(const glm::quat& worldRotation) {
    transform().setRotation(worldRotation);
}

void RigidBody::Teleport(const glm::vec3& worldPosition, const glm::quat& worldRotation) {
    transform().setPosition(worldPosition);
    transform().setRotation(worldRotation);
    // Changing the Transform alone would make a kinematic body sweep there; this flag makes
    // SyncBodies place it.
    handles_->teleport = true;
}

bool RigidBody::IsSleeping() const {
    return !isKinematic && handles_->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
    if (!isKinematic) handles_->body->activate(true);
}

}  // namespace engine
