// The stepping routine of one tween: start delay, passes with repeat delays, ping-pong reversal and the
// per-frame writes. One fixed record per tween; a frame step allocates nothing.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routines.h"
#include "toolkit/tweens/TweenProperty.h"

namespace engine {
class Engine;
class CanvasGroup;
class RectTransform;
class Image;
class Renderer;
class SpriteRenderer;
}  // namespace engine

namespace Quillfen::Tweens {

class Tween;

class TweenRoutine {
public:
    TweenRoutine(std::shared_ptr<Tween> tween, engine::Engine& engine);

    // One resumption: runs until the next wait (NextFrame) or the end (Done).
    engine::RoutineStep Step();

private:
    enum class Phase { Init, StartDelay, PassHead, RepeatDelay, Stepping };

    // Start value and range of one set property; vectors and colours keep their start in startVector.
    struct Slot {
        TweenProperty property = TweenProperty::Alpha;
        float start = 0.0f;
        float range = 0.0f;
        glm::vec4 startVector{0.0f};
        glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct Parts;  // the target's components, resolved for one step

    void Init();
    void Capture();
    void StartPass();
    void WriteAt(float e);
    void WriteTargets();
    bool ResolveParts(Parts& parts) const;
    bool TargetGone() const;
    float Delta() const;

    std::shared_ptr<Tween> tween_;
    engine::Engine* engine_;
    engine::Ref<engine::CanvasGroup> group_;
    engine::Ref<engine::RectTransform> rect_;
    engine::Ref<engine::Image> image_;
    engine::Ref<engine::Renderer> renderer_;
    engine::Ref<engine::SpriteRenderer> spriteRenderer_;

    Phase phase_ = Phase::Init;
    float elapsed_ = 0.0f;
    float tweenTime_ = 0.0f;
    float delay_ = 0.0f;
    float repeatDelay_ = 0.0f;
    int count_ = 0;
    int repeatCount_ = 1;
    bool loop_ = false;
    bool reverse_ = false;
    bool passWaited_ = false;  // whether the current pass has waited a frame yet
    std::array<Slot, kTweenPropertyCount> slots_{};
    int slotCount_ = 0;
};

}  // namespace Quillfen::Tweens
