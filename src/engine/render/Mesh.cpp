/*
 * Builds sphere, cylinder, box and ring meshes in code and tests rays against a mesh's triangles.
 * Each builder fills a fresh Mesh: first a run of vertices with unit normals, then indices in
 * threes that point into that run, so the index arithmetic depends on the order in which the
 * vertices were pushed. Raycast reads the same two arrays straight from memory and needs nothing
 * from the GPU side. Round shapes repeat their first column of vertices at the end, so that the
 * index loops need no wrap-around.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

// A grid of rings from the +y pole to the -y pole. With 24 segments there are 12 rings, so 13 x 25
// = 325 vertices and 12 x 24 x 6 = 1728 indices.
std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "sphere";
    const int rings = std::max(3, segments / 2);
    segments = std::max(3, segments);
    for (int r = 0; r <= rings; ++r) {
        const float phi = glm::pi<float>() * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            const float theta = glm::two_pi<float>() * float(s) / float(segments);
            // The unit direction from the centre serves as the normal, and scaled by the radius as
            // the position.
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            mesh->vertices.push_back({n * radius, n});
        }
    }
    // Vertices per ring, one more than segments because of the repeated column; b is therefore the
    // vertex one ring below a.
    const auto row = std::uint32_t(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = std::uint32_t(r) * row + std::uint32_t(s), b = a + row;
            // Two triangles per grid cell. In the first and last ring one of the two has two
            // corners on the pole, so it has practically no area.
            mesh->indices.insert(mesh->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "cylinder";
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    // Side.
    for (int s = 0; s <= segments; ++s) {
        // Both ends of the side share a normal without a y part, so that the light runs smoothly
        // round it.
        const float theta = glm::two_pi<float>() * float(s) / float(segments);
        const glm::vec3 n(std::cos(theta), 0.0f, std::sin(theta));
        mesh->vertices.push_back({n * radius + glm::vec3(0, -h, 0), n});
        mesh->vertices.push_back({n * radius + glm::vec3(0, h, 0), n});
    }
    for (int s = 0; s < segments; ++s) {
        // Vertices come in pairs, bottom then top: step s has its bottom at 2s and its top at 2s +
        // 1, and the next step starts at 2s + 2.
        const auto a = std::uint32_t(2 * s);
        mesh->indices.insert(mesh->indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    // Caps.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap ? h : -h;
        const glm::vec3 n(0, cap ? 1.0f : -1.0f, 0);
        // The caps get vertices of their own, since a rim point needs the flat normal of the cap
        // as well as the round one of the side.
        const auto centre = std::uint32_t(mesh->vertices.size());
        mesh->vertices.push_back({glm::vec3(0, y, 0), n});
        for (int s = 0; s <= segments; ++s) {
            const float theta = glm::two_pi<float>() * float(s) / float(segments);
            mesh->vertices.push_back({glm::vec3(std::cos(theta) * radius, y, std::sin(theta) * radius), n});
        }
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = centre + 1 + std::uint32_t(s);
            // The top goes round the rim the opposite way to the bottom, so that both caps wind
            // counter-clockwise seen from outside.
            if (cap) mesh->indices.insert(mesh->indices.end(), {centre, a + 1, a});
            else mesh->indices.insert(mesh->indices.end(), {centre, a, a + 1});
        }
    }
    return mesh;
}

// Four corners per face, 24 in all, because a corner shared by three faces would need three
// normals.
std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "box";
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes spanning the face.
        const glm::vec3 u = std::fabs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // u is an axis never parallel to n, so the cross product is a unit axis too. For n = +x, u
        // is +y and v is +z; u x v gives n again, which makes the corner order below wind
        // outwards.
        const glm::vec3 v = glm::cross(n, u);
        const auto base = std::uint32_t(mesh->vertices.size());
        for (int i = 0; i < 4; ++i) {
            // Corners 0 to 3 go round the face: (-,-), (+,-), (+,+), (-,+) in u and v. The two
            // triangles share the diagonal from 0 to 2.
            const float su = (i == 1 || i == 2) ? 1.0f : -1.0f;
            const float sv = (i >= 2) ? 1.0f : -1.0f;
            // h scales per axis, after the corner of the 2x2x2 cube is found, so the normal stays
            // a unit axis whatever the size.
            mesh->vertices.push_back({(n + u * su + v * sv) * h, n});
        }
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Torus(float radius, float tube, int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "ring";
    segments = std::max(3, segments);
    const int sides = 12;
    for (int s = 0; s <= segments; ++s) {
        const float a = glm::two_pi<float>() * float(s) / float(segments);
        const glm::vec3 centre(std::cos(a) * radius, std::sin(a) * radius, 0.0f);
        const glm::vec3 out(std::cos(a), std::sin(a), 0.0f);
        for (int k = 0; k <= sides; ++k) {
            const float b = glm::two_pi<float>() * float(k) / float(sides);
            // The tube's circle lies in the plane of the outward direction and z, which makes n
            // both the offset from the tube's centre and the normal.
            const glm::vec3 n = out * std::cos(b) + glm::vec3(0, 0, 1) * std::sin(b);
            mesh->vertices.push_back({centre + n * tube, n});
        }
    }
    const auto row = std::uint32_t(sides + 1);
    for (int s = 0; s < segments; ++s)
        for (int k = 0; k < sides; ++k) {
            const std::uint32_t a = std::uint32_t(s) * row + std::uint32_t(k), b = a + row;
            mesh->indices.insert(mesh->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return mesh;
}

// Solves origin + t * direction = a + u * e1 + v * e2 for each triangle (Möller-Trumbore). t
// counts in lengths of direction, which need not be a unit vector.
float Mesh::Raycast(const glm::vec3& origin, const glm::vec3& direction) const {
    float best = -1.0f;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        // An index past the vertices ends the search, but a hit found before it still counts.
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size()) break;
        const glm::vec3& a = vertices[indices[i]].position;
        const glm::vec3 e1 = vertices[indices[i + 1]].position - a;
        const glm::vec3 e2 = vertices[indices[i + 2]].position - a;
        const glm::vec3 p = glm::cross(direction, e2);
        const float det = glm::dot(e1, p);
        // Near zero the ray runs along the triangle's plane or the triangle has no area. The sign
        // is ignored, so triangles are hit from both sides.
        if (std::fabs(det) < 1e-9f) continue;
        const glm::vec3 s = origin - a;
        const float u = glm::dot(s, p) / det;
        if (u < 0.0f || u > 1.0f) continue;
        const glm::vec3 q = glm::cross(s, e1);
        const float v = glm::dot(direction, q) / det;
        if (v < 0.0f || u + v > 1.0f) continue;
        const float t = glm::dot(e2, q) / det;
        // Hits behind the origin have a negative t and are dropped, which leaves -1 free to mean
        // none.
        if (t >= 0.0f && (best < 0.0f || t < best)) best = t;
    }
    return best;
}

}  // namespace engine
