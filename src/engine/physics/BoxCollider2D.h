// A 2D box volume on an object: contacts with other boxes are reported to the object's behaviours
// (OnTriggerEnter/Stay/Exit) by TriggerSystem2D. Solid (non-trigger) pairs report nothing and are not pushed apart.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/Component.h"

namespace engine {

class TriggerSystem2D;

class BoxCollider2D : public Component {
public:
    explicit BoxCollider2D(GameObject& owner);
    ~BoxCollider2D() override;

    // In the object's local units; zero = the rectangle of the object's SpriteRenderer sprite as drawn
    // (read every step, so it follows animation frames and sprite swaps).
    glm::vec2 size{0.0f, 0.0f};
    glm::vec2 offset{0.0f, 0.0f};  // added to the box's centre, local units
    bool isTrigger = false;
    bool enabled = true;

    struct LocalBox {
        glm::vec2 center;
        glm::vec2 size;
    };
    // The box in local units this step; none while the size is zero and there is no sprite to take it from.
    std::optional<LocalBox> Box() const;
    // The box's corners in world x, y (position, rotation, scale and parents applied; z dropped), in order
    // round the box; none as for Box().
    std::optional<std::array<glm::vec2, 4>> WorldCorners() const;
    // Enabled and on an object active in the hierarchy.
    bool live() const;

    void OnDestroy() override;

private:
    TriggerSystem2D& system_;
    mutable bool warnedNoSize_ = false;
};

}  // namespace engine
