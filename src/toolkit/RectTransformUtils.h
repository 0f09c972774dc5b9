// Placing UI rectangles just outside the screen (the reference rectangle) on one of its four sides.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class GameObject;
}

namespace Quillfen::Transforms {

class RectTransformUtils {
public:
    enum class POSITION { TOP = 0, BOTTOM = 1, LEFT = 2, RIGHT = 3 };

    // The reference rectangle (the UI root) used when a call passes none; set by the application at start.
    static inline engine::Ref<engine::RectTransform> mainRectTransform;

    // Sets the anchored x and/or y that are given, keeping the other. The object form logs an error and
    // does nothing when the object has no UI rectangle.
    static void SetRectTransformAnchoredPosition(engine::GameObject& target, std::optional<float> posX,
                                                 std::optional<float> posY);
    static void SetRectTransformAnchoredPosition(engine::RectTransform& target, std::optional<float> posX,
                                                 std::optional<float> posY);
    static void SetRectTransformAnchoredPosition(engine::GameObject& target, const glm::vec2& newAnchoredPosition);
    static void SetRectTransformAnchoredPosition(engine::RectTransform& target, const glm::vec2& newAnchoredPosition);

    // The anchored coordinate that puts rect just outside the reference rectangle on side pos.
    static float GetRectTransformOutPositionFloat(POSITION pos, const engine::RectTransform& rect,
                                                  const engine::RectTransform* mainCanvas = nullptr);
    static float GetRectTransformOutPositionFloat(const engine::RectTransform& rect, POSITION pos,
                                                  const engine::RectTransform* mainCanvas = nullptr);
    static float GetRectTransformOutPositionFloat(POSITION pos, const engine::GameObject& target,
                                                  const engine::RectTransform* mainCanvas = nullptr);

    static void SetRectTransformOutCanvasTop(engine::RectTransform& target, const engine::RectTransform* mainCanvas = nullptr);
    static void SetRectTransformOutCanvasBottom(engine::RectTransform& target, const engine::RectTransform* mainCanvas = nullptr);
    static void SetRectTransformOutCanvasLeft(engine::RectTransform& target, const engine::RectTransform* mainCanvas = nullptr);
    static void SetRectTransformOutCanvasRight(engine::RectTransform& target, const engine::RectTransform* mainCanvas = nullptr);
    static void SetRectTransformOutCanvas(engine::RectTransform& target, POSITION pos,
                                          const engine::RectTransform* mainCanvas = nullptr);
    static void SetRectTransformOutCanvasTop(engine::GameObject& target, const engine::RectTransform* mainCanvas = nullptr);
    static void SetRectTransformOutCanvasBottom(engine::GameObject& target, const engine::RectTransform* mainCanvas = nullptr);
    static void SetRectTransformOutCanvasLeft(engine::GameObject& target, const engine::RectTransform* mainCanvas = nullptr);
    static void SetRectTransformOutCanvasRight(engine::GameObject& target, const engine::RectTransform* mainCanvas = nullptr);
    static void SetRectTransformOutCanvas(engine::GameObject& target, POSITION pos,
                                          const engine::RectTransform* mainCanvas = nullptr);

    // Width and height of a rectangle, through its chain of UI parents (a root measures its size delta).
    static glm::vec2 RectSize(const engine::RectTransform& rect);
};

}  // namespace Quillfen::Transforms
