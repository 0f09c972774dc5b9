// LevelGeometry: the depths at which the character meets an object, from the stage's formulas.
// Depth z is in panel units: panel order k covers [2(k-1), 2k).
#pragma once

namespace inward::levellint {

class LevelGeometry {
public:
    // |y| of the feet box centre below the camera; limits are touched around it.
    static constexpr double kFeetY = 4.6;
    static constexpr double kMinZ = 0.1;

    // The depth at which a floor button, music trigger or sound zone is under the feet.
    static double ButtonZ(int order, double posZ);
    // The depth at which a closed door stops the character.
    static double DoorZ(int order, double posZ);
    // A post's own depth (its pick limit decides where the ball is taken).
    static double PostZ(int order, double posZ);

    struct Range {
        double lo = 0;
        double hi = 0;
    };
    // Depths in which a limit's 2 x 1.5 box meets the feet; sentido shifts the box.
    static Range LimitRange(int order, double posZ, int sentido);

    // A button's drawn sprite: its height in units and its pivot as a fraction from the bottom.
    struct SpriteBox {
        double height = 0;
        double pivotY = 0;
    };
    // The button's hit box: the drawn sprite scaled by (a + 0.4) and the panel, its height times
    // heightMultiplier, its centre moved by hitOffsetY (a world offset, not scaled).
    struct ButtonBox {
        SpriteBox sprite;
        double heightMultiplier = 1;
        double hitOffsetY = 0;
    };
    // Depths in which that box meets the feet while its edge is down; empty (lo > hi) if never.
    static Range ButtonWindow(int order, double posZ, const ButtonBox& box);

    // The farthest depth the movement rules allow with `panels` panels.
    static double MaxWalkZ(int panels) { return 2.0 * (panels - 5); }
    // First order of the panel window built at depth z.
    static int WindowStart(double z);
    // Order of the panel that holds depth z.
    static int OrderAt(double z);
};

}  // namespace inward::levellint
