/*
 * Collects drawn frames as tightly packed pixel arrays, arranges them in one picture and describes
 * that arrangement, with clips and their events, as JSON. Pack and Meta each compute the
 * arrangement afresh through Layout, so the picture and its metadata agree only if no frame is
 * added and the cutting is not changed between the two calls. Placements are indexed by frame
 * number, which lets clips refer to frames wherever they land.
 */
#include "SpriteSheet.h"

#include <algorithm>

namespace inward::assetgen {

// columns caps the grid's width and counts only while cutting is off; it must then be at least 1,
// because Layout divides by it.
SpriteSheet::SpriteSheet(int frameWidth, int frameHeight, int columns)
    : frameWidth_(frameWidth), frameHeight_(frameHeight), columns_(columns) {}

int SpriteSheet::AddFrame(const std::function<void(cairo_t*)>& draw) {
    Image frame(frameWidth_, frameHeight_);
    draw(frame.Cr());
    const uint32_t* px = frame.Pixels();
    std::vector<uint32_t> copy(static_cast<size_t>(frameWidth_) * static_cast<size_t>(frameHeight_));
    // Copied row by row because the image's stride, counted here in pixels, may exceed the frame
    // width; the stored copy has no padding, so pixel (x, y) is at y * frameWidth_ + x.
    for (int y = 0; y < frameHeight_; ++y) {
        std::copy(px + static_cast<size_t>(y) * static_cast<size_t>(frame.Stride()),
                  px + static_cast<size_t>(y) * static_cast<size_t>(frame.Stride()) + static_cast<size_t>(frameWidth_),
                  copy.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * static_cast<size_t>(frameWidth_)));
    }
    frames_.push_back(std::move(copy));
    return static_cast<int>(frames_.size()) - 1;
}

std::vector<SpriteSheet::Placement> SpriteSheet::Layout(int& width, int& height) const {
    std::vector<Placement> out(frames_.size());
    // Counting at least one frame keeps the divisor above zero and gives an empty sheet the size
    // of one frame. Seven frames in 4 columns make 2 rows, with frame 5 at column 1, row 1.
    if (cutWidth_ <= 0) {
        // Whole frames in a grid.
        const int count = std::max(1, FrameCount());
        const int cols = std::min(columns_, count);
        width = cols * frameWidth_;
        height = ((count + cols - 1) / cols) * frameHeight_;
        for (size_t i = 0; i < frames_.size(); ++i)
            out[i] = {static_cast<int>(i) % cols * frameWidth_, static_cast<int>(i) / cols * frameHeight_, frameWidth_,
                      frameHeight_, 0, 0};
        return out;
    }
    const int a = cutAlign_;
    const auto down = [a](int v) { return v / a * a; };
    const auto up = [a](int v) { return (v + a - 1) / a * a; };
    for (size_t i = 0; i < frames_.size(); ++i) {
        // Bounds of the pixels whose top byte, alpha in cairo's ARGB32, is not zero. x1 and y1 are
        // exclusive, and the inverted start values survive only in an empty frame.
        int x0 = frameWidth_, y0 = frameHeight_, x1 = 0, y1 = 0;
        for (int y = 0; y < frameHeight_; ++y)
            for (int x = 0; x < frameWidth_; ++x)
                if (frames_[i][static_cast<size_t>(y * frameWidth_ + x)] >> 24) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x + 1);
                    y1 = std::max(y1, y + 1);
                }
        if (x1 <= x0) x0 = y0 = 0, x1 = y1 = 1;  // an empty frame: one cell of nothing
        Placement& p = out[i];
        // With a = 4, pixels spanning 10 to 21 give fromX = down(6) = 4 and an end of up(25) = 28,
        // so width 24. The margin shrinks at the frame's borders, and a part may end past a frame
        // whose size is no multiple of a.
        p.fromX = std::max(0, down(x0 - a));
        p.fromY = std::max(0, down(y0 - a));
        p.width = std::min(up(frameWidth_), up(x1 + a)) - p.fromX;
        p.height = std::min(up(frameHeight_), up(y1 + a)) - p.fromY;
    }
    // Rows of parts, tallest first, left to right.
    std::vector<size_t> order(frames_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Stable, so parts of equal height keep their frame order.
    std::stable_sort(order.begin(), order.end(), [&](size_t l, size_t r) { return out[l].height > out[r].height; });
    int x = 0, y = 0, rowHeight = 0;
    width = up(cutWidth_);
    for (size_t i : order) {
        // In a width of 64, a third part 24 wide would end at 72 and so starts a new row. Every
        // size is a multiple of a, which keeps x and y on the grid too.
        if (x > 0 && x + out[i].width > width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        out[i].x = x;
        out[i].y = y;
        x += out[i].width;
        rowHeight = std::max(rowHeight, out[i].height);
    }
    height = std::max(a, y + rowHeight);
    return out;
}

Image SpriteSheet::Pack() const {
    int width = 0, height = 0;
    const auto places = Layout(width, height);
    Image sheet(width, height);
    uint32_t* px = sheet.Pixels();
    const int stride = sheet.Stride();
    for (size_t i = 0; i < frames_.size(); ++i) {
        const Placement& p = places[i];
        // Both limits stop at the frame's edge: in a frame 30 high with a = 4, a part can reach
        // 32, and its last two rows have no source pixels.
        for (int y = 0; y < p.height && p.fromY + y < frameHeight_; ++y) {
            const int across = std::min(p.width, frameWidth_ - p.fromX);
            std::copy_n(frames_[i].begin() + static_cast<std::ptrdiff_t>((p.fromY + y) * frameWidth_ + p.fromX), across,
                        px + static_cast<size_t>(p.y + y) * static_cast<size_t>(stride) + static_cast<size_t>(p.x));
        }
    }
    sheet.MarkDirty();
    return sheet;
}

nlohmann::ordered_json SpriteSheet::Meta(const std::string& texture, double pixelsPerUnit, double pivotX,
                                         double pivotY) const {
    int width = 0, height = 0;
    const auto places = Layout(width, height);
    nlohmann::ordered_json j;
    j["texture"] = texture;
    j["pixelsPerUnit"] = pixelsPerUnit;
    j["pivot"] = {pivotX, pivotY};
    j["frameWidth"] = frameWidth_;
    j["frameHeight"] = frameHeight_;
    auto frames = nlohmann::ordered_json::array();
    for (const Placement& p : places) {
        // Cut frames need the extra pair to put the part back at its place within the full frame.
        if (cutWidth_ > 0) frames.push_back({p.x, p.y, p.width, p.height, p.fromX, p.fromY});
        else frames.push_back({p.x, p.y, p.width, p.height});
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
            // An event's frame is a position in the clip, not a sheet index: at 0.1 s per frame,
            // position 3 gives 0.3 s whichever picture is shown there.
            ej["time"] = c.TimeOf(e.frame);
            ej["function"] = e.function;
            // Written only when set, so a reader can tell a parameter of 0 from none.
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
