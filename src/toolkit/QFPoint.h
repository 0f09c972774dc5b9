// A point of two whole coordinates (grid cells of the puzzles).
#pragma once

namespace Quillfen::Math {

class QFPoint {
public:
    QFPoint() = default;
    QFPoint(int x_, int y_) : x(x_), y(y_) {}

    bool operator==(const QFPoint&) const = default;

    int x = 0;
    int y = 0;
};

}  // namespace Quillfen::Math
