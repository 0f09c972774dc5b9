// A sphere; the radius scales with the largest axis of the object's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    explicit SphereCollider(GameObject& owner) : Collider(owner) {}

    float radius = 0.5f;

    Shape WorldShape() const override;
};

}  // namespace engine
