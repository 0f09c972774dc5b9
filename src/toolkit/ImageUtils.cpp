#include "toolkit/ImageUtils.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "app/FilesUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

// Private copies: other libraries of the game carry their own stb implementation.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow=local"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace Quillfen::Graphics {

namespace {

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::shared_ptr<engine::Texture> ImageUtils::CombineTextures(const engine::Texture& texture1,
                                                             const engine::Texture& texture2) {
    const std::vector<std::uint8_t>& top = texture1.pixels();
    const std::vector<std::uint8_t>& bottom = texture2.pixels();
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
        if (bottom[i + 3] == 255) {
            for (std::size_t c = 0; c < 3; ++c)
                out[i + c] = ToByte(top[i + c] / 255.0f * a1 + bottom[i + c] / 255.0f * (1.0f - a1));
            out[i + 3] = 255;
            continue;
        }
        const float alpha = a1 + a2 * (1.0f - a1);
        for (std::size_t c = 0; c < 3; ++c) {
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
    if (bytes->empty() || bytes->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        spdlog::error("ImageUtils: {} is not a picture file", path.string());
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* decoded =
        stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &width, &height, &channels, 4);
    if (!decoded) {
        spdlog::error("ImageUtils: {} could not be decoded: {}", path.string(), stbi_failure_reason());
        return nullptr;
    }
    auto texture = std::make_shared<engine::Texture>(width, height);
    std::memcpy(texture->pixels().data(), decoded, std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(decoded);
    texture->setName(path.stem().string());
    return texture;
}

bool ImageUtils::SaveTextureToFile(const std::filesystem::path& path, const engine::Texture& texture) {
    if (texture.width() <= 0 || texture.height() <= 0 ||
        texture.pixels().size() < std::size_t(texture.width()) * std::size_t(texture.height()) * 4) {
        spdlog::error("ImageUtils: nothing to write to {} (an empty picture)", path.string());
        return false;
    }
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(AppendBytes, &png, texture.width(), texture.height(), 4, texture.pixels().data(),
                                texture.width() * 4)) {
        spdlog::error("ImageUtils: {} could not be encoded as PNG", path.string());
        return false;
    }
    return Files::FilesUtils::SaveBytesToFile(path, png);
}

}  // namespace Quillfen::Graphics
