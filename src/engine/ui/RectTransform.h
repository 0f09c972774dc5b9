// Layout of a UI element inside its parent's rectangle: anchors, pivot, anchored position, size delta.
// Rotation and scale are the object's Transform.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform : public Component {
public:
    explicit RectTransform(GameObject& owner) : Component(owner) {}

    const glm::vec2& anchorMin() const { return anchorMin_; }
    const glm::vec2& anchorMax() const { return anchorMax_; }
    const glm::vec2& pivot() const { return pivot_; }
    const glm::vec2& anchoredPosition() const { return anchoredPosition_; }
    const glm::vec2& sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(const glm::vec2& a) { anchorMin_ = a; }
    void setAnchorMax(const glm::vec2& a) { anchorMax_ = a; }
    void setAnchors(const glm::vec2& min, const glm::vec2& max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void setPivot(const glm::vec2& p) { pivot_ = p; }
    void setAnchoredPosition(const glm::vec2& p) { anchoredPosition_ = p; }
    void setSizeDelta(const glm::vec2& s) { sizeDelta_ = s; }

    // The rectangle in the parent's space (x, y of the lower-left corner, width, height), given the
    // parent's own rectangle size; the origin is the parent's pivot.
    glm::vec4 RectIn(const glm::vec2& parentSize, const glm::vec2& parentPivot) const;
    // Size of this rectangle given its parent's size.
    glm::vec2 SizeIn(const glm::vec2& parentSize) const { return (anchorMax_ - anchorMin_) * parentSize + sizeDelta_; }

    // Where the last layout put this element: pixels from the screen's bottom-left corner (x, y,
    // width, height, after scales), and the scale from canvas units to pixels there.
    const glm::vec4& screenRect() const { return screenRect_; }
    float screenScale() const { return screenScale_; }
    void setScreenRect(const glm::vec4& r, float scale) {
        screenRect_ = r;
        screenScale_ = scale;
    }
    // A screen point (pixels from the bottom-left) in this rectangle's own units, from its pivot.
    glm::vec2 ScreenToLocal(const glm::vec2& screenPoint) const {
        const glm::vec2 pivotAt = glm::vec2(screenRect_.x, screenRect_.y) + pivot_ * glm::vec2(screenRect_.z, screenRect_.w);
        return (screenPoint - pivotAt) / (screenScale_ > 0.0f ? screenScale_ : 1.0f);
    }
    // Puts this element's pivot at a point of its parent rectangle given from the parent's pivot (as
    // ScreenToLocal gives it), by setting the anchored position; uses the parent's last layout.
    void SetLocalPointPosition(const glm::vec2& local);
    bool Contains(const glm::vec2& screenPoint) const {
        return screenPoint.x >= screenRect_.x && screenPoint.y >= screenRect_.y && screenPoint.x <= screenRect_.x + screenRect_.z &&
               screenPoint.y <= screenRect_.y + screenRect_.w;
    }

private:
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
    glm::vec4 screenRect_{0.0f};
    float screenScale_ = 1.0f;
};

}  // namespace engine
