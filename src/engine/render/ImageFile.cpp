/*
 * Moves pictures between PNG or JPEG data and textures, and registers the loaders for textures and
 * sprites. Load either decodes at once or reads just the size and leaves the pixels to a
 * FilePixels source; both routes end in DecodeLevels. That streams rows from PngRows into a
 * MipPyramid and falls back to stb_image for kinds of file PngRows does not take. Failures are
 * logged and come back as null, empty or false results.
 */
#include "engine/render/ImageFile.h"

#include <spdlog/spdlog.h>

#include <cstring>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/render/MipPyramid.h"
#include "engine/render/PngRows.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteSheet.h"
#include "engine/resources/Resources.h"

// Private copies: other libraries of the game may carry their own stb implementation.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
// stb sits on a system include path, so its warnings stay out of -Werror.
#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

namespace {
// A picture file read back when the picture's copy in memory went and is wanted again (a GL context
// made anew, a read of its pixels).
class FilePixels : public PixelSource {
public:
    explicit FilePixels(std::filesystem::path file) : file_(std::move(file)) {}
    bool ready() const override { return false; }
    // Reads the file anew on each call and returns the full-size level alone, whatever level is
    // asked for. An unreadable file gives an empty list.
    std::vector<std::vector<std::uint8_t>> Take(int) override {
        int w = 0, h = 0;
        return ImageFile::DecodeLevels(file_, 0, 0, w, h);
    }

private:
    const std::filesystem::path file_;
};

// Four bytes a pixel for the encoder: a one-channel picture is white with its channel as alpha.
const std::uint8_t* RgbaPixels(const Texture& texture, std::vector<std::uint8_t>& expanded) {
    // The result points into the texture or into expanded, so both must stay alive and unchanged
    // until the encoder is done.
    const auto& px = texture.pixels();
    if (texture.format() != Texture::Format::Alpha) return px.data();
    // Filling with 255 makes the colour white, so the loop writes only alpha: a value of 128
    // becomes 255, 255, 255, 128.
    expanded.assign(px.size() * 4, 255);
    for (std::size_t i = 0; i < px.size(); ++i) expanded[i * 4 + 3] = px[i];
    return expanded.data();
}

// Write callback for stb, which may hand over the file in several pieces; context is the vector
// that collects them.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::shared_ptr<Texture> ImageFile::Decode(std::span<const std::uint8_t> bytes, const std::string& what) {
    // stb takes the length as an int, so a larger buffer has to be refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        spdlog::error("{} is not a picture file", what);
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, which is why the copy below counts four
    // bytes a pixel; channels only receives the file's own count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        spdlog::error("{} could not be decoded: {}", what, stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(w, h);
    std::memcpy(texture->pixels().data(), data, std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(data);
    return texture;
}

std::optional<std::vector<std::uint8_t>> ImageFile::EncodePng(const Texture& texture) {
    // The encoder trusts the given size, so a buffer shorter than width x height x bytes a pixel
    // would be read past its end.
    if (texture.width() <= 0 || texture.height() <= 0 ||
        texture.pixels().size() < std::size_t(texture.width()) * std::size_t(texture.height()) * texture.bytesPerPixel())
        return std::nullopt;
    std::vector<std::uint8_t> png, expanded;
    if (!stbi_write_png_to_func(AppendBytes, &png, texture.width(), texture.height(), 4, RgbaPixels(texture, expanded),
                                texture.width() * 4))
        return std::nullopt;
    return png;
}

std::shared_ptr<Texture> ImageFile::Load(const std::filesystem::path& file, Decoding decoding) {
    // Only the header is read here, so a file damaged further on still yields a texture; the
    // damage shows when its pixels are first wanted.
    if (decoding == Decoding::WhenRead) {
        const auto size = ReadSize(file);
        if (!size) {
            spdlog::warn("Picture {} cannot be read: {}", file.string(),
                         stbi_failure_reason() ? stbi_failure_reason() : "unknown");
            return nullptr;
        }
        auto texture = std::make_shared<Texture>(size->first, size->second, std::make_shared<FilePixels>(file), true);
        texture->setName(file.stem().string());
        return texture;
    }
    int w = 0, h = 0;
    auto pixels = DecodePixels(file, w, h);
    // DecodeLevels has already logged the reason.
    if (pixels.empty()) return nullptr;
    // Its file can make it again: once on the GPU, the picture need not stay in memory too.
    auto texture = std::make_shared<Texture>(w, h, std::move(pixels), std::make_shared<FilePixels>(file));
    texture->setName(file.stem().string());
    return texture;
}

std::optional<std::pair<int, int>> ImageFile::ReadSize(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // stbi_info reads the size without decoding the pixels.
    if (!stbi_info(file.string().c_str(), &w, &h, &channels) || w <= 0 || h <= 0) return std::nullopt;
    return std::pair{w, h};
}

// Asks for level 0 alone, so no smaller levels are kept; an empty result means failure.
std::vector<std::uint8_t> ImageFile::DecodePixels(const std::filesystem::path& file, int& width, int& height) {
    auto levels = DecodeLevels(file, 0, 0, width, height);
    return levels.empty() ? std::vector<std::uint8_t>() : std::move(levels[0]);
}

// Returns the mip levels from `from` to `last`, where a negative `last` stands for
// MipPyramid::LevelCount. On failure the list is empty and both sizes are 0, so callers can test
// either.
std::vector<std::vector<std::uint8_t>> ImageFile::DecodeLevels(const std::filesystem::path& file, int from, int last,
                                                               int& width, int& height) {
    width = height = 0;
    // Optional because the pyramid needs the picture's size, known only when the first callback
    // runs; that callback must come before any row.
    std::optional<MipPyramid> pyramid;
    std::string error;
    const auto result = PngRows::Read(
        file,
        [&](int w, int h) {
            width = w;
            height = h;
            pyramid.emplace(w, h, from, last < 0 ? MipPyramid::LevelCount(w, h) : last);
            return true;
        },
        [&](const std::uint8_t* row) { pyramid->AddRow(row); }, error);
    if (result == PngRows::Result::Done) return pyramid->Take();
    // The size callback may have run before reading stopped, so its values are cleared.
    width = height = 0;
    // A damaged file ends here; any other unfinished result goes on to the second decoder.
    if (result == PngRows::Result::Damaged) {
        spdlog::warn("Picture {} cannot be read: {}", file.string(), error);
        return {};
    }
    // Other kinds of file (JPEG, palettes, grey, 16 bits, interlaced): stb_image's whole decode.
    int channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!data) {
        width = height = 0;
        spdlog::warn("Picture {} cannot be read: {}", file.string(), stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return {};
    }
    MipPyramid levels(width, height, from, last < 0 ? MipPyramid::LevelCount(width, height) : last);
    // Rows go in from the top, each width x 4 bytes: at width 100, row 3 starts at byte 1200.
    // Widening before multiplying keeps large pictures from overflowing int.
    for (int y = 0; y < height; ++y) levels.AddRow(data + std::size_t(y) * std::size_t(width) * 4);
    stbi_image_free(data);
    return levels.Take();
}

// Fills in only the fields the file provides; with no metadata file the sprite keeps the values it
// came with.
void ImageFile::ReadSpriteMeta(const Resources& resources, const std::string& path, Sprite& sprite) {
    // The asset build writes "<path>.sprite.json" beside the picture: scale and pivot.
    const auto meta = resources.Resolve(path + ".sprite", {".json"});
    if (!meta) return;
    std::ifstream in(*meta);
    // With exceptions turned off, broken or empty text gives a discarded value, which the object
    // test below rejects.
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) {
        spdlog::warn("Sprite metadata {} is not JSON; using the defaults", meta->string());
        return;
    }
    try {
        // A missing key keeps the current value, but a key of the wrong type throws, hence the try
        // block.
        sprite.pixelsPerUnit = json.value("pixelsPerUnit", sprite.pixelsPerUnit);
        // A pivot that is not an array of exactly two entries is passed over without a message.
        if (json.contains("pivot") && json["pivot"].is_array() && json["pivot"].size() == 2)
            sprite.pivot = {json["pivot"][0].get<float>(), json["pivot"][1].get<float>()};
    } catch (const nlohmann::json::exception& e) {
        spdlog::warn("Sprite metadata {} has a field of the wrong kind ({}); using the defaults", meta->string(), e.what());
    }
}

bool ImageFile::SavePng(const Texture& texture, const std::filesystem::path& file) {
    std::error_code ec;
    // The error code is not looked at: if the folder cannot be made, the write below fails and is
    // logged.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::vector<std::uint8_t> expanded;
    const bool ok = texture.width() > 0 &&
                    stbi_write_png(file.string().c_str(), texture.width(), texture.height(), 4,
                                   RgbaPixels(texture, expanded), texture.width() * 4) != 0;
    if (!ok) spdlog::error("Picture {} cannot be written", file.string());
    return ok;
}

// Both loaders take the same extensions and are told apart by the type asked for. The sprite
// loader gets its texture through resources, so `decoding` governs sprites as well.
void ImageFile::RegisterLoaders(Resources& resources, Decoding decoding) {
    SpriteSheet::RegisterLoader(resources);
    resources.RegisterLoader<Texture>({".png", ".jpg"}, [decoding](const std::filesystem::path& f, const std::string&) {
        return Load(f, decoding);
    });
    resources.RegisterLoader<Sprite>({".png", ".jpg"}, [&resources](const std::filesystem::path&, const std::string& path) {
        auto texture = resources.Load<Texture>(path);
        if (!texture) return std::shared_ptr<Sprite>();
        auto sprite = std::make_shared<Sprite>();
        sprite->name = path;
        sprite->texture = texture;
        // The sprite covers the whole picture. The size is known even when decoding is put off, so
        // this does not need the pixels.
        sprite->rect = glm::vec4(0, 0, texture->width(), texture->height());
        ReadSpriteMeta(resources, path, *sprite);
        return sprite;
    });
}

}  // namespace engine
