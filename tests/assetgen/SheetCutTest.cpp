// Sheets whose frames are cut to the part that holds pixels: every pixel of a frame is in its part,
// on the same grid as in the whole frame (so that the mip levels the game samples are the same),
// with transparent pixels around it, and no part over another; the shipped character's sheet shrinks.
#include "SpriteSheet.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace inward::assetgen {
namespace {

constexpr int kW = 64, kH = 96, kAlign = 8;

// Four frames: a block inside, one touching the top-left corner, one filling the frame, an empty one.
SpriteSheet Frames() {
    SpriteSheet sheet(kW, kH, 4);
    const auto block = [](double x, double y, double w, double h) {
        return [=](cairo_t* cr) {
            cairo_set_source_rgba(cr, 0.2, 0.6, 0.9, 0.8);
            cairo_rectangle(cr, x, y, w, h);
            cairo_fill(cr);
        };
    };
    sheet.AddFrame(block(21, 30, 23, 49));
    sheet.AddFrame(block(0, 0, 5, 3));
    sheet.AddFrame(block(0, 0, kW, kH));
    sheet.AddFrame([](cairo_t*) {});
    return sheet;
}

TEST(CutSheet, EachPartHoldsAllOfItsFrameOnTheFramesGridWithTransparentPixelsAround) {
    SpriteSheet whole = Frames();
    SpriteSheet cut = Frames();
    cut.CutFrames(128, kAlign);
    Image wholePicture = whole.Pack();
    Image cutPicture = cut.Pack();
    const auto wholeMeta = whole.Meta("x", 64, 0.5, 1.0);
    const auto meta = cut.Meta("x", 64, 0.5, 1.0);
    EXPECT_EQ(cutPicture.Width(), 128);
    EXPECT_EQ(cutPicture.Height() % kAlign, 0);
    ASSERT_EQ(meta["frames"].size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const auto& f = meta["frames"][i];
        ASSERT_EQ(f.size(), 6u) << "x, y, width, height, and where in the frame";
        const int x = f[0], y = f[1], w = f[2], h = f[3], fromX = f[4], fromY = f[5];
        for (int v : {x, y, w, h, fromX, fromY}) EXPECT_EQ(v % kAlign, 0) << "on the frame's grid";
        EXPECT_GE(fromX, 0);
        EXPECT_GE(fromY, 0);
        EXPECT_LE(fromX + w, kW);
        EXPECT_LE(fromY + h, kH);
        // Every pixel of the frame: inside the part the same, outside it transparent, and near the
        // part's edge (within the grid step) transparent unless the frame's edge is there.
        const int wx = wholeMeta["frames"][i][0], wy = wholeMeta["frames"][i][1];
        for (int fy = 0; fy < kH; ++fy)
            for (int fx = 0; fx < kW; ++fx) {
                const int alpha = wholePicture.AlphaAt(wx + fx, wy + fy);
                const bool inside = fx >= fromX && fx < fromX + w && fy >= fromY && fy < fromY + h;
                if (!inside) {
                    ASSERT_EQ(alpha, 0) << "a pixel left out at " << fx << "," << fy;
                    continue;
                }
                ASSERT_EQ(cutPicture.Pixels()[std::size_t(y + fy - fromY) * std::size_t(cutPicture.Stride()) +
                                               std::size_t(x + fx - fromX)],
                          wholePicture.Pixels()[std::size_t(wy + fy) * std::size_t(wholePicture.Stride()) + std::size_t(wx + fx)])
                    << fx << "," << fy;
                const bool nearEdge = (fx - fromX < kAlign && fromX > 0) || (fromX + w - fx <= kAlign && fromX + w < kW) ||
                                      (fy - fromY < kAlign && fromY > 0) || (fromY + h - fy <= kAlign && fromY + h < kH);
                if (nearEdge) {
                    ASSERT_EQ(alpha, 0) << "no margin at " << fx << "," << fy;
                }
            }
        // No part over another.
        for (std::size_t j = 0; j < i; ++j) {
            const auto& g = meta["frames"][j];
            const bool apart = x + w <= int(g[0]) || int(g[0]) + int(g[2]) <= x || y + h <= int(g[1]) ||
                               int(g[1]) + int(g[3]) <= y;
            EXPECT_TRUE(apart) << "over frame " << j;
        }
    }
    EXPECT_EQ(meta["frames"][2][2], kW) << "a full frame stays whole";
    EXPECT_EQ(meta["frames"][0][2], 48) << "the block's 23 pixels from 21, a margin each side, on the grid";
    EXPECT_EQ(meta["frameWidth"], kW);
    EXPECT_EQ(meta["frameHeight"], kH);
}

TEST(CutSheet, TheShippedCharactersSheetIsCutToUnderTwoThirdsOfItsWholeFrames) {
    const std::filesystem::path dir = INWARD_ASSET_DIR;
    std::ifstream meta(dir / "Personaje" / "Personaja.sprite.json");
    std::ifstream png(dir / "Personaje" / "Personaja.png", std::ios::binary);
    if (!meta || !png) GTEST_SKIP() << "no asset build at " << dir;
    const auto json = nlohmann::json::parse(meta);
    const int frameWidth = json["frameWidth"], frameHeight = json["frameHeight"];
    for (const auto& f : json["frames"]) {
        ASSERT_EQ(f.size(), 6u);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(f[std::size_t(i)].get<int>() % 4, 0) << f.dump() << " on the 4-pixel grid";
    }
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    const auto be = [&](int at) {
        return (std::uint32_t(header[at]) << 24) | (std::uint32_t(header[at + 1]) << 16) | (std::uint32_t(header[at + 2]) << 8) |
               std::uint32_t(header[at + 3]);
    };
    const double cut = double(be(16)) * be(20);
    const double whole = double(json["frames"].size()) * frameWidth * frameHeight;
    EXPECT_LT(cut / whole, 0.65) << be(16) << "x" << be(20) << " for " << json["frames"].size() << " frames";
}

}  // namespace
}  // namespace inward::assetgen
