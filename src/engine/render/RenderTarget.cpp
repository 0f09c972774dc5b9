/*
 * Keeps an off-screen picture: a GL colour texture and a depth-stencil buffer behind one
 * framebuffer, plus a Texture object that carries the result to sprites. GL objects are made only
 * in Ensure, which needs a current context and must come before Bind, since framebuffer 0 is the
 * default one. The Texture merely borrows the colour texture's name; ReleaseGpu deletes it.
 */
#include "engine/render/RenderTarget.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

namespace engine {

// A size below 1 becomes 1, so 0x-5 gives a 1x1 picture.
RenderTarget::RenderTarget(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), texture_(std::make_shared<Texture>(width_, height_)) {
    texture_->setName("render target");
}

RenderTarget::~RenderTarget() { ReleaseGpu(); }

void RenderTarget::ReleaseGpu() {
    // Others may still share this Texture, and its handle would otherwise name a deleted GL
    // texture.
    if (texture_) texture_->gpuHandle = 0;
    // Nothing was made without a context.
    if (!framebuffer_) return;
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &colour_);
    glDeleteRenderbuffers(1, &depthStencil_);
    // Zeroes make a second release return early and let a later Ensure build everything anew.
    framebuffer_ = colour_ = depthStencil_ = 0;
}

bool RenderTarget::Ensure() {
    if (framebuffer_) return true;
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists; GL's default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The default framebuffer is left bound, so drawing here needs Bind after Ensure.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        spdlog::error("Off-screen picture {}x{} cannot be made", width_, height_);
        return false;
    }
    // The GL picture is drawn bottom-up; sprites showing it flip it through their rectangle.
    texture_->gpuHandle = colour_;
    texture_->gpuRevision = texture_->revision();
    texture_->gpuRowsFromBottom = true;
    return true;
}

void RenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

std::shared_ptr<Texture> RenderTarget::ReadPixels() const {
    auto out = std::make_shared<Texture>(width_, height_);
    if (!framebuffer_) return out;
    std::vector<std::uint8_t> rows(std::size_t(width_) * height_ * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    auto& px = out->pixels();
    const std::size_t stride = std::size_t(width_) * 4;
    // GL returns the bottom row first: with height 3, output row 0 copies read row 2.
    for (int y = 0; y < height_; ++y)
        std::memcpy(px.data() + std::size_t(y) * stride, rows.data() + std::size_t(height_ - 1 - y) * stride, stride);
    return out;
}

}  // namespace engine
