/*
 * Applies the object's scale to the sphere: radius 0.5 under scale (1, -3, 2) becomes 1.5, while
 * the offset keeps the signs.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

Collider::Shape SphereCollider::WorldShape() const {
    const glm::vec3 s = glm::abs(transform().lossyScale());
    Shape shape;
    shape.kind = Shape::Kind::Sphere;
    shape.dims = glm::vec3(std::abs(radius) * std::max({s.x, s.y, s.z}), 0.0f, 0.0f);
    shape.offset = center * transform().lossyScale();
    return shape;
}

}  // namespace engine
