/*
 * Opens a font face with FreeType, from a file or from fontconfig's match for a family, and
 * rasterises glyphs on demand into one atlas. GetGlyph looks in a cache first; on a miss it
 * renders the glyph, gets a place from Pack and copies the coverage there. The face has one
 * current size, shared by GetGlyph, LineHeight and Ascender, so each calls Select before it reads
 * from the face.
 */
#include "engine/ui/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kAtlasSize = 2048;
}

// The face belongs to the library, so it is released first. Either is null when Open gave up
// early.
Font::~Font() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

std::shared_ptr<Font> Font::Open(const std::filesystem::path& file, int faceIndex) {
    std::shared_ptr<Font> font(new Font());
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        spdlog::error("FreeType cannot start");
        return nullptr;
    }
    // Handed over at once, so the destructor frees the library if opening the face fails below.
    font->library_ = library;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.string().c_str(), faceIndex, &face) != 0) {
        spdlog::error("Font {} cannot be opened", file.string());
        return nullptr;
    }
    font->face_ = face;
    font->family_ = face->family_name ? face->family_name : file.stem().string();
    // The coverage alone, read as white with that alpha: the label's colour tints it.
    font->atlas_ = std::make_shared<Texture>(kAtlasSize, kAtlasSize, Texture::Format::Alpha);
    font->atlas_->setName("glyphs " + font->family_);
    font->atlas_->mipmapped = false;  // glyphs are drawn at the size they were made
    return font;
}

std::shared_ptr<Font> Font::FindSystem(const std::string& family) {
    if (!FcInit()) {
        spdlog::error("fontconfig cannot start; no text will be drawn");
        return nullptr;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::shared_ptr<Font> font;
    if (match) {
        // Both strings fetched from the match belong to it, so they are used before
        // FcPatternDestroy.
        FcChar8* file = nullptr;
        int index = 0;
        FcChar8* matchedFamily = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily);
            const std::string got = matchedFamily ? reinterpret_cast<const char*>(matchedFamily) : "";
            // fontconfig answers with its nearest font even when the family is absent, so only
            // comparing names reveals a substitute.
            if (got != family) spdlog::warn("Font \"{}\" not installed; using \"{}\"", family, got);
            font = Open(reinterpret_cast<const char*>(file), index);
        }
        FcPatternDestroy(match);
    }
    if (!font) spdlog::error("No font found for \"{}\"", family);
    return font;
}

bool Font::HasCharacter(char32_t codepoint) const {
    return FT_Get_Char_Index(static_cast<FT_Face>(face_), FT_ULong(codepoint)) != 0;
}

void Font::Select(int pixelSize) {
    if (selected_ == pixelSize) return;
    FT_Set_Pixel_Sizes(static_cast<FT_Face>(face_), 0, FT_UInt(pixelSize));
    selected_ = pixelSize;
}

float Font::LineHeight(float pixelSize) {
    const int size = std::max(1, int(std::lround(pixelSize)));
    Select(size);
    // FreeType gives size metrics in 64ths of a pixel: 1920 means 30 pixels.
    return float(static_cast<FT_Face>(face_)->size->metrics.height) / 64.0f;
}

float Font::Ascender(float pixelSize) {
    const int size = std::max(1, int(std::lround(pixelSize)));
    Select(size);
    return float(static_cast<FT_Face>(face_)->size->metrics.ascender) / 64.0f;
}

// Fills the atlas in shelves: glyphs go left to right with a free pixel between them, and shelf_
// is the next free corner. On failure at is left unwritten, though shelf_ may already have moved
// to a new row.
bool Font::Pack(int w, int h, glm::ivec2& at) {
    if (shelf_.x + w + 1 > kAtlasSize) {
        // The new shelf clears the tallest glyph of the old one: from y = 1 with height 30 it
        // starts at 32.
        shelf_ = {1, shelf_.y + shelfHeight_ + 1};
        shelfHeight_ = 0;
    }
    if (shelf_.y + h + 1 > kAtlasSize || w + 2 > kAtlasSize) return false;
    at = shelf_;
    shelf_.x += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint, float pixelSize) {
    const int size = std::max(1, int(std::lround(pixelSize)));
    // Size in the upper 32 bits, character in the lower, so one character at 24 and at 32 pixels
    // has two entries.
    const std::uint64_t key = (std::uint64_t(size) << 32) | std::uint64_t(codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    Glyph g;
    FT_Face face = static_cast<FT_Face>(face_);
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(codepoint));
    // Index 0 is the font's missing-character glyph; it is still rendered below, and found tells
    // the caller.
    g.found = index != 0;
    Select(size);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0) {
        const FT_Bitmap& bmp = face->glyph->bitmap;
        g.advance = float(face->glyph->advance.x) / 64.0f;
        g.bearing = {float(face->glyph->bitmap_left), float(face->glyph->bitmap_top)};
        glm::ivec2 at;
        // A space has an advance but no bitmap, so it takes no atlas room and its rect stays zero.
        if (bmp.width > 0 && bmp.rows > 0) {
            if (!Pack(int(bmp.width), int(bmp.rows), at)) {
                // Full: start again; labels lay out anew and fetch what they need.
                spdlog::warn("Glyph picture full; clearing it");
                // Ends every Glyph reference handed out before, and rects copied from them no
                // longer match the atlas.
                glyphs_.clear();
                shelf_ = {1, 1};
                shelfHeight_ = 0;
                auto& px = atlas_->pixels();
                std::fill(px.begin(), px.end(), std::uint8_t{0});
                Pack(int(bmp.width), int(bmp.rows), at);
            }
            auto& px = atlas_->pixelsForRows(at.y, at.y + int(bmp.rows));
            for (unsigned y = 0; y < bmp.rows; ++y)
                for (unsigned x = 0; x < bmp.width; ++x)
                    px[std::size_t(at.y + int(y)) * kAtlasSize + std::size_t(at.x) + x] =
                        bmp.buffer[std::size_t(y) * std::size_t(std::abs(bmp.pitch)) + x];
            g.rect = glm::vec4(at.x, at.y, bmp.width, bmp.rows);
        }
    }
    // Stored even when loading failed, so it is not tried again. Later insertions leave the
    // returned reference valid; the clearing above does not.
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
