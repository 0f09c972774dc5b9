// A picture that follows the pointer in place of the system's cursor; drawn over every canvas.
// While one is active and enabled the window host hides the system cursor.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

class PointerPicture : public Component {
public:
    explicit PointerPicture(GameObject& owner) : Component(owner) {}

    std::shared_ptr<Sprite> sprite;
    glm::vec2 size{48.0f, 48.0f};  // reference pixels (scaled like a 1920x1080 canvas)
    glm::vec2 hotspot{0.0f, 1.0f};  // fraction of the picture at the pointer (0, 1: the top-left)
    glm::vec4 color{1.0f};
    bool enabled = true;
};

}  // namespace engine
