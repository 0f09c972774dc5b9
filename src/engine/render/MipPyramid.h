// A picture's mip levels made a row at a time while the picture is read: each level half the one
// before (a 2x2 box; an odd last row or column left out), down to 1x1. Only levels from..last are
// kept, so a picture wanted small never holds its full size in memory.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class MipPyramid {
public:
    // The number of levels of a picture this size, the full size included.
    static int LevelCount(int width, int height);
    // from and last are clamped to the levels there are.
    MipPyramid(int width, int height, int from, int last);
    // The next row of level 0 from the top: width x 4 bytes RGBA.
    void AddRow(const std::uint8_t* rgba);
    // levels[l] is level l, for l from `from` to `last`; empty below from.
    std::vector<std::vector<std::uint8_t>> Take();
    int from() const { return from_; }

private:
    struct Level {
        int width = 0, height = 0;
        int rows = 0;                      // rows received so far
        std::vector<std::uint8_t> pixels;  // kept levels only
        std::vector<std::uint8_t> even;    // the last even row, waiting for the odd one below it
    };
    void Push(std::size_t level, const std::uint8_t* row);

    std::vector<Level> levels_;
    std::vector<std::vector<std::uint8_t>> scratch_;  // one row of each level, made from the one above
    int from_ = 0;
};

}  // namespace engine
