// The optional part of a tween request: timing options, the 28 target values and the callbacks.
// A value takes part only when it is set; designated initialisers keep call sites short:
//   Juggler::TweenTo(go, 1.0f, Ease::SineInOut, false, {.repeatCount = 0, .reverse = true, .localPositionX = 0.4f});
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

namespace Quillfen::Tweens {

struct TweenParams {
    std::optional<float> delay{};        // seconds before onStart and the first pass
    std::optional<float> repeatDelay{};  // seconds before a pass (the first one included)
    std::optional<int> repeatCount{};    // number of passes; unset = 1, 0 = endless
    std::optional<bool> reverse{};       // ping-pong: each further pass runs back from where the last ended

    std::optional<float> alpha{};  // CanvasGroup
    std::optional<float> anchoredX{};
    std::optional<float> anchoredY{};
    std::optional<glm::vec2> sizeDelta{};  // RectTransform
    std::optional<float> fillAmount{};     // Image
    std::optional<float> scaleX{};         // local scale of the UI rectangle
    std::optional<float> scaleY{};
    std::optional<float> rotationX{};  // local Euler degrees of the UI rectangle
    std::optional<float> rotationY{};
    std::optional<float> rotationZ{};
    std::optional<float> trRotationX{};  // world Euler degrees
    std::optional<float> trRotationY{};
    std::optional<float> trRotationZ{};
    std::optional<glm::vec4> materialColor{};        // Renderer material colour
    std::optional<glm::vec4> spriteRendererColor{};  // SpriteRenderer material colour
    std::optional<float> positionX{};                // world position components
    std::optional<float> positionY{};
    std::optional<float> positionZ{};
    std::optional<float> localPositionX{};
    std::optional<float> localPositionY{};
    std::optional<float> localPositionZ{};
    std::optional<float> localScaleX{};
    std::optional<float> localScaleY{};
    std::optional<float> localScaleZ{};
    std::optional<glm::vec3> trPositionVector{};
    std::optional<glm::vec3> trLocalPositionVector{};
    std::optional<glm::quat> trRotationQuaternion{};
    std::optional<glm::quat> trLocalRotationQuaternion{};

    std::function<void()> onStart{};     // once, when the start delay has run out
    std::function<void()> onRepeat{};    // before every pass after the first
    std::function<void()> onComplete{};  // once, when all passes are done
};

}  // namespace Quillfen::Tweens
