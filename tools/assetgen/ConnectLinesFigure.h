// ConnectLinesFigure: the line artwork of the connect-lines board. One closed path runs through
// the centres of all 16 tiles; tile i's artwork is its piece of the path turned back by the
// tile's target rotation, so the pieces join into the figure only when every tile is at target.
#pragma once

#include <array>
#include <vector>

namespace inward::assetgen {

struct Segment {
    double x0, y0, x1, y1;
};

class ConnectLinesFigure {
public:
    static constexpr int kTiles = 16;
    // The board's target z rotations (degrees, counterclockwise), row by row from the top.
    static const std::array<int, kTiles>& TargetRotations();
    // Tile i's artwork in its own frame (tile centre at 0, edges at ±0.5).
    static std::vector<Segment> Artwork(int tile);
    // Tile i's artwork turned by rotation degrees and moved to its board place: tile (r, c) has
    // its centre at (c − 1.5, 1 − r).
    static std::vector<Segment> Placed(int tile, double rotationDegrees);
};

}  // namespace inward::assetgen
