/*
 * Turns anchors, pivot and offset into a rectangle measured from the parent's pivot, and solves
 * the same equation backwards to put the pivot at a given point.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

glm::vec4 RectTransform::RectIn(const glm::vec2& parentSize, const glm::vec2& parentPivot) const {
    const glm::vec2 size = SizeIn(parentSize);
    // Anchor reference point: anchors interpolated by the pivot, measured from the parent's lower-left.
    const glm::vec2 anchorRef = glm::mix(anchorMin_, anchorMax_, pivot_) * parentSize;
    // On one axis, parent 200, size 100, all pivots and anchors 0.5, offset 10: 100 + 10 - 100 =
    // 10, so the left edge is -40.
    const glm::vec2 pivotPos = anchorRef + anchoredPosition_ - parentPivot * parentSize;
    const glm::vec2 lowerLeft = pivotPos - pivot_ * size;
    return {lowerLeft.x, lowerLeft.y, size.x, size.y};
}

void RectTransform::SetLocalPointPosition(const glm::vec2& local) {
    GameObject* parentObject = gameObject().parent();
    const RectTransform* parent = parentObject ? parentObject->GetComponent<RectTransform>() : nullptr;
    if (!parent || parent->screenScale() <= 0.0f) {
        anchoredPosition_ = local;
        return;
    }
    // Pixels back to canvas units: 960 pixels at scale 0.5 are 1920 units.
    const glm::vec2 parentSize = glm::vec2(parent->screenRect().z, parent->screenRect().w) / parent->screenScale();
    const glm::vec2 anchorRef = glm::mix(anchorMin_, anchorMax_, pivot_) * parentSize;
    anchoredPosition_ = local + parent->pivot() * parentSize - anchorRef;
}

}  // namespace engine
