// Collects textured, tinted quads and draws them in as few calls as it can: up to eight textures
// per call (settable), a new call only when the textures run out, the alpha test changes or the
// caller flushes. A quad may carry its mask: a picture whose alpha decides, per fragment, whether
// the quad shows (inside or outside it), so masked sprites batch like any other.
// Also owns the GPU copies of textures (uploaded on first use and again after every change).
// In recording mode nothing reaches GL: the quads only feed a hash of the frame, so that a frame
// like the last one need not be drawn again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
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

    bool ok() const {
        return shaders_[0] && shaders_[0]->ok() && shaders_[kVariants - 1]->ok() && maskedShaders_[0]->ok() &&
               maskedShaders_[kVariants - 1]->ok();
    }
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
    // A quad clipped by a mask picture. maskUv: where each corner falls in the mask texture (same
    // convention as uv); maskRect: the mask sprite's part of that texture (outside it the mask is
    // empty); fragments show where the mask's alpha is above cutoff (inside) or not (outside).
    struct Mask {
        std::shared_ptr<Texture> texture;
        glm::vec2 uv[4];
        glm::vec4 rect{0, 0, 1, 1};
        float cutoff = 0.0f;
        bool outside = false;
    };
    void AddMasked(const std::shared_ptr<Texture>& texture, const glm::vec3 corners[4], const glm::vec4& uv,
                   const glm::vec4& colour, const Mask& mask);
    // Fragments with alpha at or below the cutoff are dropped (masks); negative: none.
    void setAlphaTest(float cutoff);
    void Flush();

    // Recording: quads and state changes only feed hash(); no GL call, no upload.
    void setRecording(bool on) {
        Flush();
        recording_ = on;
    }
    bool recording() const { return recording_; }
    std::uint64_t hash() const { return hash_; }
    void resetHash() {
        hash_ = kHashSeed;
        record_.clear();
    }
    // Mixes bytes into the frame's hash (the renderer adds what the batch does not see).
    void HashBytes(const void* data, std::size_t size);
    // Kept on request: the recorded frame item by item (each quad with its picture's name, each other
    // state as one item), so that a frame drawn again can tell what changed.
    struct RecordedItem {
        std::uint64_t hash = 0;
        std::string picture;  // empty: a state, not a quad
    };
    void setKeepRecord(bool on) { keepRecord_ = on; }
    std::vector<RecordedItem> TakeRecord() { return std::exchange(record_, {}); }

    int drawCalls() const { return drawCalls_; }
    void resetDrawCalls() { drawCalls_ = 0; }
    // The GL texture of a picture, uploading it when needed.
    unsigned GpuTexture(const std::shared_ptr<Texture>& texture);
    // Uploads part of a picture that came with its mip levels, ahead of its first use: about
    // `budget` bytes, taken off the budget. True once the whole picture is on the GPU; a picture
    // whose pixels are not there yet is left for later.
    bool UploadAhead(const std::shared_ptr<Texture>& texture, std::size_t& budget);
    // Frees the GPU copies of pictures nobody holds any more.
    void CollectGarbage();
    // Pictures with a GPU copy this batch owns.
    std::size_t gpuTextures() const { return gpu_.size(); }

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 colour;
        float texture;
        glm::vec2 maskUv;
        glm::vec4 maskRect;
        glm::vec3 maskInfo;  // texture slot (negative: no mask), cutoff, 1 when visible outside
    };
    static constexpr std::uint64_t kHashSeed = 1469598103934665603ull;
    int Slot(unsigned handle) const;
    void Push(const std::shared_ptr<Texture>& texture, const glm::vec3 corners[4], const glm::vec4& uv,
              const glm::vec4& colour, int slot, const Mask* mask, int maskSlot);
    void HashQuad(const std::shared_ptr<Texture>& texture, const glm::vec3 corners[4], const glm::vec4& uv,
                  const glm::vec4& colour);
    struct GpuEntry {
        std::weak_ptr<Texture> texture;
        unsigned handle = 0;
        int width = 0, height = 0;
        // A picture with its own mip levels goes up level by level, rows at a time.
        bool partial = false;
        int level = 0, row = 0;
    };
    // The entry of a picture, made when missing; null for a picture whose GPU side is another's.
    GpuEntry* Entry(const std::shared_ptr<Texture>& texture);
    bool UploadLevels(GpuEntry& entry, Texture& texture, std::size_t& budget);

    static constexpr int kVariants = 4;  // programs for 1, 2, 4 and 8 textures
    std::unique_ptr<GLShader> shaders_[kVariants];
    std::unique_ptr<GLShader> maskedShaders_[kVariants];  // the same with masks
    bool masked_ = false;                                 // the pending quads include a masked one
    bool recording_ = false;
    std::uint64_t hash_ = kHashSeed;
    bool keepRecord_ = false;
    std::vector<RecordedItem> record_;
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
