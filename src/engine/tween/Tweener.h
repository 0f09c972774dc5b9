// The platform tweening facility: property tweens with eases, delays, loops, callbacks, camera shakes
// and delayed calls. A tween whose target object is destroyed ends silently.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class Camera;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class SpriteRenderer;
class Text;
class Transform;

enum class LoopType { Restart, Yoyo, Incremental };

struct TweenState;

// A handle to a running tween; all calls are safe after the tween has ended.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> s) : state_(std::move(s)) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // loops: number of passes, -1 endless.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: advances by real time, ignoring the time scale and the pause of the game.
    TweenHandle& SetUnscaled(bool unscaled = true);
    TweenHandle& OnStart(std::function<void()> fn);
    TweenHandle& OnUpdate(std::function<void()> fn);
    TweenHandle& OnStepComplete(std::function<void()> fn);
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& SetTarget(const void* key);

    bool IsActive() const;
    bool IsPlaying() const;
    void Pause();
    void Play();
    // Ends the tween; with complete the values jump to their end and OnComplete runs.
    void Kill(bool complete = false);
    float Elapsed() const;

private:
    std::weak_ptr<TweenState> state_;
};

class Tweener : public EngineSystem {
public:
    explicit Tweener(Engine& engine);
    ~Tweener() override;

    // Generic tween: begin() runs when the tween starts (after its delay) and captures start values;
    // apply(e) writes the value at eased progress e (0 to 1, may overshoot); incremental loops call
    // advance() after each pass to shift start and end by one pass.
    struct Definition {
        const void* key = nullptr;
        Ref<Object> guard;
        std::function<void()> begin;
        std::function<void(float)> apply;
        std::function<void()> advance;
        float duration = 0.0f;
    };
    TweenHandle Add(Definition definition);

    template <class V>
    TweenHandle Value(const void* key, Ref<Object> guard, std::function<V()> get, std::function<void(const V&)> set,
                      V end, float duration);

    // Transforms.
    TweenHandle Move(Transform& t, const glm::vec3& world, float duration);
    TweenHandle MoveLocal(Transform& t, const glm::vec3& local, float duration);
    TweenHandle MoveLocalAxis(Transform& t, int axis, float value, float duration);
    TweenHandle MoveAxis(Transform& t, int axis, float value, float duration);
    TweenHandle Scale(Transform& t, const glm::vec3& scale, float duration);
    // Rotations always take the shortest way.
    TweenHandle Rotate(Transform& t, const glm::quat& world, float duration);
    TweenHandle RotateLocal(Transform& t, const glm::quat& local, float duration);
    // Local rotation about the viewing axis to an angle in degrees, the shortest way round.
    TweenHandle RotateLocalZ(Transform& t, float degrees, float duration);
    // Random offsets of the local position that fade out, then back to where it was.
    TweenHandle Shake(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10, bool fadeOut = true);

    // Colours and opacity.
    TweenHandle Color(SpriteRenderer& r, const glm::vec4& colour, float duration);
    TweenHandle Fade(SpriteRenderer& r, float alpha, float duration);
    TweenHandle Color(Image& image, const glm::vec4& colour, float duration);
    TweenHandle Fade(Image& image, float alpha, float duration);
    TweenHandle Fade(Text& text, float alpha, float duration);
    TweenHandle Fade(CanvasGroup& group, float alpha, float duration);
    TweenHandle MaterialColor(SpriteRenderer& r, const glm::vec4& colour, float duration);

    // UI and cameras.
    TweenHandle AnchorPos(RectTransform& rect, const glm::vec2& position, float duration);
    TweenHandle CameraSize(Camera& camera, float size, float duration);
    TweenHandle CameraFar(Camera& camera, float farPlane, float duration);

    // Calls fn after delay seconds (real time when realTime is set).
    TweenHandle DelayedCall(float delay, std::function<void()> fn, bool realTime = false);

    // Ends every tween whose target is key (an object's Ref key, or what SetTarget gave).
    int Kill(const void* key, bool complete = false);
    int Kill(const Object& target, bool complete = false);
    void KillAll(bool complete = false);
    void PauseAll();
    void PlayAll();
    std::size_t activeCount() const;

    void OnTweens() override;

private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
    std::uint64_t shakeSeed_ = 0x9E3779B97F4A7C15ull;
};

// Linear interpolation of the tweened value types; quaternions take the shortest way.
inline float TweenLerp(float a, float b, float e) { return a + (b - a) * e; }
inline glm::vec2 TweenLerp(const glm::vec2& a, const glm::vec2& b, float e) { return a + (b - a) * e; }
inline glm::vec3 TweenLerp(const glm::vec3& a, const glm::vec3& b, float e) { return a + (b - a) * e; }
inline glm::vec4 TweenLerp(const glm::vec4& a, const glm::vec4& b, float e) { return a + (b - a) * e; }
inline glm::quat TweenLerp(const glm::quat& a, const glm::quat& b, float e) {
    return glm::normalize(glm::slerp(a, glm::dot(a, b) < 0.0f ? -b : b, e));
}
inline float TweenShift(float start, float end) { return end + (end - start); }
inline glm::vec2 TweenShift(const glm::vec2& s, const glm::vec2& e) { return e + (e - s); }
inline glm::vec3 TweenShift(const glm::vec3& s, const glm::vec3& e) { return e + (e - s); }
inline glm::vec4 TweenShift(const glm::vec4& s, const glm::vec4& e) { return e + (e - s); }
inline glm::quat TweenShift(const glm::quat& s, const glm::quat& e) { return glm::normalize(e * glm::inverse(s) * e); }

template <class V>
TweenHandle Tweener::Value(const void* key, Ref<Object> guard, std::function<V()> get,
                           std::function<void(const V&)> set, V end, float duration) {
    struct Values {
        V start{};
        V end{};
    };
    auto values = std::make_shared<Values>();
    values->end = end;
    Definition definition;
    definition.key = key;
    definition.guard = std::move(guard);
    definition.duration = duration;
    definition.begin = [values, get] { values->start = get(); };
    definition.apply = [values, set](float e) { set(TweenLerp(values->start, values->end, e)); };
    definition.advance = [values] {
        const V next = TweenShift(values->start, values->end);
        values->start = values->end;
        values->end = next;
    };
    return Add(std::move(definition));
}

}  // namespace engine
