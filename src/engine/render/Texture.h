// A picture in memory (RGBA, 8 bits per channel, rows from the top). The renderer uploads it on first use.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Texture {
public:
    Texture() = default;
    Texture(int width, int height) : width_(width), height_(height), pixels_(std::size_t(width) * height * 4, 0) {}

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Write access to every pixel: the whole picture is uploaded again.
    std::vector<std::uint8_t>& pixels() {
        ++revision_;
        dirtyFrom_ = 0;
        dirtyTo_ = height_;
        return pixels_;
    }
    // Write access for rows [fromRow, toRow) only: just those rows are uploaded again.
    std::vector<std::uint8_t>& pixelsForRows(int fromRow, int toRow) {
        ++revision_;
        dirtyFrom_ = std::min(dirtyFrom_, std::max(0, fromRow));
        dirtyTo_ = std::max(dirtyTo_, std::min(height_, toRow));
        return pixels_;
    }
    // Rows changed since the renderer last uploaded (from >= to: none); it clears them.
    int dirtyFrom() const { return dirtyFrom_; }
    int dirtyTo() const { return dirtyTo_; }
    void clearDirty() {
        dirtyFrom_ = height_;
        dirtyTo_ = 0;
    }
    // Mipmaps for pictures seen smaller than they are; off for pictures drawn at their own size (glyphs).
    bool mipmapped = true;
    // Colour of pixel (x, y) as floats in [0, 1].
    glm::vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const glm::vec4& colour);

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    // Bumped by every write access, so the renderer knows to upload again.
    std::uint64_t revision() const { return revision_; }
    // GPU side, owned by the renderer (0 until uploaded).
    unsigned gpuHandle = 0;
    std::uint64_t gpuRevision = 0;
    // The GPU picture's rows run from the bottom (an off-screen picture drawn by GL).
    bool gpuRowsFromBottom = false;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::string name_;
    std::uint64_t revision_ = 1;
    int dirtyFrom_ = 0;
    int dirtyTo_ = 1 << 30;
};

}  // namespace engine
