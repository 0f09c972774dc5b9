#include "LevelGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace inward::levellint {

double LevelGeometry::ButtonZ(int order, double posZ) {
    const double b = posZ - 1.0;
    double f = 0.0;
    if (b < 0) {
        f = 0.65 * b;
    } else if (b == 0) {
        f = 0.0;
    } else if (b <= 0.7) {
        f = 0.9 * b;
    } else if (b <= 7) {
        f = b;
    } else {
        f = 1.1 * b;
    }
    return 2.0 * (order - 1) - 2.46 + f;
}

double LevelGeometry::DoorZ(int order, double posZ) {
    return posZ + 2.0 * (order - 1) - 1.5;
}

double LevelGeometry::PostZ(int order, double posZ) {
    return posZ + 2.0 * (order - 1) - 3.55;
}

LevelGeometry::Range LevelGeometry::LimitRange(int order, double posZ, int sentido) {
    // A floor object of panel k at distance r from the centre sits at |y| = r * 2^(z + 4 - 2k).
    const double a = (2.0 - posZ) * 0.5;
    const double r = 7.0 * a + 3.0;
    const double shift = sentido == 0 ? 0.5 : (sentido == 1 ? -0.5 : 0.0);
    const double lowY = kFeetY - 0.01 + shift - 0.75;
    const double highY = kFeetY + 0.01 + shift + 0.75;
    return {2.0 * order - 4.0 + std::log2(lowY / r), 2.0 * order - 4.0 + std::log2(highY / r)};
}

LevelGeometry::Range LevelGeometry::ButtonWindow(int order, double posZ, const ButtonBox& box) {
    // In panel units the box spans |y| from far (its top, nearer the centre) to near (its bottom);
    // the panel's scale 2^(z + 4 - 2k) carries both past the feet.
    const double a = (2.0 - posZ) * 0.5;
    const double r = 7.0 * a + 3.0;
    const double drawn = (a + 0.4) * box.sprite.height;
    const double centre = r - drawn * (0.5 - box.sprite.pivotY);
    const double half = 0.5 * drawn * box.heightMultiplier;
    const double nearEdge = centre + half;
    const double farEdge = centre - half;
    const double feetTop = kFeetY - 0.01 + box.hitOffsetY;
    const double feetBottom = kFeetY + 0.01 + box.hitOffsetY;
    Range range{1.0, 0.0};
    if (half <= 0 || nearEdge <= 0 || feetTop <= 0) return range;
    range.lo = 2.0 * order - 4.0 + std::log2(feetTop / nearEdge);
    // A box reaching past the centre never leaves the feet again as the panel grows.
    range.hi = farEdge > 0 && feetBottom > 0 ? 2.0 * order - 4.0 + std::log2(feetBottom / farEdge)
                                             : std::numeric_limits<double>::infinity();
    return range;
}

int LevelGeometry::WindowStart(double z) {
    return std::max(1, static_cast<int>(std::floor(z * 0.5)));
}

int LevelGeometry::OrderAt(double z) {
    return static_cast<int>(std::floor(z / 2.0)) + 1;
}

}  // namespace inward::levellint
