// The root of a screen-space UI: its RectTransform tree is laid out over the whole screen, scaled
// from a reference resolution so that a layout made for 1920x1080 fits any window.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Canvas : public Component {
public:
    explicit Canvas(GameObject& owner) : Component(owner) {}

    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    // 0 follows the width, 1 the height, between them a geometric blend.
    float matchWidthOrHeight = 0.5f;
    // On: the whole reference rectangle fits the screen whatever its shape (the smaller of the two
    // scales), so a screen laid out edge to edge on 1920x1080 is never cut; matchWidthOrHeight is unused.
    bool fitInside = false;
    // Canvases draw in increasing order; later ones on top.
    int sortingOrder = 0;
    bool enabled = true;

    float ScaleFactor(const glm::vec2& screen) const;
    static float ScaleFor(const glm::vec2& screen, const glm::vec2& reference, float match);
};

}  // namespace engine
