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

    // Draws a new frame with draw(cr) in a cleared frame-sized area; returns its index.
    int AddFrame(const std::function<void(cairo_t*)>& draw);
    void AddClip(Clip clip) { clips_.push_back(std::move(clip)); }

    const std::vector<Clip>& Clips() const { return clips_; }
    int FrameCount() const { return static_cast<int>(frames_.size()); }

    Image Pack() const;
    // Metadata; pivot as a fraction of a frame from its bottom-left corner.
    nlohmann::ordered_json Meta(const std::string& texture, double pixelsPerUnit, double pivotX, double pivotY) const;

private:
    int frameWidth_, frameHeight_, columns_;
    std::vector<std::vector<uint32_t>> frames_;
    std::vector<Clip> clips_;
};

// Sidecar metadata of a single-picture sprite.
nlohmann::ordered_json SpriteMeta(const std::string& texture, int width, int height, double pixelsPerUnit, double pivotX,
                                  double pivotY);

}  // namespace inward::assetgen
