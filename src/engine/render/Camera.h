// An orthographic camera: size (half the view height in world units), clipping planes, layers it draws.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class RenderTarget;

class Camera : public Component {
public:
    explicit Camera(GameObject& owner) : Component(owner) {}

    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float s) { orthographicSize_ = s; }
    float nearClipPlane() const { return near_; }
    void setNearClipPlane(float n) { near_ = n; }
    float farClipPlane() const { return far_; }
    void setFarClipPlane(float f) { far_ = f; }
    // Bit i set: objects on layer i are drawn.
    std::uint32_t cullingMask() const { return cullingMask_; }
    void setCullingMask(std::uint32_t m) { cullingMask_ = m; }
    // Cameras draw in increasing depth; later ones over earlier ones.
    float depth() const { return depth_; }
    void setDepth(float d) { depth_ = d; }
    const glm::vec4& backgroundColor() const { return background_; }
    void setBackgroundColor(const glm::vec4& c) { background_ = c; }
    bool clearsColor() const { return clearsColor_; }
    void setClearsColor(bool c) { clearsColor_ = c; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    const std::shared_ptr<RenderTarget>& targetTexture() const { return target_; }
    void setTargetTexture(std::shared_ptr<RenderTarget> t) { target_ = std::move(t); }

private:
    float orthographicSize_ = 5.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    std::uint32_t cullingMask_ = 0xffffffffu;
    float depth_ = 0.0f;
    glm::vec4 background_{0.0f, 0.0f, 0.0f, 1.0f};
    bool clearsColor_ = true;
    bool enabled_ = true;
    std::shared_ptr<RenderTarget> target_;
};

}  // namespace engine
