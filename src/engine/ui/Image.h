// A UI picture filling its RectTransform: sprite, tint, fill amount (radial or horizontal fill).
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

// Holds the settings of a UI picture: a shared sprite, a tint, a fill method with its amount, and
// two flags. Apart from the fill amount, which is clamped, the setters store values unchanged.
// None of them signals a change, so code that uses an image has to read the values again to notice
// one.
class Image : public Component {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };

    explicit Image(GameObject& owner) : Component(owner) {}

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    const glm::vec4& color() const { return color_; }
    void setColor(const glm::vec4& c) { color_ = c; }
    float fillAmount() const { return fillAmount_; }
    // Kept within 0 to 1: -0.2 is stored as 0 and 1.5 as 1.
    void setFillAmount(float f) { fillAmount_ = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool r) { raycastTarget_ = r; }

private:
    std::shared_ptr<Sprite> sprite_;
    glm::vec4 color_{1.0f};
    float fillAmount_ = 1.0f;
    FillMethod fillMethod_ = FillMethod::None;
    bool enabled_ = true;
    bool raycastTarget_ = true;
};

}  // namespace engine
