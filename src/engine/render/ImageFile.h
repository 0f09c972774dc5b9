// PNG (and the other formats stb_image reads) to and from textures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class Resources;

class ImageFile {
public:
    // When a picture loaded from a file is decoded: at once, or the first time its pixels are read.
    // Without a screen nothing may ever read them, and a decoded copy of every picture would be memory
    // for nothing; with one, decoding at load keeps the wait out of the first frame that draws it.
    enum class Decoding { AtLoad, WhenRead };

    // Null (and a log line) when the file is missing or not a picture (found from its header alone
    // when decoding waits for a read).
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file, Decoding decoding = Decoding::AtLoad);
    static bool SavePng(const Texture& texture, const std::filesystem::path& file);
    // The picture in a PNG or JPEG file's bytes; null (and a log line naming `what`) when it is none.
    static std::shared_ptr<Texture> Decode(std::span<const std::uint8_t> bytes, const std::string& what);
    // The PNG file bytes of a picture; nothing for an empty picture.
    static std::optional<std::vector<std::uint8_t>> EncodePng(const Texture& texture);
    // Width and height from the file's header alone; nothing when it is no picture.
    static std::optional<std::pair<int, int>> ReadSize(const std::filesystem::path& file);
    // The file's pixels (RGBA, rows from the top); empty (and a log line) when it cannot be decoded.
    // Safe on any thread.
    static std::vector<std::uint8_t> DecodePixels(const std::filesystem::path& file, int& width, int& height);
    // The file's picture and its mip levels (see MipPyramid): levels[l] is level l for l from `from`
    // to `last` (-1: down to 1x1), empty below from, so that the finer ones never take memory. Empty
    // (and a log line) when it cannot be decoded. Safe on any thread.
    static std::vector<std::vector<std::uint8_t>> DecodeLevels(const std::filesystem::path& file, int from, int last,
                                                               int& width, int& height);
    // The pixels per unit and pivot of "<path>.sprite.json" beside the picture, when there is one.
    static void ReadSpriteMeta(const Resources& resources, const std::string& path, struct Sprite& sprite);
    // Registers Texture, Sprite and SpriteSheet loaders: a sprite is the whole ".png", with the pixels
    // per unit and pivot of its "<path>.sprite.json" when there is one (else 100 and the centre).
    static void RegisterLoaders(Resources& resources, Decoding decoding = Decoding::AtLoad);
};

}  // namespace engine
