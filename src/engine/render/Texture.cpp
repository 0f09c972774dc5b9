#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::vec4 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::vec4(0.0f);
    const std::size_t i = (std::size_t(y) * width_ + x) * 4;
    const auto& px = pixels();
    return glm::vec4(px[i], px[i + 1], px[i + 2], px[i + 3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, const glm::vec4& colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t i = (std::size_t(y) * width_ + x) * 4;
    auto& px = pixels();
    for (int c = 0; c < 4; ++c)
        px[i + c] = static_cast<std::uint8_t>(std::lround(std::clamp(colour[c], 0.0f, 1.0f) * 255.0f));
}

}  // namespace engine
