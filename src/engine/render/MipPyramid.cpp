/*
 * Turns rows of a picture into its mip levels as they arrive. The constructor lays out the levels,
 * AddRow feeds level 0, and Push hands each finished pair of rows down as one averaged row, so a
 * single call can reach several levels. Take ends the work by moving the pixels out.
 */
#include "engine/render/MipPyramid.h"

#include <algorithm>
#include <cstring>

namespace engine {

// Halves both sides, rounding down but never below 1: 5x3, 2x1, 1x1 gives 3.
int MipPyramid::LevelCount(int width, int height) {
    int count = 1;
    for (int w = std::max(1, width), h = std::max(1, height); w > 1 || h > 1; ++count) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    return count;
}

MipPyramid::MipPyramid(int width, int height, int from, int last) {
    if (width <= 0 || height <= 0) return;
    const int count = LevelCount(width, height);
    // A negative last becomes 0 here and keeps the full size alone; a large one gives the whole
    // chain.
    last = std::clamp(last, 0, count - 1);
    from_ = std::clamp(from, 0, last);
    int w = width, h = height;
    for (int l = 0; l <= last; ++l) {
        Level level;
        level.width = w;
        level.height = h;
        // Levels finer than from_ get no pixels but still need their entry, as their rows pass
        // through to the coarser ones.
        if (l >= from_) level.pixels.resize(std::size_t(w) * std::size_t(h) * 4);
        levels_.push_back(std::move(level));
        scratch_.emplace_back(std::size_t(w) * 4);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
}

void MipPyramid::AddRow(const std::uint8_t* rgba) {
    if (!levels_.empty()) Push(0, rgba);
}

void MipPyramid::Push(std::size_t l, const std::uint8_t* row) {
    Level& level = levels_[l];
    // Rows beyond the height are ignored.
    if (level.rows >= level.height) return;
    const int y = level.rows++;
    const std::size_t rowBytes = std::size_t(level.width) * 4;
    if (!level.pixels.empty()) std::memcpy(level.pixels.data() + std::size_t(y) * rowBytes, row, rowBytes);
    if (l + 1 >= levels_.size()) return;
    // The level below takes rows 2y and 2y + 1 (row 0 twice when there is only one).
    const std::uint8_t* upper = row;
    if (level.height > 1) {
        if (y % 2 == 0) {
            // A copy is needed: row may point into the caller's buffer or into scratch_, which the
            // next row overwrites. With an odd height the last row waits here and is never used.
            level.even.assign(row, row + rowBytes);
            return;
        }
        upper = level.even.data();
    }
    const Level& next = levels_[l + 1];
    std::uint8_t* out = scratch_[l + 1].data();
    for (int x = 0; x < next.width; ++x) {
        // The clamp matters only at width 1, where both columns are column 0.
        const std::size_t c0 = std::size_t(std::min(2 * x, level.width - 1)) * 4;
        const std::size_t c1 = std::size_t(std::min(2 * x + 1, level.width - 1)) * 4;
        for (std::size_t c = 0; c < 4; ++c)
            out[std::size_t(x) * 4 + c] =
                std::uint8_t((upper[c0 + c] + upper[c1 + c] + row[c0 + c] + row[c1 + c] + 2) / 4);
    }
    Push(l + 1, out);
}

std::vector<std::vector<std::uint8_t>> MipPyramid::Take() {
    std::vector<std::vector<std::uint8_t>> out;
    out.reserve(levels_.size());
    for (Level& level : levels_) out.push_back(std::move(level.pixels));
    levels_.clear();
    return out;
}

}  // namespace engine
