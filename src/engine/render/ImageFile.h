// PNG (and the other formats stb_image reads) to and from textures.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class Resources;

class ImageFile {
public:
    // Null (and a log line) when the file is missing or not a picture.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file);
    static bool SavePng(const Texture& texture, const std::filesystem::path& file);
    // Registers Texture, Sprite and SpriteSheet loaders: a sprite is the whole ".png", with the pixels
    // per unit and pivot of its "<path>.sprite.json" when there is one (else 100 and the centre).
    static void RegisterLoaders(Resources& resources);
};

}  // namespace engine
