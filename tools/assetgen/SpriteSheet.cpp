#include "SpriteSheet.h"

#include <algorithm>

namespace inward::assetgen {

SpriteSheet::SpriteSheet(int frameWidth, int frameHeight, int columns)
    : frameWidth_(frameWidth), frameHeight_(frameHeight), columns_(columns) {}

int SpriteSheet::AddFrame(const std::function<void(cairo_t*)>& draw) {
    Image frame(frameWidth_, frameHeight_);
    draw(frame.Cr());
    const uint32_t* px = frame.Pixels();
    std::vector<uint32_t> copy(static_cast<size_t>(frameWidth_) * static_cast<size_t>(frameHeight_));
    for (int y = 0; y < frameHeight_; ++y) {
        std::copy(px + static_cast<size_t>(y) * static_cast<size_t>(frame.Stride()),
                  px + static_cast<size_t>(y) * static_cast<size_t>(frame.Stride()) + static_cast<size_t>(frameWidth_),
                  copy.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * static_cast<size_t>(frameWidth_)));
    }
    frames_.push_back(std::move(copy));
    return static_cast<int>(frames_.size()) - 1;
}

Image SpriteSheet::Pack() const {
    const int count = std::max(1, FrameCount());
    const int cols = std::min(columns_, count);
    const int rows = (count + cols - 1) / cols;
    Image sheet(cols * frameWidth_, rows * frameHeight_);
    uint32_t* px = sheet.Pixels();
    const int stride = sheet.Stride();
    for (int i = 0; i < FrameCount(); ++i) {
        const int ox = (i % cols) * frameWidth_, oy = (i / cols) * frameHeight_;
        for (int y = 0; y < frameHeight_; ++y) {
            std::copy_n(frames_[static_cast<size_t>(i)].begin() + static_cast<std::ptrdiff_t>(y * frameWidth_), frameWidth_,
                        px + static_cast<size_t>(oy + y) * static_cast<size_t>(stride) + static_cast<size_t>(ox));
        }
    }
    sheet.MarkDirty();
    return sheet;
}

nlohmann::ordered_json SpriteSheet::Meta(const std::string& texture, double pixelsPerUnit, double pivotX,
                                         double pivotY) const {
    const int cols = std::min(columns_, std::max(1, FrameCount()));
    nlohmann::ordered_json j;
    j["texture"] = texture;
    j["pixelsPerUnit"] = pixelsPerUnit;
    j["pivot"] = {pivotX, pivotY};
    j["frameWidth"] = frameWidth_;
    j["frameHeight"] = frameHeight_;
    auto frames = nlohmann::ordered_json::array();
    for (int i = 0; i < FrameCount(); ++i) {
        frames.push_back({(i % cols) * frameWidth_, (i / cols) * frameHeight_, frameWidth_, frameHeight_});
    }
    j["frames"] = frames;
    auto clips = nlohmann::ordered_json::array();
    for (const auto& c : clips_) {
        nlohmann::ordered_json cj;
        cj["name"] = c.name;
        cj["frames"] = c.frames;
        cj["frameDuration"] = c.frameDuration;
        cj["length"] = c.frameDuration * static_cast<double>(c.frames.size());
        cj["loop"] = c.loop;
        auto events = nlohmann::ordered_json::array();
        for (const auto& e : c.events) {
            nlohmann::ordered_json ej;
            ej["frame"] = e.frame;
            ej["time"] = c.TimeOf(e.frame);
            ej["function"] = e.function;
            if (e.hasInt) {
                ej["intParameter"] = e.intParameter;
            }
            events.push_back(ej);
        }
        cj["events"] = events;
        clips.push_back(cj);
    }
    j["clips"] = clips;
    return j;
}

nlohmann::ordered_json SpriteMeta(const std::string& texture, int width, int height, double pixelsPerUnit, double pivotX,
                                  double pivotY) {
    nlohmann::ordered_json j;
    j["texture"] = texture;
    j["pixelsPerUnit"] = pixelsPerUnit;
    j["pivot"] = {pivotX, pivotY};
    j["width"] = width;
    j["height"] = height;
    return j;
}

}  // namespace inward::assetgen
