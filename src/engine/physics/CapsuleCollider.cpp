#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

Collider::Shape CapsuleCollider::WorldShape() const {
    const glm::vec3 s = glm::abs(transform().lossyScale());
    const int axis = std::clamp(direction, 0, 2);
    // The radius takes the larger of the two scales across the axis.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::abs(radius) * across;
    const float length = std::max(std::abs(height) * s[axis], 2.0f * r);
    Shape shape;
    shape.kind = Shape::Kind::Capsule;
    shape.dims = glm::vec3(r, 0.5f * length - r, static_cast<float>(axis));
    shape.offset = center * transform().lossyScale();
    return shape;
}

}  // namespace engine
