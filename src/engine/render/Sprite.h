// A rectangle of a texture drawn as a quad: its pixel rectangle, pivot and pixels per world unit.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    glm::vec4 rect{0.0f};             // x, y, width, height in pixels (y from the top)
    glm::vec2 pivot{0.5f, 0.5f};      // fraction of the rectangle, from its bottom-left
    float pixelsPerUnit = 100.0f;
    // A frame of a sheet cut to the part that holds pixels: the whole frame's size in pixels (zero:
    // the sprite is its whole frame) and the pivot in it. Boxes that take a sprite's size (colliders,
    // pick shapes) take the whole frame, so that they do not change with each frame's cut.
    glm::vec2 frameSize{0.0f};
    glm::vec2 framePivot{0.5f, 0.5f};

    // The drawn part's size in world units at scale 1.
    glm::vec2 worldSize() const { return glm::vec2(rect.z, rect.w) / pixelsPerUnit; }
    // The whole frame's, and its pivot.
    glm::vec2 frameWorldSize() const { return frameSize.x > 0.0f ? frameSize / pixelsPerUnit : worldSize(); }
    glm::vec2 wholePivot() const { return frameSize.x > 0.0f ? framePivot : pivot; }
};

}  // namespace engine
