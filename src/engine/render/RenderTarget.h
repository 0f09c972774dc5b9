// An off-screen picture a camera can draw into, and read back into memory (the title's capture).
// Its GL objects are made by the renderer on first use and freed with the target.
#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class RenderTarget {
public:
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // The picture as a texture sprites can show; its GPU side is the target's colour buffer.
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    // Needs a current GL context; false (and a log line) when the framebuffer cannot be made.
    bool Ensure();
    void Bind() const;
    // Frees the GL objects now, while their context is still current (before it goes away).
    void ReleaseGpu();
    // Copies the pixels into memory, rows from the top; an empty texture without a context.
    std::shared_ptr<Texture> ReadPixels() const;

private:
    int width_;
    int height_;
    std::shared_ptr<Texture> texture_;
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    unsigned depthStencil_ = 0;
};

}  // namespace engine
