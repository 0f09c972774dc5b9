// A capsule along one local axis: `height` is its whole length, caps included (at least 2 x radius).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    explicit CapsuleCollider(GameObject& owner) : Collider(owner) {}

    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 = x, 1 = y, 2 = z

    Shape WorldShape() const override;
};

}  // namespace engine
