// A picture in memory (RGBA, 8 bits per channel, rows from the top; or one channel, the alpha over
// white, for glyphs). The renderer uploads it on first use.
// Its pixels may come later from a PixelSource (a decode on a worker thread): reading them waits for it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Pixels made elsewhere: the one thing that crosses from a worker thread to the main thread.
class PixelSource {
public:
    virtual ~PixelSource() = default;
    // True when Take would not wait.
    virtual bool ready() const = 0;
    // The picture and its mip levels, waiting for them if need be: [0] the picture (width x height
    // x 4, rows from the top), [l] level l (each half the size of the one before, down to 1x1; only
    // [0]: the renderer makes the levels itself). from: the finest level the caller will use (-1:
    // the ones last asked for, see Request); finer ones may be left empty. Empty when they cannot
    // be had. A source that can make them again answers every call.
    virtual std::vector<std::vector<std::uint8_t>> Take(int from) = 0;
    // Makes them again off the caller's thread, from level `from` on, so that a later Take need not
    // wait (ready() tells when). False when this source cannot: Take would make them on the
    // caller's thread.
    virtual bool Request(int from) {
        (void)from;
        return false;
    }
};

class Texture {
public:
    // Rgba: four bytes a pixel. Alpha: one byte a pixel, the coverage of white (a quarter of the
    // memory, here and on the GPU, for pictures that are white throughout).
    enum class Format { Rgba, Alpha };

    Texture() = default;
    Texture(int width, int height) : width_(width), height_(height), pixels_(std::size_t(width) * height * 4, 0) {}
    Texture(int width, int height, Format format)
        : width_(width), height_(height), format_(format), pixels_(std::size_t(width) * height * bytesPerPixel(), 0) {}
    // A picture of this size whose pixels come from source. remakeable: the source can make them
    // again, so the copy in memory may go once the GPU has its own (ReleasePixels).
    Texture(int width, int height, std::shared_ptr<PixelSource> source, bool remakeable)
        : width_(width), height_(height), source_(std::move(source)), remakeable_(remakeable), resident_(false) {}
    // A picture whose pixels are at hand now and that `remake` can make again (a file read back):
    // the copy in memory may go once the GPU has its own.
    Texture(int width, int height, std::vector<std::uint8_t> pixels, std::shared_ptr<PixelSource> remake)
        : width_(width), height_(height), pixels_(std::move(pixels)), source_(std::move(remake)), remakeable_(true) {
        const std::size_t bytes = std::size_t(width_) * std::size_t(height_) * 4;
        if (pixels_.size() != bytes) pixels_.assign(bytes, 0);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    std::size_t bytesPerPixel() const { return format_ == Format::Alpha ? 1 : 4; }
    const std::vector<std::uint8_t>& pixels() const {
        ResolveWhole();
        return pixels_;
    }
    // Write access to every pixel: the whole picture is uploaded again.
    std::vector<std::uint8_t>& pixels() {
        ResolveWhole();
        source_.reset();  // changed here: its source no longer makes this picture
        mips_.clear();
        ++revision_;
        dirtyFrom_ = 0;
        dirtyTo_ = height_;
        return pixels_;
    }
    // The mip levels its source made with the pixels (levels 1..; see PixelSource::Take), those
    // finer than levelsFrom() left empty; none when the source made none, or once the pixels were
    // written to.
    const std::vector<std::vector<std::uint8_t>>& mipLevels() const {
        Resolve();
        return mips_;
    }
    // The finest level in memory (0: the picture itself). A source asked for coarse levels only
    // (RequestPixels) may leave the finer ones out; reading pixels() makes the whole picture.
    int levelsFrom() const {
        Resolve();
        return levelsFrom_;
    }
    // Whether the pixels are in memory, or would come without waiting.
    bool pixelsReady() const { return resident_ || !source_ || source_->ready(); }
    bool pixelsResident() const { return resident_; }
    // Its source can make the pixels again (their copy in memory may go, and come back).
    bool remakeable() const { return remakeable_ && source_ != nullptr; }
    // Asks the source for pixels that went (ReleasePixels), from level `from` on (finer ones may be
    // left out), without waiting for them; pixelsReady() tells when they are there. False when they
    // would have to be made on this thread.
    bool RequestPixels(int from = 0) {
        if (!source_) return true;
        if (resident_) {
            if (levelsFrom_ <= from || !remakeable_) return true;
            ReleasePixels();  // coarser than wanted: made again
        }
        wantFrom_ = from;
        return remakeable_ && source_->Request(from);
    }
    // Lets the copy in memory go when its source can make it again; true when it went.
    bool ReleasePixels() {
        if (!resident_ || !source_ || !remakeable_) return false;
        std::vector<std::uint8_t>().swap(pixels_);
        std::vector<std::vector<std::uint8_t>>().swap(mips_);
        resident_ = false;
        levelsFrom_ = 0;
        wantFrom_ = -1;
        return true;
    }
    // Write access for rows [fromRow, toRow) only: just those rows are uploaded again.
    std::vector<std::uint8_t>& pixelsForRows(int fromRow, int toRow) {
        ResolveWhole();
        source_.reset();
        mips_.clear();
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
    // Goes up ahead of its first draw from its coarse levels only: it will first show far smaller
    // than it is (the renderer asks for the finer levels once it is drawn larger).
    bool coarseAhead = false;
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
    void Resolve() const {
        if (resident_) return;
        resident_ = true;
        levelsFrom_ = 0;
        if (source_) {
            auto levels = source_->Take(wantFrom_);
            while (levelsFrom_ + 1 < int(levels.size()) && levels[std::size_t(levelsFrom_)].empty()) ++levelsFrom_;
            pixels_ = levels.empty() ? std::vector<std::uint8_t>() : std::move(levels[0]);
            mips_.clear();
            for (std::size_t l = 1; l < levels.size(); ++l) mips_.push_back(std::move(levels[l]));
        }
        wantFrom_ = -1;
        if (!remakeable_) source_.reset();
        // A source that failed leaves a transparent picture of the promised size.
        const std::size_t finest =
            levelsFrom_ == 0 ? pixels_.size() : mips_[std::size_t(levelsFrom_ - 1)].size();
        const std::size_t wanted = std::size_t(std::max(1, width_ >> levelsFrom_)) *
                                   std::size_t(std::max(1, height_ >> levelsFrom_)) * bytesPerPixel();
        if (finest != wanted) {
            pixels_.assign(std::size_t(width_) * std::size_t(height_) * bytesPerPixel(), 0);
            mips_.clear();
            levelsFrom_ = 0;
        }
    }
    // The picture itself in memory, made again when only coarser levels were.
    void ResolveWhole() const {
        Resolve();
        if (levelsFrom_ == 0) return;
        resident_ = false;
        wantFrom_ = 0;
        Resolve();
    }

    int width_ = 0;
    int height_ = 0;
    Format format_ = Format::Rgba;
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::vector<std::vector<std::uint8_t>> mips_;
    mutable std::shared_ptr<PixelSource> source_;
    bool remakeable_ = false;
    mutable bool resident_ = true;
    mutable int levelsFrom_ = 0;  // the finest level in memory
    mutable int wantFrom_ = -1;   // the finest level asked of the source (-1: what it was asked before)
    std::string name_;
    std::uint64_t revision_ = 1;
    int dirtyFrom_ = 0;
    int dirtyTo_ = 1 << 30;
};

}  // namespace engine
