#include "ConnectLinesFigure.h"

#include <cmath>
#include <utility>

namespace inward::assetgen {
namespace {

// The path through the tiles as (row, column), a closed loop.
constexpr std::array<std::pair<int, int>, 16> kPath = {{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 2},
                                                        {2, 2}, {1, 2}, {1, 1}, {2, 1}, {3, 1}, {3, 0}, {2, 0}, {1, 0}}};

void Rotate(double deg, double& x, double& y) {
    const double a = deg * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double nx = x * c - y * s, ny = x * s + y * c;
    x = std::round(nx * 1e9) / 1e9;
    y = std::round(ny * 1e9) / 1e9;
}

}  // namespace

const std::array<int, ConnectLinesFigure::kTiles>& ConnectLinesFigure::TargetRotations() {
    static const std::array<int, kTiles> rots = {270, 180, 0, 0, 0, 270, 180, 180, 180, 270, 270, 270, 270, 0, 0, 270};
    return rots;
}

std::vector<Segment> ConnectLinesFigure::Artwork(int tile) {
    const int r = tile / 4, c = tile % 4;
    std::vector<Segment> out;
    for (size_t i = 0; i < kPath.size(); ++i) {
        if (kPath[i].first != r || kPath[i].second != c) {
            continue;
        }
        for (const auto& other : {kPath[(i + kPath.size() - 1) % kPath.size()], kPath[(i + 1) % kPath.size()]}) {
            // Towards the neighbour, in board axes (x right, y up; rows grow downwards).
            double x = 0.5 * (other.second - c), y = -0.5 * (other.first - r);
            // Drawn turned back, so that the tile's target rotation brings it into place.
            Rotate(-TargetRotations()[static_cast<size_t>(tile)], x, y);
            out.push_back({0, 0, x, y});
        }
    }
    return out;
}

std::vector<Segment> ConnectLinesFigure::Placed(int tile, double rotationDegrees) {
    const double cx = (tile % 4) - 1.5, cy = 1.0 - (tile / 4);
    auto segs = Artwork(tile);
    for (auto& s : segs) {
        Rotate(rotationDegrees, s.x0, s.y0);
        Rotate(rotationDegrees, s.x1, s.y1);
        s.x0 += cx;
        s.x1 += cx;
        s.y0 += cy;
        s.y1 += cy;
    }
    return segs;
}

}  // namespace inward::assetgen
