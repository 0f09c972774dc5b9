/*
 * Computes the scale from reference units to screen pixels, by fitting the whole reference or
 * blending both axes.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::ScaleFactor(const glm::vec2& screen) const {
    if (fitInside)
        return std::min(std::max(1.0f, screen.x) / std::max(1.0f, referenceResolution.x),
                        std::max(1.0f, screen.y) / std::max(1.0f, referenceResolution.y));
    return ScaleFor(screen, referenceResolution, matchWidthOrHeight);
}

// Sizes below 1 count as 1, so neither division nor logarithm meets zero.
float Canvas::ScaleFor(const glm::vec2& screen, const glm::vec2& reference, float match) {
    // Blending the logarithms keeps a 2:1 stretch and a 1:2 squeeze symmetric.
    const float w = std::log2(std::max(1.0f, screen.x) / std::max(1.0f, reference.x));
    const float h = std::log2(std::max(1.0f, screen.y) / std::max(1.0f, reference.y));
    // Reference 1920x1080, screen 3840x1080: w = 1, h = 0, so match 0.5 gives 2^0.5, about 1.41.
    return std::exp2(w + (h - w) * std::clamp(match, 0.0f, 1.0f));
}

}  // namespace engine
