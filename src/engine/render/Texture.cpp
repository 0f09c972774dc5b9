/*
 * Reads and writes single pixels as float colours over the byte buffer, one byte or four a pixel.
 * Outside the picture, reads give transparent black and writes do nothing.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::vec4 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::vec4(0.0f);
    const auto& px = pixels();
    if (format_ == Format::Alpha) return glm::vec4(1.0f, 1.0f, 1.0f, px[std::size_t(y) * width_ + x] / 255.0f);
    const std::size_t i = (std::size_t(y) * width_ + x) * 4;
    return glm::vec4(px[i], px[i + 1], px[i + 2], px[i + 3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, const glm::vec4& colour) {
    // Tested before pixels() is called, since that call alone marks the whole picture for upload
    // and drops its source.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    auto& px = pixels();
    // Rounds to nearest: 0.5 becomes 127.5, stored as 128.
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    if (format_ == Format::Alpha) {
        px[std::size_t(y) * width_ + x] = byte(colour.a);
        return;
    }
    const std::size_t i = (std::size_t(y) * width_ + x) * 4;
    for (int c = 0; c < 4; ++c) px[i + c] = byte(colour[c]);
}

}  // namespace engine
