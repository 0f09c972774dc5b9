// A box, `size` across in the object's local units (so it turns and scales with the object).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    explicit BoxCollider(GameObject& owner) : Collider(owner) {}

    glm::vec3 size{1.0f};

    Shape WorldShape() const override;
};

}  // namespace engine
