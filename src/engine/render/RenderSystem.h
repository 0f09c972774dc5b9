// Draws the scene graph with GL: every enabled camera in depth order (meshes depth-tested first,
// then sprites sorted by sorting layer, order and depth, batched, clipped by sprite masks through the
// stencil buffer), then the overlays (UI). Made only where a GL 3.3 context is current: the window
// host, or an off-screen context in tests and headless screenshots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/render/GLShader.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteBatch.h"

namespace engine {

class Camera;
class GameObject;
class Mesh;
class SpriteRenderer;

class RenderSystem : public EngineSystem {
public:
    struct Stats {
        int drawCalls = 0;
        int sprites = 0;
        int meshes = 0;
        int cameras = 0;
    };

    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    bool ok() const { return batch_ && batch_->ok() && meshShader_ && meshShader_->ok(); }
    // Frees every GL object this renderer made (and those of the targets it drew into) while the
    // context is still current; the renderer draws nothing afterwards.
    void Shutdown();
    // Size of the default framebuffer in pixels (the window's drawable size).
    void setScreenSize(int width, int height);
    glm::ivec2 screenSize() const { return screen_; }
    // Draws into this picture instead of the default framebuffer (off-screen runs).
    void setScreenTarget(std::shared_ptr<RenderTarget> target);
    const std::shared_ptr<RenderTarget>& screenTarget() const { return screenTarget_; }
    // Off: the frame runs without drawing (benchmarks compare the two).
    void setDrawingEnabled(bool on) { drawing_ = on; }
    // See SpriteBatch::kSmallCopyBytes.
    void setSmallCopyBytes(std::size_t bytes) {
        if (batch_) batch_->setSmallCopyBytes(bytes);
    }
    // See SpriteBatch::setCopyOnGpu.
    void setCopyOnGpu(bool on) {
        if (batch_) batch_->setCopyOnGpu(on);
    }
    // Textures one sprite batch may hold; see SpriteBatch::setTexturesPerCall.
    void setTexturesPerCall(int n) {
        if (batch_) batch_->setTexturesPerCall(n);
    }

    // Bytes of the pictures asked for ahead that go up to the GPU in one frame (a panel in some twenty
    // frames, well before it is drawn); more in a frame that draws one not yet up.
    static constexpr std::size_t kUploadAheadBytes = 1u << 20;

    void OnRender() override;
    void DrawFrame();
    // Uploads part of the pictures the streamer keeps ahead, about `budget` bytes.
    void UploadAhead(std::size_t budget);
    // Only on change: OnRender draws a frame only when what it would draw differs from the last
    // drawn one (or a redraw was asked for). drewLastFrame says whether the last OnRender drew.
    void setDrawOnlyOnChange(bool on) { onlyOnChange_ = on; }
    void RequestRedraw() { redraw_ = true; }
    bool drewLastFrame() const { return drewLastFrame_; }
    // On: every frame drawn again because something changed logs what changed (a debugging aid for
    // a screen that should be still).
    void setExplainRedraws(bool on) { explainRedraws_ = on; }
    // What differs between two recorded frames, item by item ("" when nothing does).
    static std::string WhatChanged(const std::vector<SpriteBatch::RecordedItem>& before,
                                   const std::vector<SpriteBatch::RecordedItem>& after);
    // A hash of everything the next DrawFrame would draw (cameras, sprites, masks, meshes, overlays,
    // texture revisions, screen size), worked out without drawing.
    std::uint64_t FrameSignature();
    // The last drawn screen, rows from the top.
    std::shared_ptr<Texture> ReadScreen();
    const Stats& stats() const { return stats_; }
    // What the frames since the last call cost the renderer: the batch's uploads and cut-downs, the
    // time to tell whether the frame changed and the time to draw it (its uploads included).
    struct Work {
        SpriteBatch::Work batch;
        double signatureMs = 0, drawMs = 0;
    };
    Work TakeWork();
    // Pictures with a GPU copy the renderer owns (a dropped one goes by the next frame).
    std::size_t gpuTextures() const { return batch_ ? batch_->gpuTextures() : 0; }
    // Bytes of those pictures on the GPU (mip levels included).
    std::size_t gpuBytes() const { return batch_ ? batch_->gpuBytes() : 0; }
    std::size_t peakGpuBytes() const { return batch_ ? batch_->peakGpuBytes() : 0; }
    // Storage kept for the next picture of its size (see SpriteBatch::kSpareBytes).
    std::size_t spareBytes() const { return batch_ ? batch_->spareBytes() : 0; }
    // The level of a picture's full size its GPU copy starts at; -1: none (see SpriteBatch::EndFrame).
    int gpuBaseLevel(const Texture& texture) const { return batch_ ? batch_->gpuBaseLevel(texture) : -1; }

    // Draws one camera into a new picture of this size now and reads it back (the title's capture).
    std::shared_ptr<Texture> Capture(Camera& camera, int width, int height);
    // The same through the engine's renderer; a black picture where there is none (headless).
    static std::shared_ptr<Texture> CaptureCamera(Engine& engine, Camera& camera, int width, int height);

    // Projection and view of a camera for a viewport of this aspect (width / height).
    static glm::mat4 ViewProjection(const Camera& camera, float aspect);

private:
    struct SpriteItem;
    void DrawCamera(Camera& camera);
    void DrawMeshes(const std::vector<class MeshRenderer*>& meshes, const glm::mat4& viewProjection);
    void DrawSprites(std::vector<SpriteItem>& items);
    void WriteMasks(const GameObject* group);
    // A group clipped by exactly one mask picture: the shader clips its sprites, no stencil pass.
    struct ShaderMask {
        bool usable = false;
        const class SpriteMask* mask = nullptr;
        glm::vec3 origin{0.0f};
        glm::mat3 toMask{1.0f};  // world offset from origin -> (mask x, mask y, along the view)
    };
    // The one mask that clips a group; null when the group needs the stencil (several masks).
    const ShaderMask* ShaderMaskOf(const GameObject* group);
    std::unordered_map<const GameObject*, ShaderMask> shaderMasks_;
    unsigned GpuMesh(const std::shared_ptr<Mesh>& mesh, int& indexCount);

    std::unique_ptr<SpriteBatch> batch_;
    std::unique_ptr<GLShader> meshShader_;
    struct GpuMeshEntry {
        std::weak_ptr<Mesh> mesh;
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    std::vector<std::pair<const Mesh*, GpuMeshEntry>> meshes_;
    glm::ivec2 screen_{1920, 1080};
    std::shared_ptr<RenderTarget> screenTarget_;
    std::vector<std::weak_ptr<RenderTarget>> targets_;
    glm::mat4 viewProjection_{1.0f};
    glm::ivec2 viewport_{0, 0};  // pixels of what the camera draws into
    bool drawing_ = true;
    bool recording_ = false;  // FrameSignature's pass: no GL
    bool onlyOnChange_ = false;
    bool redraw_ = true;
    bool drewLastFrame_ = false;
    std::uint64_t lastSignature_ = 0;
    bool explainRedraws_ = false;
    std::vector<SpriteBatch::RecordedItem> lastRecord_;
    glm::vec3 viewDirection_{0.0f, 0.0f, 1.0f};
    Stats stats_;
    Work work_;
};

}  // namespace engine
