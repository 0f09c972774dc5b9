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

    glm::vec2 worldSize() const { return glm::vec2(rect.z, rect.w) / pixelsPerUnit; }
};

}  // namespace engine
