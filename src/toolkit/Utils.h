// Small geometric helpers.
#pragma once

#include <glm/glm.hpp>

namespace Quillfen::Math {

class Utils {
public:
    // Signed angle in degrees of the direction vec1 -> vec2 from the positive x axis (0 for equal points).
    static float AngleBetweenVector2(const glm::vec2& vec1, const glm::vec2& vec2);
};

}  // namespace Quillfen::Math
