// An axis-aligned box given by its centre and full size, as the feet box and the objects' hit boxes
// are compared. Touching faces count as overlapping.
#pragma once

#include <glm/glm.hpp>

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};

    glm::vec3 min() const { return center - size * 0.5f; }
    glm::vec3 max() const { return center + size * 0.5f; }
    glm::vec3 extents() const { return size * 0.5f; }
    // Closed intervals on all three axes.
    bool Intersects(const Bounds& other) const {
        const glm::vec3 a0 = min(), a1 = max(), b0 = other.min(), b1 = other.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
};
