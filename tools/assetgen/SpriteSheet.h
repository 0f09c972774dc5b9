// SpriteSheet: frames of equal size packed in a grid, with named clips and clip events;
// written as one PNG and a "<name>.sprite.json" beside it (format in README.md).
#pragma once

#include "Image.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace inward::assetgen {

struct ClipEvent {
    int frame = 0;
    std::string function;  // OnBeginSalto, OnEndSalto, OnPaso, OnComplete, ...
    int intParameter = 0;
    bool hasInt = false;
};

struct Clip {
    std::string name;
    std::vector<int> frames;  // indices into the sheet's frames
    double frameDuration = 1.0 / 12.0;
    bool loop = false;
    std::vector<ClipEvent> events;
    // Seconds from the clip's start to the start of frame i of the clip.
    double TimeOf(int clipFrame) const { return clipFrame * frameDuration; }
};

class SpriteSheet {
public:
    SpriteSheet(int frameWidth, int frameHeight, int columns);

    // Frames cut to the part that holds pixels (with a margin of `align` transparent pixels, on a
    // grid of `align`) and packed in rows `width` wide, instead of whole frames in a grid: a sheet
    // whose figure fills half its frames takes about half the memory. align: a power of two, so
    // that mip levels up to log2(align) are those of the whole frames.
    void CutFrames(int width, int align) {
        cutWidth_ = width;
        cutAlign_ = align;
    }

    // Draws a new frame with draw(cr) in a cleared frame-sized area; returns its index.
    int AddFrame(const std::function<void(cairo_t*)>& draw);
    void AddClip(Clip clip) { clips_.push_back(std::move(clip)); }

    const std::vector<Clip>& Clips() const { return clips_; }
    int FrameCount() const { return static_cast<int>(frames_.size()); }

    Image Pack() const;
    // Metadata; pivot as a fraction of a frame from its bottom-left corner.
    nlohmann::ordered_json Meta(const std::string& texture, double pixelsPerUnit, double pivotX, double pivotY) const;

private:
    // Where frame i sits in the packed picture, and which part of the frame it is.
    struct Placement {
        int x = 0, y = 0, width = 0, height = 0;  // in the packed picture
        int fromX = 0, fromY = 0;                 // the part's top-left within the frame
    };
    std::vector<Placement> Layout(int& width, int& height) const;

    int frameWidth_, frameHeight_, columns_;
    int cutWidth_ = 0, cutAlign_ = 0;
    std::vector<std::vector<uint32_t>> frames_;
    std::vector<Clip> clips_;
};

// Sidecar metadata of a single-picture sprite.
nlohmann::ordered_json SpriteMeta(const std::string& texture, int width, int height, double pixelsPerUnit, double pivotX,
                                  double pivotY);

}  // namespace inward::assetgen
