// The connect-lines board: the 16 line pictures join into one closed figure at the target
// rotations, and only there. Checked on the geometry and on the drawn pixels.
#include "AssetSink.h"
#include "ConnectLinesFigure.h"
#include "LevelNames.h"
#include "PuzzleBuilder.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

namespace inward::assetgen {
namespace {

using Point = std::pair<long, long>;  // in thousandths of a unit

Point Key(double x, double y) { return {std::lround(x * 1000), std::lround(y * 1000)}; }

// Endpoints (not tile centres) of every placed segment, with how often each occurs.
std::map<Point, int> EdgeEnds(const std::array<int, 16>& rotations) {
    std::map<Point, int> ends;
    for (int i = 0; i < ConnectLinesFigure::kTiles; ++i) {
        for (const auto& s : ConnectLinesFigure::Placed(i, rotations[static_cast<size_t>(i)])) {
            ++ends[Key(s.x1, s.y1)];
        }
    }
    return ends;
}

bool Joined(const std::array<int, 16>& rotations) {
    for (const auto& [p, count] : EdgeEnds(rotations)) {
        if (count != 2) {
            return false;
        }
    }
    return true;
}

TEST(ConnectLines, AtTargetRotationsEveryLineMeetsItsNeighbourOnTheSharedEdge) {
    const auto ends = EdgeEnds(ConnectLinesFigure::TargetRotations());
    ASSERT_EQ(ends.size(), 16u) << "a closed path through 16 tiles crosses 16 tile edges";
    for (const auto& [p, count] : ends) {
        EXPECT_EQ(count, 2) << "edge point " << p.first << "," << p.second << " is not met from both sides";
        // Board border: x = ±2, y = 1.5 or -2.5; a line must never run off the board.
        EXPECT_LT(std::abs(p.first), 2000);
        EXPECT_TRUE(p.second < 1500 && p.second > -2500);
    }
}

TEST(ConnectLines, TheJoinedPiecesFormOneFigure) {
    // Union of tile centres and edge points through the segments: one connected component.
    std::map<Point, std::set<Point>> graph;
    for (int i = 0; i < ConnectLinesFigure::kTiles; ++i) {
        for (const auto& s : ConnectLinesFigure::Placed(i, ConnectLinesFigure::TargetRotations()[static_cast<size_t>(i)])) {
            graph[Key(s.x0, s.y0)].insert(Key(s.x1, s.y1));
            graph[Key(s.x1, s.y1)].insert(Key(s.x0, s.y0));
        }
    }
    std::set<Point> seen;
    std::vector<Point> stack = {graph.begin()->first};
    while (!stack.empty()) {
        const Point p = stack.back();
        stack.pop_back();
        if (!seen.insert(p).second) continue;
        for (const auto& q : graph[p]) stack.push_back(q);
    }
    EXPECT_EQ(seen.size(), graph.size());
    for (const auto& [p, next] : graph) {
        EXPECT_EQ(next.size(), 2u) << "the figure is a closed line: every point has two neighbours";
    }
}

TEST(ConnectLines, TurningAnyOneTileBreaksTheFigure) {
    for (int i = 0; i < ConnectLinesFigure::kTiles; ++i) {
        for (int turn : {90, 180, 270}) {
            auto rots = ConnectLinesFigure::TargetRotations();
            rots[static_cast<size_t>(i)] = (rots[static_cast<size_t>(i)] + turn) % 360;
            // A straight piece is the same after a half turn; everything else must break.
            const auto art = ConnectLinesFigure::Artwork(i);
            const bool straight = std::abs(art[0].x1 + art[1].x1) < 1e-9 && std::abs(art[0].y1 + art[1].y1) < 1e-9;
            if (straight && turn == 180) {
                EXPECT_TRUE(Joined(rots));
            } else {
                EXPECT_FALSE(Joined(rots)) << "tile " << i << " turned by " << turn;
            }
        }
    }
}

// Reads the drawn line picture of tile i and tells whether the pixel just inside the tile edge
// in board direction (dx, dy) is painted, with the tile at the given rotation.
class DrawnLines : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::filesystem::temp_directory_path() / "inward_connectlines_test";
        std::filesystem::remove_all(dir_);
        AssetSink sink(dir_);
        PuzzleBuilder::Build(LevelNames{}, sink);
    }
    static bool Painted(int tile, double rotation, double dx, double dy) {
        const auto path = dir_ / ("Puzzles/ConnectLines/linea_" + std::to_string(tile) + ".png");
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(path.string().c_str(), &w, &h, &n, 4);
        EXPECT_NE(px, nullptr) << path;
        if (px == nullptr) return false;
        // The picture turns with the tile: look up the board direction turned back.
        const double a = -rotation * 3.14159265358979323846 / 180;
        const double ax = dx * std::cos(a) - dy * std::sin(a), ay = dx * std::sin(a) + dy * std::cos(a);
        const int x = static_cast<int>(w * (0.5 + 0.47 * ax)), y = static_cast<int>(h * (0.5 - 0.47 * ay));
        const bool painted = px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] > 128;
        stbi_image_free(px);
        return painted;
    }
    static inline std::filesystem::path dir_;
};

TEST_F(DrawnLines, DrawnSegmentsMeetAtEverySharedTileEdge) {
    const auto& rots = ConnectLinesFigure::TargetRotations();
    int joins = 0;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const int i = r * 4 + c;
            if (c < 3) {  // shared edge with the tile on the right
                const bool here = Painted(i, rots[static_cast<size_t>(i)], 1, 0);
                const bool there = Painted(i + 1, rots[static_cast<size_t>(i + 1)], -1, 0);
                EXPECT_EQ(here, there) << "tiles " << i << " and " << i + 1;
                joins += here && there;
            }
            if (r < 3) {  // shared edge with the tile below
                const bool here = Painted(i, rots[static_cast<size_t>(i)], 0, -1);
                const bool there = Painted(i + 4, rots[static_cast<size_t>(i + 4)], 0, 1);
                EXPECT_EQ(here, there) << "tiles " << i << " and " << i + 4;
                joins += here && there;
            }
        }
    }
    EXPECT_EQ(joins, 16);
    // On the board's border nothing is drawn.
    for (int c = 0; c < 4; ++c) {
        EXPECT_FALSE(Painted(c, rots[static_cast<size_t>(c)], 0, 1));
        EXPECT_FALSE(Painted(12 + c, rots[static_cast<size_t>(12 + c)], 0, -1));
    }
}

}  // namespace
}  // namespace inward::assetgen
