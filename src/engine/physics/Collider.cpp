#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsHandles.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

Collider::Collider(GameObject& owner)
    : Component(owner),
      world_(owner.scene().engine().Use<PhysicsWorld>()),
      handles_(std::make_unique<ColliderHandles>()) {
    world_.Register(this);
}

Collider::~Collider() {
    world_.Unregister(this);
}

bool Collider::live() const {
    return enabled && gameObject().activeInHierarchy();
}

RigidBody* Collider::attachedRigidBody() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* body = o->GetComponent<RigidBody>()) return body;
    return nullptr;
}

void Collider::OnDestroy() {
    // Removed on its own, the collider has already left its object's list; with the whole object it is
    // still there, and the object's behaviours may be past their own OnDestroy.
    const auto& list = gameObject().components();
    const bool objectGoing = std::any_of(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
    world_.OnColliderDestroyed(*this, objectGoing);
}

}  // namespace engine
