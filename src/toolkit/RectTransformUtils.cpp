/*
 * Works out the anchored coordinate at which a UI rectangle lies just past one edge of a reference
 * rectangle, and moves rectangles there. The object overloads look up the RectTransform and pass
 * it to the rectangle overloads; the forms named after a side end in SetRectTransformOutCanvas,
 * which computes one coordinate and writes one axis. Calls without a reference fall back on the
 * shared mainRectTransform, so that has to be set before them.
 */
#include "toolkit/RectTransformUtils.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"

namespace Quillfen::Transforms {

namespace {

// The error is logged here, so the object overloads only test for null and then leave the target
// alone.
engine::RectTransform* RectOf(const engine::GameObject& target) {
    engine::RectTransform* rect = target.GetComponent<engine::RectTransform>();
    if (!rect) spdlog::error("RectTransformUtils: {} has no RectTransform", target.name());
    return rect;
}

// A rectangle passed by the caller wins over the shared one. Null comes back, already logged, only
// when neither exists.
const engine::RectTransform* Reference(const engine::RectTransform* mainCanvas) {
    if (mainCanvas) return mainCanvas;
    const engine::RectTransform* main = RectTransformUtils::mainRectTransform.get();
    if (!main) spdlog::error("RectTransformUtils: no reference rectangle (mainRectTransform is not set)");
    return main;
}

}  // namespace

// A size can depend on the parent's size, so this first measures the nearest ancestor that has a
// RectTransform, which in turn measures its own, up to the root. Ancestors without one are
// skipped.
glm::vec2 RectTransformUtils::RectSize(const engine::RectTransform& rect) {
    // Stays zero for a root, which has no parent rectangle to measure against.
    glm::vec2 parentSize(0.0f);
    for (const engine::GameObject* up = rect.gameObject().parent(); up; up = up->parent()) {
        if (const auto* parentRect = up->GetComponent<engine::RectTransform>()) {
            parentSize = RectSize(*parentRect);
            // The recursive call has already taken the higher ancestors into account, so the walk
            // ends at the first rectangle found.
            break;
        }
    }
    return rect.SizeIn(parentSize);
}

void RectTransformUtils::SetRectTransformAnchoredPosition(engine::GameObject& target, std::optional<float> posX,
                                                          std::optional<float> posY) {
    if (engine::RectTransform* rect = RectOf(target)) SetRectTransformAnchoredPosition(*rect, posX, posY);
}

void RectTransformUtils::SetRectTransformAnchoredPosition(engine::RectTransform& target, std::optional<float> posX,
                                                          std::optional<float> posY) {
    // Starting from the current position means a coordinate that was not given is written back
    // unchanged.
    glm::vec2 position = target.anchoredPosition();
    if (posX) position.x = *posX;
    if (posY) position.y = *posY;
    target.setAnchoredPosition(position);
}

void RectTransformUtils::SetRectTransformAnchoredPosition(engine::GameObject& target,
                                                          const glm::vec2& newAnchoredPosition) {
    // Unlike the optional form, this replaces both coordinates.
    if (engine::RectTransform* rect = RectOf(target)) rect->setAnchoredPosition(newAnchoredPosition);
}

void RectTransformUtils::SetRectTransformAnchoredPosition(engine::RectTransform& target,
                                                          const glm::vec2& newAnchoredPosition) {
    target.setAnchoredPosition(newAnchoredPosition);
}

float RectTransformUtils::GetRectTransformOutPositionFloat(POSITION pos, const engine::RectTransform& rect,
                                                           const engine::RectTransform* mainCanvas) {
    const engine::RectTransform* reference = Reference(mainCanvas);
    // This 0 looks the same as a real coordinate of 0, so a caller that must tell them apart has
    // to check the reference itself, as SetRectTransformOutCanvas does.
    if (!reference) return 0.0f;
    const glm::vec2 screen = RectSize(*reference);
    const glm::vec2 size = RectSize(rect);
    const glm::vec2 anchor = rect.anchorMin();
    const glm::vec2 pivot = rect.pivot();
    // With anchor and pivot both at 0.5, a rectangle 200 high and a reference 1080 high, TOP gives
    // 540 + 100 = 640: the lower edge of the rectangle then sits at 540, level with the upper edge
    // of the reference. BOTTOM gives -640. LEFT and RIGHT work the same way on the widths.
    switch (pos) {
        case POSITION::TOP: return screen.y * anchor.y + size.y * pivot.y;
        case POSITION::BOTTOM: return -screen.y * anchor.y - size.y * pivot.y;
        case POSITION::LEFT: return -screen.x * anchor.x - size.x * (1.0f - pivot.x);
        case POSITION::RIGHT: return screen.x * anchor.x + size.x * pivot.x;
    }
    // Reached only when pos holds a value outside the four enumerators.
    return 0.0f;
}

float RectTransformUtils::GetRectTransformOutPositionFloat(const engine::RectTransform& rect, POSITION pos,
                                                           const engine::RectTransform* mainCanvas) {
    // Same result with the first two arguments swapped.
    return GetRectTransformOutPositionFloat(pos, rect, mainCanvas);
}

float RectTransformUtils::GetRectTransformOutPositionFloat(POSITION pos, const engine::GameObject& target,
                                                           const engine::RectTransform* mainCanvas) {
    const engine::RectTransform* rect = RectOf(target);
    // An object without a RectTransform gives 0, after RectOf has logged it.
    return rect ? GetRectTransformOutPositionFloat(pos, *rect, mainCanvas) : 0.0f;
}

void RectTransformUtils::SetRectTransformOutCanvasTop(engine::RectTransform& target,
                                                      const engine::RectTransform* mainCanvas) {
    SetRectTransformOutCanvas(target, POSITION::TOP, mainCanvas);
}

void RectTransformUtils::SetRectTransformOutCanvasBottom(engine::RectTransform& target,
                                                         const engine::RectTransform* mainCanvas) {
    SetRectTransformOutCanvas(target, POSITION::BOTTOM, mainCanvas);
}

void RectTransformUtils::SetRectTransformOutCanvasLeft(engine::RectTransform& target,
                                                       const engine::RectTransform* mainCanvas) {
    SetRectTransformOutCanvas(target, POSITION::LEFT, mainCanvas);
}

void RectTransformUtils::SetRectTransformOutCanvasRight(engine::RectTransform& target,
                                                        const engine::RectTransform* mainCanvas) {
    SetRectTransformOutCanvas(target, POSITION::RIGHT, mainCanvas);
}

void RectTransformUtils::SetRectTransformOutCanvas(engine::RectTransform& target, POSITION pos,
                                                   const engine::RectTransform* mainCanvas) {
    // Checked before computing, because the 0 returned for a missing reference would otherwise be
    // written as a position and move the target.
    if (!Reference(mainCanvas)) return;
    const float value = GetRectTransformOutPositionFloat(pos, target, mainCanvas);
    const bool vertical = pos == POSITION::TOP || pos == POSITION::BOTTOM;
    // Only the axis that crosses the chosen side is set: a target at (30, 0) sent to TOP with
    // value 640 ends at (30, 640).
    SetRectTransformAnchoredPosition(target, vertical ? std::nullopt : std::optional<float>(value),
                                     vertical ? std::optional<float>(value) : std::nullopt);
}

void RectTransformUtils::SetRectTransformOutCanvasTop(engine::GameObject& target,
                                                      const engine::RectTransform* mainCanvas) {
    SetRectTransformOutCanvas(target, POSITION::TOP, mainCanvas);
}

void RectTransformUtils::SetRectTransformOutCanvasBottom(engine::GameObject& target,
                                                         const engine::RectTransform* mainCanvas) {
    SetRectTransformOutCanvas(target, POSITION::BOTTOM, mainCanvas);
}

void RectTransformUtils::SetRectTransformOutCanvasLeft(engine::GameObject& target,
                                                       const engine::RectTransform* mainCanvas) {
    SetRectTransformOutCanvas(target, POSITION::LEFT, mainCanvas);
}

void RectTransformUtils::SetRectTransformOutCanvasRight(engine::GameObject& target,
                                                        const engine::RectTransform* mainCanvas) {
    SetRectTransformOutCanvas(target, POSITION::RIGHT, mainCanvas);
}

void RectTransformUtils::SetRectTransformOutCanvas(engine::GameObject& target, POSITION pos,
                                                   const engine::RectTransform* mainCanvas) {
    // The object forms for each side all come through here, so the lookup and its error message
    // happen once per call.
    if (engine::RectTransform* rect = RectOf(target)) SetRectTransformOutCanvas(*rect, pos, mainCanvas);
}

}  // namespace Quillfen::Transforms
