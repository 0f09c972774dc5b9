// A service that draws over every camera's picture in screen pixels (the UI). The renderer asks
// every engine service that is one, in creation order.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class SpriteBatch;

class OverlayDrawer {
public:
    virtual ~OverlayDrawer() = default;
    // screenSize: the drawable size in pixels; the batch's projection is set to pixels from the
    // bottom-left corner.
    virtual void DrawOverlay(SpriteBatch& batch, const glm::vec2& screenSize) = 0;
};

}  // namespace engine
