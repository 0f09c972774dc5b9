// The depth formulas levellint reasons with: each must agree with the picture the stage draws.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelGeometry.h"

namespace inward::levellint {
namespace {

// |y| on screen of a floor object of panel `order` at posZ p while the character is at depth z.
double FloorY(int order, double posZ, double z) {
    const double a = (2.0 - posZ) * 0.5;
    return (7.0 * a + 3.0) * std::pow(4.0, z / 2.0 + 2.0 - order);
}

TEST(LevelGeometry, ButtonIsUnderTheFeetAtItsGlobalZForEveryDepthInItsPanel) {
    // The button formula is fitted to the feet at |y| about 4.6; a wrong branch shows as a jump here.
    for (const int order : {3, 40, 161}) {
        for (double p = 0.0; p <= 2.0; p += 0.1) {
            const double y = FloorY(order, p, LevelGeometry::ButtonZ(order, p));
            EXPECT_NEAR(y, 4.6, 0.35) << "order " << order << " posZ " << p;
        }
    }
}

TEST(LevelGeometry, KnownDepths) {
    struct Case {
        double value;
        double expected;
    };
    const Case cases[] = {
        {LevelGeometry::ButtonZ(7, 1.0), 9.54},   // b = 0
        {LevelGeometry::ButtonZ(7, 0.0), 8.89},   // 0.65 b
        {LevelGeometry::ButtonZ(7, 1.5), 9.99},   // 0.9 b
        {LevelGeometry::ButtonZ(7, 2.0), 10.54},  // b
        {LevelGeometry::DoorZ(7, 1.0), 11.5},    {LevelGeometry::PostZ(39, 1.0), 73.45},
        {LevelGeometry::MaxWalkZ(170), 330.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.value, c.expected, 1e-9);
    }
}

TEST(LevelGeometry, LimitRangeIsWhereItsBoxMeetsTheFeet) {
    // DELANTE boxes sit 0.5 higher, DETRAS 0.5 lower; the range ends where the box edge passes the feet.
    struct Case {
        int sentido;
        double shift;
    };
    for (const Case c : {Case{0, 0.5}, Case{1, -0.5}, Case{-1, 0.0}}) {
        const auto r = LevelGeometry::LimitRange(20, 0.8, c.sentido);
        // the box's lower edge reaches the top of the feet, then its upper edge leaves their bottom
        EXPECT_NEAR(FloorY(20, 0.8, r.lo) - c.shift + 0.75, LevelGeometry::kFeetY - 0.01, 1e-9);
        EXPECT_NEAR(FloorY(20, 0.8, r.hi) - c.shift - 0.75, LevelGeometry::kFeetY + 0.01, 1e-9);
        EXPECT_LT(r.lo, r.hi);
    }
    // At one place a DETRAS box is met first and a DELANTE box last: their boxes hang lower and higher.
    EXPECT_LT(LevelGeometry::LimitRange(20, 0.8, 1).lo, LevelGeometry::LimitRange(20, 0.8, -1).lo);
    EXPECT_LT(LevelGeometry::LimitRange(20, 0.8, -1).lo, LevelGeometry::LimitRange(20, 0.8, 0).lo);
}

TEST(LevelGeometry, ButtonWindowIsWhereTheDrawnBoxMeetsTheFeet) {
    // A floor tile 1 unit tall on its pivot at the bottom: drawn from |y| = r up to r - (a + 0.4).
    struct Case {
        int order;
        double posZ;
        double multiplier;
        double offset;
    };
    const Case cases[] = {{14, 1.5, 1.0, 0.0}, {85, 0.4, 3.2, 0.0}, {30, 0.3, 2.5, 0.3}, {161, 1.0, 1.0, -0.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "order " << c.order << " posZ " << c.posZ);
        LevelGeometry::ButtonBox box;
        box.sprite = {1.0, 0.0};
        box.heightMultiplier = c.multiplier;
        box.hitOffsetY = c.offset;
        const auto w = LevelGeometry::ButtonWindow(c.order, c.posZ, box);
        ASSERT_LT(w.lo, w.hi);
        const double a = (2.0 - c.posZ) * 0.5;
        const double centre = 7.0 * a + 3.0 - 0.5 * (a + 0.4);
        const double half = 0.5 * (a + 0.4) * c.multiplier;
        auto scale = [&](double z) { return FloorY(c.order, c.posZ, z) / (7.0 * a + 3.0); };
        // First contact: the box's near edge reaches the top of the feet; last: its far edge leaves their bottom.
        EXPECT_NEAR(-(centre + half) * scale(w.lo) + c.offset, -(LevelGeometry::kFeetY - 0.01), 1e-9);
        EXPECT_NEAR(-(centre - half) * scale(w.hi) + c.offset, -(LevelGeometry::kFeetY + 0.01), 1e-9);
    }
    // The tile on panel 14 as the game measured it: from 23.95 to 24.17.
    LevelGeometry::ButtonBox tile;
    tile.sprite = {1.0, 0.0};
    const auto w = LevelGeometry::ButtonWindow(14, 1.5, tile);
    EXPECT_NEAR(w.lo, 23.95, 0.005);
    EXPECT_NEAR(w.hi, 24.17, 0.005);
    // A taller box reacts longer on both sides; a sprite hung on its middle reaches the feet earlier.
    tile.heightMultiplier = 3.0;
    const auto taller = LevelGeometry::ButtonWindow(14, 1.5, tile);
    EXPECT_LT(taller.lo, w.lo);
    EXPECT_GT(taller.hi, w.hi);
    LevelGeometry::ButtonBox centred;
    centred.sprite = {1.0, 0.5};
    EXPECT_LT(LevelGeometry::ButtonWindow(14, 1.5, centred).lo, w.lo);
    // No sprite: never touched.
    const auto none = LevelGeometry::ButtonWindow(14, 1.5, LevelGeometry::ButtonBox{});
    EXPECT_GT(none.lo, none.hi);
}

TEST(LevelGeometry, WindowStartFollowsTheStage) {
    EXPECT_EQ(LevelGeometry::WindowStart(0.2), 1);
    EXPECT_EQ(LevelGeometry::WindowStart(3.0), 1);
    EXPECT_EQ(LevelGeometry::WindowStart(7.3), 3);
    EXPECT_EQ(LevelGeometry::OrderAt(3.99), 2);
    EXPECT_EQ(LevelGeometry::OrderAt(4.01), 3);
}

}  // namespace
}  // namespace inward::levellint
