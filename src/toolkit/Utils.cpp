/*
 * Takes the unsigned angle from acos of the normalised x, then its sign from y: (0,0) to (0,-1)
 * gives -90.
 */
#include "toolkit/Utils.h"

#include <algorithm>
#include <cmath>

namespace Quillfen::Math {

float Utils::AngleBetweenVector2(const glm::vec2& vec1, const glm::vec2& vec2) {
    const glm::vec2 d = vec2 - vec1;
    const float length = glm::length(d);
    if (length < 1e-15f) return 0.0f;
    // Rounding can push the ratio past 1, where acos gives NaN.
    const float angle = std::acos(std::clamp(d.x / length, -1.0f, 1.0f)) * 57.29578f;
    return vec2.y < vec1.y ? -angle : angle;
}

}  // namespace Quillfen::Math
