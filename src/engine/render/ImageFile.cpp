#include "engine/render/ImageFile.h"

#include <spdlog/spdlog.h>

#include <cstring>

#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"

// Private copies: other libraries of the game may carry their own stb implementation.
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

namespace engine {

std::shared_ptr<Texture> ImageFile::Load(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        spdlog::warn("Picture {} cannot be read: {}", file.string(), stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(w, h);
    std::memcpy(texture->pixels().data(), data, std::size_t(w) * h * 4);
    stbi_image_free(data);
    texture->setName(file.stem().string());
    return texture;
}

bool ImageFile::SavePng(const Texture& texture, const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const bool ok = texture.width() > 0 &&
                    stbi_write_png(file.string().c_str(), texture.width(), texture.height(), 4, texture.pixels().data(),
                                   texture.width() * 4) != 0;
    if (!ok) spdlog::error("Picture {} cannot be written", file.string());
    return ok;
}

void ImageFile::RegisterLoaders(Resources& resources) {
    resources.RegisterLoader<Texture>({".png", ".jpg"}, [](const std::filesystem::path& f, const std::string&) { return Load(f); });
    resources.RegisterLoader<Sprite>({".png", ".jpg"}, [&resources](const std::filesystem::path&, const std::string& path) {
        auto texture = resources.Load<Texture>(path);
        if (!texture) return std::shared_ptr<Sprite>();
        auto sprite = std::make_shared<Sprite>();
        sprite->name = path;
        sprite->texture = texture;
        sprite->rect = glm::vec4(0, 0, texture->width(), texture->height());
        return sprite;
    });
}

}  // namespace engine
