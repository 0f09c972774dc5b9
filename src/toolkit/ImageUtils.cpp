/*
 * Blends one RGBA picture over another on the CPU and moves pictures between files and textures.
 * The UI image form of the blend only finds the two textures and hands them to the texture form,
 * which does the per-pixel work into a new texture and leaves both inputs unchanged. Loading reads
 * all the bytes before decoding, and saving encodes before it writes.
 */
#include "toolkit/ImageUtils.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "app/FilesUtils.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace Quillfen::Graphics {

namespace {

// Clamping comes before scaling, so a sum slightly above 1 cannot wrap around in the byte cast;
// lround then picks the nearest step, e.g. 0.5 gives 127.5 and so 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::shared_ptr<engine::Texture> ImageUtils::CombineTextures(const engine::Texture& texture1,
                                                             const engine::Texture& texture2) {
    const std::vector<std::uint8_t>& top = texture1.pixels();
    const std::vector<std::uint8_t>& bottom = texture2.pixels();
    // The loop below uses one index for both buffers and stops at the end of top, so bottom must
    // be at least as long.
    if (bottom.size() < top.size()) {
        spdlog::error("ImageUtils: cannot combine a {}x{} picture over a smaller {}x{} one", texture1.width(),
                      texture1.height(), texture2.width(), texture2.height());
        return nullptr;
    }
    auto result = std::make_shared<engine::Texture>(texture1.width(), texture1.height());
    std::vector<std::uint8_t>& out = result->pixels();
    for (std::size_t i = 0; i + 3 < top.size(); i += 4) {
        const float a1 = top[i + 3] / 255.0f;
        const float a2 = bottom[i + 3] / 255.0f;
        // Over an opaque pixel the result is opaque too, so no division by alpha is needed: 200 at
        // alpha 128 over 100 gives about 150.
        if (bottom[i + 3] == 255) {
            for (std::size_t c = 0; c < 3; ++c)
                out[i + c] = ToByte(top[i + c] / 255.0f * a1 + bottom[i + c] / 255.0f * (1.0f - a1));
            out[i + 3] = 255;
            continue;
        }
        const float alpha = a1 + a2 * (1.0f - a1);
        for (std::size_t c = 0; c < 3; ++c) {
            // Colours are stored without alpha multiplied in, so the weighted sum is divided by
            // the combined alpha; two fully transparent pixels would divide by zero and give black
            // instead.
            const float colour =
                alpha == 0.0f ? 0.0f : (top[i + c] / 255.0f * a1 + bottom[i + c] / 255.0f * a2 * (1.0f - a1)) / alpha;
            out[i + c] = ToByte(colour);
        }
        out[i + 3] = ToByte(alpha);
    }
    return result;
}

std::shared_ptr<engine::Texture> ImageUtils::CombineTextures(const engine::Image& image1, const engine::Image& image2) {
    const auto& sprite1 = image1.sprite();
    const auto& sprite2 = image2.sprite();
    if (!sprite1 || !sprite1->texture || !sprite2 || !sprite2->texture) {
        spdlog::error("ImageUtils: an image to combine shows no picture");
        return nullptr;
    }
    return CombineTextures(*sprite1->texture, *sprite2->texture);
}

std::shared_ptr<engine::Texture> ImageUtils::LoadTextureFromFile(const std::filesystem::path& path) {
    const auto bytes = Files::FilesUtils::LoadBytesFromFile(path);
    if (!bytes) return nullptr;
    auto texture = engine::ImageFile::Decode(*bytes, "ImageUtils: " + path.string());
    if (!texture) return nullptr;
    texture->setName(path.stem().string());
    return texture;
}

bool ImageUtils::SaveTextureToFile(const std::filesystem::path& path, const engine::Texture& texture) {
    // Encoding comes first, so a picture that yields no PNG leaves the target path untouched.
    const auto png = engine::ImageFile::EncodePng(texture);
    if (!png) {
        spdlog::error("ImageUtils: nothing to write to {} (an empty picture)", path.string());
        return false;
    }
    return Files::FilesUtils::SaveBytesToFile(path, *png);
}

}  // namespace Quillfen::Graphics
