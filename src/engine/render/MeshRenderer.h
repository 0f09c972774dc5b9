// Draws a mesh at its object's transform with its material (colour, simple lighting), depth-tested.
#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    explicit MeshRenderer(GameObject& owner) : Renderer(owner) { material().lit = true; }

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
