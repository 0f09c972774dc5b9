// Draws a sprite at its object's transform, tinted by its colour and its material's colour.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Clipping goes by the masks of the nearest ancestor that holds one, on itself or on a child; None
// leaves the sprite whole whatever masks are around.
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class SpriteRenderer : public Renderer {
public:
    explicit SpriteRenderer(GameObject& owner) : Renderer(owner) {}

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    // Only the pointer is kept: sprites are shared, so editing the Sprite itself shows in every
    // renderer that holds it. Null until first set.
    void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    const glm::vec4& color() const { return color_; }
    void setColor(const glm::vec4& c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void setFlipX(bool f) { flipX_ = f; }
    MaskInteraction maskInteraction() const { return maskInteraction_; }
    void setMaskInteraction(MaskInteraction m) { maskInteraction_ = m; }

private:
    std::shared_ptr<Sprite> sprite_;
    glm::vec4 color_{1.0f};
    bool flipX_ = false;
    MaskInteraction maskInteraction_ = MaskInteraction::None;
};

}  // namespace engine
