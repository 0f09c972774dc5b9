// A shape the pointer can pick: a box (a sprite's rectangle when flat), a sphere, or the mesh of the
// object's MeshRenderer. In the object's local space, so it turns and scales with the object.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class SpriteRenderer;

class PickShape : public Component {
public:
    enum class Kind { Box, Sphere, Mesh };

    explicit PickShape(GameObject& owner) : Component(owner) {}

    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f, 1.0f, 0.0f};  // Box; a zero depth is a flat rectangle
    float radius = 0.5f;                // Sphere
    bool enabled = true;

    // A flat box covering the sprite as it is drawn.
    void FitSprite(const SpriteRenderer& renderer);
    // Distance along the ray (local space, direction not normalised) to the first hit; negative: none.
    float Intersect(const glm::vec3& origin, const glm::vec3& direction) const;
};

}  // namespace engine
