// A triangle mesh in object space (positions, normals, indices) and the shapes puzzle models use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Mesh {
public:
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
    };

    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
    // GPU side, owned by the renderer.
    unsigned gpuHandle = 0;

    // Centred on the origin.
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 24);
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);  // along y
    static std::shared_ptr<Mesh> Box(const glm::vec3& size);
    // A ring in the x-y plane (a socket seen face on): radius to the tube's centre, tube radius.
    static std::shared_ptr<Mesh> Torus(float radius, float tube, int segments = 32);

    // Nearest hit of a ray (object space) with a triangle, as the ray parameter; negative for none.
    float Raycast(const glm::vec3& origin, const glm::vec3& direction) const;
};

}  // namespace engine
