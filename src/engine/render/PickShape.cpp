/*
 * Fits a pick shape to a sprite and finds where a ray in local space enters a box, sphere or mesh.
 * Results are ray parameters in lengths of d, with a negative number for a miss.
 */
#include "engine/render/PickShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void PickShape::FitSprite(const SpriteRenderer& renderer) {
    kind = Kind::Box;
    if (!renderer.sprite()) return;
    const glm::vec2 s = renderer.sprite()->frameWorldSize();
    // From the pivot, which is the local origin, to the middle of the picture: a 2x1 sprite with
    // pivot (0, 0) gets (1, 0.5), and x turns to -1 when flipped.
    const glm::vec2 offset = (glm::vec2(0.5f) - renderer.sprite()->wholePivot()) * s;
    center = glm::vec3(renderer.flipX() ? -offset.x : offset.x, offset.y, 0.0f);
    size = glm::vec3(s, 0.0f);
}

float PickShape::Intersect(const glm::vec3& o, const glm::vec3& d) const {
    switch (kind) {
    case Kind::Box: {
        const glm::vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
        // The ray's stretch inside the box, narrowed axis by axis. Starting at 0 rules out boxes
        // behind the origin and makes a start inside return 0.
        float t0 = 0.0f, t1 = std::numeric_limits<float>::max();
        for (int a = 0; a < 3; ++a) {
            // Parallel to this pair of sides: dividing would fail, and the ray is between them
            // everywhere or nowhere.
            if (std::fabs(d[a]) < 1e-12f) {
                if (o[a] < lo[a] || o[a] > hi[a]) return -1.0f;
                continue;
            }
            float ta = (lo[a] - o[a]) / d[a], tb = (hi[a] - o[a]) / d[a];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (t0 > t1) return -1.0f;
        }
        return t0;
    }
    case Kind::Sphere: {
        const glm::vec3 m = o - center;
        const float a = glm::dot(d, d), b = glm::dot(m, d), c = glm::dot(m, m) - radius * radius;
        const float disc = b * b - a * c;
        // The second test keeps a zero direction from dividing by zero.
        if (disc < 0.0f || a <= 0.0f) return -1.0f;
        const float root = std::sqrt(disc);
        float t = (-b - root) / a;
        if (t < 0.0f) t = c <= 0.0f ? 0.0f : -1.0f;  // starting inside counts as a hit at once
        return t;
    }
    case Kind::Mesh: {
        const auto* renderer = gameObject().GetComponent<MeshRenderer>();
        return renderer && renderer->mesh() ? renderer->mesh()->Raycast(o, d) : -1.0f;
    }
    }
    return -1.0f;
}

}  // namespace engine
