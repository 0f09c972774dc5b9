// Collects textured, tinted quads and draws them in as few calls as it can: up to eight textures
// per call (settable), a new call only when the textures run out, the alpha test changes or the
// caller flushes. A quad may carry its mask: a picture whose alpha decides, per fragment, whether
// the quad shows (inside or outside it), so masked sprites batch like any other.
// Also owns the GPU copies of textures (uploaded on first use and again after every change).
// In recording mode nothing reaches GL: the quads only feed a hash of the frame, so that a frame
// like the last one need not be drawn again.
#pragma once

#include <chrono>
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
    // viewport: the size in pixels of what is drawn into, so that the batch knows how large each
    // picture shows (none: it does not measure).
    void Begin(const glm::mat4& projection, glm::ivec2 viewport = {0, 0});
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

    // Recording: quads and state changes only feed hash(); no GL call, no upload. The pictures the
    // recorded quads need and whose GPU copy is missing or old are noted for UploadPending.
    void setRecording(bool on) {
        Flush();
        recording_ = on;
    }
    bool recording() const { return recording_; }
    // Uploads the pictures the recorded frame needs before the frame's drawing starts: an upload in
    // the middle of a frame (mipmaps made by GL, above all) makes the driver finish what was drawn
    // so far first.
    void UploadPending();
    std::uint64_t hash() const { return hash_; }
    void resetHash() {
        hash_ = kHashSeed;
        record_.clear();
        pending_.clear();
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
    // The GL texture of a picture, uploading it when needed. drawnLevel: the mip level a quad of it
    // shows now (-1: not known), where a picture its source can make again starts its first copy.
    unsigned GpuTexture(const std::shared_ptr<Texture>& texture, int drawnLevel = -1);
    // Uploads part of a picture that came with its mip levels, ahead of its first use: about
    // `budget` bytes, taken off the budget. True once the whole picture is on the GPU; a picture
    // whose pixels are not there yet is left for later.
    bool UploadAhead(const std::shared_ptr<Texture>& texture, std::size_t& budget);
    // Frees the GPU copies of pictures nobody holds any more.
    void CollectGarbage();
    // Pictures with a GPU copy this batch owns.
    std::size_t gpuTextures() const { return gpu_.size(); }
    // Bytes of those copies (mip levels included), and the most they came to at once.
    std::size_t gpuBytes() const { return gpuBytes_; }
    std::size_t peakGpuBytes() const { return peakGpuBytes_; }
    // Storage of levels a copy let go (a panel dropped, a copy replaced or cut down), kept for a next
    // copy of the same size and levels: new storage costs the driver an allocation it clears (on a
    // software rasteriser some 20 ms for a whole panel, in one call), storage taken again nothing.
    // At most kSpareBytes, each kept kSpareFrames frames (EndFrame calls) at most.
    static constexpr std::size_t kSpareBytes = std::size_t{32} << 20;
    static constexpr int kSpareFrames = 600;
    std::size_t spareBytes() const { return spareBytes_; }
    // Off: GL makes every mip level of a plain picture (glGenerateMipmap), as before the batch made
    // the levels that halve exactly itself (benchmarks compare the two).
    void setMipLevelsMadeHere(bool on) { mipsHere_ = on; }
    // 0: no storage kept (each copy gets new storage).
    void setSpareBytes(std::size_t bytes) { spareLimit_ = bytes; }

    // A picture whose source can make it again (the stage's panels) goes up from the mip level that
    // matches the largest size it was drawn at in the last frame, one level finer for growth; it is
    // made again off the main thread when it is drawn larger, and its GPU copy cut down (from the
    // GPU's own levels) when it is drawn much smaller. A copy of kSmallCopyBytes a level or less is
    // never cut finer than that: a picture growing from a speck needs no decode until it nears that
    // size. Called once a frame after drawing.
    static constexpr std::size_t kSmallCopyBytes = std::size_t{1} << 20;
    // 0: every copy is cut to the levels it shows.
    void setSmallCopyBytes(std::size_t bytes) { smallCopyBytes_ = bytes; }
    // Off: a cut-down reads the levels back and uploads them again (what a driver without
    // glCopyImageSubData gets); on where the driver has it.
    void setCopyOnGpu(bool on) { copyImage_ = on && copyImageAvailable_; }
    void EndFrame();
    // The level of a picture's full size its GPU copy starts at (0: the full size); -1: none.
    int gpuBaseLevel(const Texture& texture) const;

    // What the batch did to the GPU copies since the last TakeWork (the frame-time report's figures).
    struct Work {
        std::size_t aheadBytes = 0;  // uploaded ahead of use (UploadAhead)
        double aheadMs = 0;
        std::size_t drawBytes = 0;  // uploaded because a quad wanted the picture now
        double drawMs = 0;
        int cutDowns = 0;  // copies cut to fewer levels
        double cutDownMs = 0;
        int regrowths = 0;  // finer copies asked for
    };
    Work TakeWork() { return std::exchange(work_, {}); }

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
    static constexpr int kNotDrawn = 1 << 20;
    struct GpuEntry {
        std::weak_ptr<Texture> texture;
        unsigned handle = 0;
        int width = 0, height = 0;
        bool filled = false;  // handle holds the picture
        // A picture with its own mip levels goes up level by level, rows at a time, into target
        // (handle itself the first time, a new texture when the base level changes).
        bool partial = false;
        bool levels = false;    // handle holds levels base.. of the picture's own mip levels
        bool rebasing = false;  // a finer copy is wanted: pixels asked for, then uploaded into target
        unsigned target = 0;
        int base = 0, targetBase = 0, lastLevel = 0, targetLast = 0;
        int level = 0, row = 0;
        int drawnLevel = kNotDrawn;  // the finest level a quad needed this frame
        std::size_t bytes = 0;
    };
    // The entry of a picture, made when missing; null for a picture whose GPU side is another's.
    GpuEntry* Entry(const std::shared_ptr<Texture>& texture);
    bool UploadLevels(GpuEntry& entry, Texture& texture, std::size_t& budget);
    // Storage for levels first.. of a picture of this size (GPU level 0 = picture level first): a
    // spare one of that shape when there is one.
    unsigned NewLevelsTexture(int width, int height, int first, int last);
    // Sends the mip levels of a plain picture bound now (fresh: their storage is new).
    void MakeMipLevels(const Texture& texture, bool fresh);
    // Keeps such storage as a spare (the oldest go past kSpareBytes), or frees it.
    void LetGoLevels(unsigned id, int width, int height, int first, int last);
    struct Spare {
        unsigned id = 0;
        int width = 0, height = 0, first = 0, last = 0;
        std::size_t bytes = 0;
        int age = 0;  // EndFrame calls since it was let go
    };
    std::vector<Spare> spares_;  // oldest first
    std::size_t spareBytes_ = 0;
    std::size_t spareLimit_ = kSpareBytes;
    bool mipsHere_ = true;
    // Replaces the entry's copy by one from level base on, made from the GPU copy's own levels.
    void CutDown(GpuEntry& entry, Texture& texture, int base);
    // The mip level a quad of a picture its source can make again shows (texels per screen pixel,
    // as GL picks it); -1 when not measured.
    int DrawnLevel(const std::shared_ptr<Texture>& texture, const glm::vec3 corners[4], const glm::vec4& uv) const;
    void NoteDrawnSize(const std::shared_ptr<Texture>& texture, int level);
    void SetBytes(GpuEntry& entry, std::size_t bytes);
    void DeleteEntry(GpuEntry& entry);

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
    glm::ivec2 viewport_{0, 0};
    std::size_t gpuBytes_ = 0, peakGpuBytes_ = 0;
    std::size_t smallCopyBytes_ = kSmallCopyBytes;
    bool textureStorage_ = false;  // glTexStorage2D: exactly the levels asked for, nothing guessed
    bool copyImage_ = false;       // glCopyImageSubData: a cut-down copies on the GPU's side
    bool copyImageAvailable_ = false;
    float alphaTest_ = -1.0f;
    int drawCalls_ = 0;
    unsigned white_ = 0;
    std::unordered_map<const Texture*, GpuEntry> gpu_;
    // Pictures a recorded frame needs that are not on the GPU as they are: with the level drawn.
    std::vector<std::pair<std::shared_ptr<Texture>, int>> pending_;
    Work work_;
    std::size_t uploaded_ = 0;  // bytes sent by glTexSubImage2D / glTexImage2D, ever
    // Adds the time and bytes of one upload to a pair of the work's figures when it sent any (and
    // logs, at debug level, an upload slower than kSlowUploadMs).
    static constexpr double kSlowUploadMs = 2.0;
    struct UploadScope {
        SpriteBatch& batch;
        const Texture& texture;
        const char* what;
        double& ms;
        std::size_t& bytes;
        std::size_t before;
        std::chrono::steady_clock::time_point start;
        UploadScope(SpriteBatch& b, const Texture& t, const char* w, double& m, std::size_t& n)
            : batch(b), texture(t), what(w), ms(m), bytes(n), before(b.uploaded_), start(std::chrono::steady_clock::now()) {}
        ~UploadScope();
    };
};

}  // namespace engine
