// Collects textured, tinted quads and draws them in as few calls as it can: up to eight textures
// per call (settable), a new call only when the textures run out, the alpha test changes or the
// caller flushes.
// Also owns the GPU copies of textures (uploaded on first use and again after every change).
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GLShader.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteBatch {
public:
    static constexpr int kTexturesPerCall = 8;

    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    bool ok() const { return shaders_[0] && shaders_[0]->ok() && shaders_[kVariants - 1]->ok(); }
    // Textures one call may hold (1 to 8): fewer means more calls but cheaper fragments on software
    // rasterisers, which fetch from every texture a program can hold.
    void setTexturesPerCall(int n) {
        Flush();
        texturesPerCall_ = n < 1 ? 1 : (n > kTexturesPerCall ? kTexturesPerCall : n);
    }
    int texturesPerCall() const { return texturesPerCall_; }
    void Begin(const glm::mat4& projection);
    // Corners lower-left, lower-right, upper-right, upper-left; uv = (u0, v0, u1, v1) with v0 at the
    // upper edge of the picture. A null texture draws plain colour.
    void Add(const std::shared_ptr<Texture>& texture, const glm::vec3 corners[4], const glm::vec4& uv, const glm::vec4& colour);
    // Fragments with alpha at or below the cutoff are dropped (masks); negative: none.
    void setAlphaTest(float cutoff);
    void Flush();

    int drawCalls() const { return drawCalls_; }
    void resetDrawCalls() { drawCalls_ = 0; }
    // The GL texture of a picture, uploading it when needed.
    unsigned GpuTexture(const std::shared_ptr<Texture>& texture);
    // Frees the GPU copies of pictures nobody holds any more.
    void CollectGarbage();

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 colour;
        float texture;
    };
    struct GpuEntry {
        std::weak_ptr<Texture> texture;
        unsigned handle = 0;
        int width = 0, height = 0;
    };

    static constexpr int kVariants = 4;  // programs for 1, 2, 4 and 8 textures
    std::unique_ptr<GLShader> shaders_[kVariants];
    int texturesPerCall_ = kTexturesPerCall;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t indexCapacity_ = 0;
    std::vector<Vertex> vertices_;
    unsigned bound_[kTexturesPerCall] = {};
    int boundCount_ = 0;
    glm::mat4 projection_{1.0f};
    float alphaTest_ = -1.0f;
    int drawCalls_ = 0;
    unsigned white_ = 0;
    std::unordered_map<const Texture*, GpuEntry> gpu_;
};

}  // namespace engine
