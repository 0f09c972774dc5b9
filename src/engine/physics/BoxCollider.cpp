/*
 * Gives the box's shape in world units: half extents made positive, centre offset keeping the
 * scale's sign.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"

namespace engine {

Collider::Shape BoxCollider::WorldShape() const {
    Shape shape;
    shape.kind = Shape::Kind::Box;
    shape.dims = glm::abs(size * transform().lossyScale()) * 0.5f;
    shape.offset = center * transform().lossyScale();
    return shape;
}

}  // namespace engine
