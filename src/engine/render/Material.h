// What a renderer draws with: a colour (multiplied into the picture) and an optional texture.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {

class Texture;

struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    std::shared_ptr<Texture> texture;
    bool lit = false;  // simple lighting for 3D meshes
};

}  // namespace engine
