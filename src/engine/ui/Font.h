// A FreeType font and its glyphs at pixel sizes, packed into one picture of one channel (the coverage,
// drawn as white with that alpha) that the UI draws from. Found by family name through fontconfig.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

class Font {
public:
    static constexpr const char* kDefaultFamily = "Noto Sans CJK SC";

    struct Glyph {
        bool found = false;     // the font has this character
        glm::vec4 rect{0.0f};   // pixels in the atlas: x, y (from the top), width, height
        glm::vec2 bearing{0.0f};  // from the pen position to the picture's top-left, y up
        float advance = 0.0f;
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null (and a log line) when the file cannot be opened as a font.
    static std::shared_ptr<Font> Open(const std::filesystem::path& file, int faceIndex = 0);
    // The best match fontconfig knows for the family; null when none or fontconfig is unusable.
    static std::shared_ptr<Font> FindSystem(const std::string& family = kDefaultFamily);

    const std::string& familyName() const { return family_; }
    bool HasCharacter(char32_t codepoint) const;
    // The glyph at a pixel size (rounded), rasterised on first use.
    const Glyph& GetGlyph(char32_t codepoint, float pixelSize);
    float LineHeight(float pixelSize);
    float Ascender(float pixelSize);
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }

private:
    Font() = default;
    void Select(int pixelSize);
    bool Pack(int w, int h, glm::ivec2& at);

    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    std::string family_;
    int selected_ = 0;
    std::shared_ptr<Texture> atlas_;
    glm::ivec2 shelf_{1, 1};
    int shelfHeight_ = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

}  // namespace engine
