/*
 * Runs value changes over time, one step per OnTweens call, on shared states held in tweens_. Add
 * stores a state and returns a handle that locks it on each use, so a handle outliving its tween
 * does nothing. Each step waits out the delay, runs begin once, applies eased progress and handles
 * loops and callbacks. Ending a tween only marks it finished; OnTweens sweeps marked states out
 * after its loop, which lets callbacks kill or add tweens while it runs. The shortcuts build
 * definitions keyed by the target's game object and guarded against its destruction.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

// The state shared by the list in Tweener and the handles. elapsed counts time within the current
// pass, and pass is zero-based. A finished state never runs again, though it may stay in the list
// until the next sweep.
struct TweenState {
    Tweener::Definition definition;
    Ease ease = kDefaultEase;
    float delay = 0.0f;
    float delayElapsed = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool started = false;
    bool finished = false;
    bool paused = false;
    float elapsed = 0.0f;
    int pass = 0;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;

    // A guard with a null key counts as no guard, so such a tween is never treated as lost.
    bool GuardLost() const { return definition.guard.key() != nullptr && !definition.guard.alive(); }
    bool Backward() const { return loopType == LoopType::Yoyo && (pass % 2) == 1; }
    void ApplyProgress(float p) {
        // Progress is mirrored before easing, so a backward pass retraces the same curve. With
        // InQuad, p = 0.25 on a backward pass gives 0.75 squared, 0.5625.
        const float e = EaseValue(ease, Backward() ? 1.0f - p : p);
        if (definition.apply) definition.apply(e);
    }
    // Runs after the delay, not when the tween is added, so begin sees the target's values at the
    // moment the motion starts.
    void Begin() {
        if (started) return;
        started = true;
        if (definition.begin) definition.begin();
        if (onStart) onStart();
    }
    void Finish(bool runComplete) {
        finished = true;
        if (runComplete && onComplete) {
            // finished is already set and the callback moved out, so a Kill from inside it has no
            // effect and it cannot run twice.
            auto fn = std::move(onComplete);
            fn();
        }
    }
};

// ---- TweenHandle ----

#define WITH_STATE(body)                          \
    if (auto s = state_.lock(); s && !s->finished) { \
        body;                                     \
    }                                             \
    return *this

// The setters skip an expired or finished tween but still return the handle, so chains keep
// working. The macro takes one argument: a comma in the body must stay inside parentheses.
TweenHandle& TweenHandle::SetEase(Ease ease) { WITH_STATE(s->ease = ease); }
TweenHandle& TweenHandle::SetDelay(float seconds) { WITH_STATE(s->delay = std::max(0.0f, seconds)); }
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    // Any negative count becomes -1, which means endless, and 0 becomes one pass.
    WITH_STATE(s->loops = loops < 0 ? -1 : std::max(1, loops); s->loopType = type);
}
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) { WITH_STATE(s->unscaled = unscaled); }
TweenHandle& TweenHandle::OnStart(std::function<void()> fn) { WITH_STATE(s->onStart = std::move(fn)); }
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) { WITH_STATE(s->onUpdate = std::move(fn)); }
TweenHandle& TweenHandle::OnStepComplete(std::function<void()> fn) { WITH_STATE(s->onStepComplete = std::move(fn)); }
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) { WITH_STATE(s->onComplete = std::move(fn)); }
// Changes only the key that Kill searches for; the guard still follows the original object.
TweenHandle& TweenHandle::SetTarget(const void* key) { WITH_STATE(s->definition.key = key); }
#undef WITH_STATE

bool TweenHandle::IsActive() const {
    auto s = state_.lock();
    return s && !s->finished;
}
bool TweenHandle::IsPlaying() const {
    auto s = state_.lock();
    return s && !s->finished && !s->paused;
}
void TweenHandle::Pause() {
    // A paused tween is skipped before its delay is counted, so the delay stands still too.
    if (auto s = state_.lock()) s->paused = true;
}
void TweenHandle::Play() {
    if (auto s = state_.lock()) s->paused = false;
}
float TweenHandle::Elapsed() const {
    auto s = state_.lock();
    // Falls back by one duration whenever another pass follows, so this is not the total running
    // time.
    return s ? s->elapsed : 0.0f;
}

// Jumps to the end value and runs OnComplete, skipping the passes and step callbacks in between. A
// tween whose guard is lost ends silently, because its target can no longer be touched.
static void CompleteNow(TweenState& s) {
    if (s.finished) return;
    if (s.GuardLost()) {
        s.finished = true;
        return;
    }
    // A tween still waiting in its delay has not read its start values, which apply may need.
    s.Begin();
    // The last pass decides where a yoyo ends: with 2 loops pass becomes 1, which is backward, so
    // the start value is written. An endless yoyo ends in the direction of its current pass.
    if (s.loops > 0 && s.loopType == LoopType::Yoyo) s.pass = s.loops - 1;
    if (s.definition.apply) s.definition.apply(s.Backward() ? EaseValue(s.ease, 0.0f) : EaseValue(s.ease, 1.0f));
    s.Finish(true);
}

void TweenHandle::Kill(bool complete) {
    auto s = state_.lock();
    if (!s || s->finished) return;
    if (complete) CompleteNow(*s);
    else s->finished = true;
}

// ---- Tweener ----

Tweener::Tweener(Engine& engine) : EngineSystem(engine) {}
Tweener::~Tweener() = default;

// Nothing is applied yet, so settings chained on the returned handle are in place before the first
// step.
TweenHandle Tweener::Add(Definition definition) {
    auto state = std::make_shared<TweenState>();
    state->definition = std::move(definition);
    tweens_.push_back(state);
    return TweenHandle(state);
}

void Tweener::OnTweens() {
    const Time& time = engine().time();
    // Tweens added by callbacks during this phase start next frame.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Callbacks may add tweens and make the vector reallocate, so the loop uses an index and
        // its own reference to the state.
        std::shared_ptr<TweenState> s = tweens_[i];
        if (s->finished || s->paused) continue;
        if (s->GuardLost()) {
            s->finished = true;
            continue;
        }
        float dt = s->unscaled ? time.unscaledDeltaTime : time.deltaTime;
        if (s->delayElapsed < s->delay) {
            s->delayElapsed += dt;
            if (s->delayElapsed < s->delay) continue;
            // Time past the delay goes into the first pass: with a delay of 0.5, 0.49 waited and a
            // step of 0.02, about 0.01 is carried over.
            dt = s->delayElapsed - s->delay;
        }
        s->Begin();
        // Begin runs OnStart, which may kill the tween.
        if (s->finished) continue;
        s->elapsed += dt;
        const float duration = s->definition.duration;
        // A pass of zero length takes one frame, so an endless zero-time loop cannot freeze the game.
        int guard = 0;
        // A long frame can complete several passes: an endless tween of 0.1 s with 0.25 s elapsed
        // completes two and continues at about half of the third. The counter limits the passes
        // handled in one frame.
        while (!s->finished && (duration <= 0.0f || s->elapsed >= duration) && guard++ < 10000) {
            s->ApplyProgress(1.0f);
            if (s->onStepComplete) s->onStepComplete();
            s->pass += 1;
            if (s->loops != -1 && s->pass >= s->loops) {
                s->pass -= 1;  // the last pass's direction decides the end value, already written
                s->Finish(true);
                break;
            }
            s->elapsed = duration <= 0.0f ? 0.0f : s->elapsed - duration;
            // Moves the start on by one pass's change, so the next pass continues from where this
            // one ended instead of jumping back.
            if (s->loopType == LoopType::Incremental && s->definition.advance) s->definition.advance();
            if (duration <= 0.0f) break;
        }
        if (s->finished) continue;
        // With elapsed at exactly 0 nothing is written, so the end value of a pass that has just
        // completed stays visible this frame.
        if (duration > 0.0f && s->elapsed > 0.0f) s->ApplyProgress(s->elapsed / duration);
        // Not reached in the frame a tween finishes; OnComplete is the signal there.
        if (s->onUpdate) s->onUpdate();
    }
    std::erase_if(tweens_, [](const auto& s) { return s->finished; });
}

int Tweener::Kill(const void* key, bool complete) {
    // Without this, a null key would match tweens that have no key.
    if (!key) return 0;
    // Matches are collected first because completing them runs callbacks that may change tweens_.
    std::vector<std::shared_ptr<TweenState>> matching;
    for (auto& s : tweens_)
        if (!s->finished && s->definition.key == key) matching.push_back(s);
    for (auto& s : matching) {
        if (complete) CompleteNow(*s);
        else s->finished = true;
    }
    return static_cast<int>(matching.size());
}

// The shortcuts use the token of the game object, not of the component, so pass the game object to
// stop them.
int Tweener::Kill(const Object& target, bool complete) { return Kill(target.lifeToken().get(), complete); }

void Tweener::KillAll(bool complete) {
    // The copy keeps the loop valid while callbacks add tweens; those new ones are not in it and
    // survive.
    auto all = tweens_;
    for (auto& s : all) {
        if (complete) CompleteNow(*s);
        else s->finished = true;
    }
}

void Tweener::PauseAll() {
    // Affects only tweens present now. There is one pause flag per tween, so PlayAll also resumes
    // those paused through their own handle.
    for (auto& s : tweens_) s->paused = true;
}

void Tweener::PlayAll() {
    for (auto& s : tweens_) s->paused = false;
}

std::size_t Tweener::activeCount() const {
    // Paused and delayed tweens count; finished ones awaiting the sweep do not.
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](auto& s) { return !s->finished; }));
}

// ---- Shortcuts ----

namespace {
template <class C>
const void* KeyOf(C& c) {
    return c.gameObject().lifeToken().get();
}
}  // namespace

// The lambdas hold t by reference, so the guard on its game object is what ends the tween before
// they touch a destroyed transform. The other shortcuts depend on their guards in the same way.
TweenHandle Tweener::Move(Transform& t, const glm::vec3& world, float duration) {
    return Value<glm::vec3>(
        t.gameObject().lifeToken().get(), Ref<Object>(&t.gameObject()), [&t] { return t.position(); },
        [&t](const glm::vec3& v) { t.setPosition(v); }, world, duration);
}

TweenHandle Tweener::MoveLocal(Transform& t, const glm::vec3& local, float duration) {
    return Value<glm::vec3>(
        t.gameObject().lifeToken().get(), Ref<Object>(&t.gameObject()), [&t] { return t.localPosition(); },
        [&t](const glm::vec3& v) { t.setLocalPosition(v); }, local, duration);
}

TweenHandle Tweener::MoveLocalAxis(Transform& t, int axis, float value, float duration) {
    return Value<float>(
        t.gameObject().lifeToken().get(), Ref<Object>(&t.gameObject()), [&t, axis] { return t.localPosition()[axis]; },
        [&t, axis](const float& v) {
            // The position is read afresh on each step and one component replaced, so tweens on
            // different axes can run together. axis indexes a vec3 and must be 0 to 2.
            glm::vec3 p = t.localPosition();
            p[axis] = v;
            t.setLocalPosition(p);
        },
        value, duration);
}

TweenHandle Tweener::MoveAxis(Transform& t, int axis, float value, float duration) {
    return Value<float>(
        t.gameObject().lifeToken().get(), Ref<Object>(&t.gameObject()), [&t, axis] { return t.position()[axis]; },
        [&t, axis](const float& v) {
            glm::vec3 p = t.position();
            p[axis] = v;
            t.setPosition(p);
        },
        value, duration);
}

TweenHandle Tweener::Scale(Transform& t, const glm::vec3& scale, float duration) {
    return Value<glm::vec3>(
        t.gameObject().lifeToken().get(), Ref<Object>(&t.gameObject()), [&t] { return t.localScale(); },
        [&t](const glm::vec3& v) { t.setLocalScale(v); }, scale, duration);
}

TweenHandle Tweener::Rotate(Transform& t, const glm::quat& world, float duration) {
    return Value<glm::quat>(
        t.gameObject().lifeToken().get(), Ref<Object>(&t.gameObject()), [&t] { return t.rotation(); },
        [&t](const glm::quat& q) { t.setRotation(q); }, world, duration);
}

TweenHandle Tweener::RotateLocal(Transform& t, const glm::quat& local, float duration) {
    return Value<glm::quat>(
        t.gameObject().lifeToken().get(), Ref<Object>(&t.gameObject()), [&t] { return t.localRotation(); },
        [&t](const glm::quat& q) { t.setLocalRotation(q); }, local, duration);
}

// Turns around z by the shorter way, working in degrees. From 350 to 10 the difference is -340,
// which becomes +20, so z runs from 350 to 370.
TweenHandle Tweener::RotateLocalZ(Transform& t, float degrees, float duration) {
    struct Angles {
        glm::vec3 start{0.0f};
        float delta = 0.0f;
    };
    // Shared by the three lambdas: begin fills it, apply reads it and advance moves it on.
    auto a = std::make_shared<Angles>();
    Definition definition;
    definition.key = t.gameObject().lifeToken().get();
    definition.guard = Ref<Object>(&t.gameObject());
    definition.duration = duration;
    definition.begin = [a, &t, degrees] {
        a->start = t.localEulerAngles();
        // fmod leaves the difference strictly between -360 and 360, so a single correction brings
        // it within 180 either way.
        float d = std::fmod(degrees - a->start.z, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        if (d < -180.0f) d += 360.0f;
        a->delta = d;
    };
    definition.apply = [a, &t](float e) {
        // x and y are written back as they were at the start, so changes made to them during the
        // tween are lost.
        t.setLocalEulerAngles(glm::vec3(a->start.x, a->start.y, a->start.z + a->delta * e));
    };
    definition.advance = [a] { a->start.z += a->delta; };
    return Add(std::move(definition));
}

// Offsets the local position around the place where the shake began and puts it back at the end.
// Killing it without completing leaves the last offset in place.
TweenHandle Tweener::Shake(Transform& t, float duration, const glm::vec3& strength, int vibrato, bool fadeOut) {
    struct ShakeState {
        glm::vec3 origin{0.0f};
        std::uint64_t seed = 0;
    };
    auto st = std::make_shared<ShakeState>();
    // Each call moves the seed on, so shakes started together differ. The unsigned product wraps,
    // which is well defined.
    st->seed = (shakeSeed_ = shakeSeed_ * 6364136223846793005ull + 1442695040888963407ull);
    Definition definition;
    definition.key = t.gameObject().lifeToken().get();
    definition.guard = Ref<Object>(&t.gameObject());
    definition.duration = duration;
    definition.begin = [st, &t] { st->origin = t.localPosition(); };
    definition.apply = [st, &t, strength, vibrato, fadeOut, duration](float e) {
        if (e >= 1.0f) {
            t.setLocalPosition(st->origin);
            return;
        }
        // A new direction vibrato times a second; each direction comes from the seed and the step index.
        const auto step = static_cast<std::uint64_t>(e * duration * static_cast<float>(std::max(1, vibrato)));
        // Frames within the same step rebuild the same hash and so keep their direction. With a
        // duration of 0.5 and a vibrato of 10, e = 0.5 gives 2.5, step 2.
        std::uint64_t h = st->seed ^ (step * 0x9E3779B97F4A7C15ull);
        // Each call mixes h further and maps its low 24 bits to -1 through 1; a float holds 24
        // bits exactly.
        auto next = [&h] {
            h ^= h >> 33;
            h *= 0xff51afd7ed558ccdull;
            h ^= h >> 33;
            return static_cast<float>(h & 0xffffff) / float(0xffffff) * 2.0f - 1.0f;
        };
        const glm::vec3 dir(next(), next(), next());
        const float decay = fadeOut ? 1.0f - e : 1.0f;
        t.setLocalPosition(st->origin + dir * strength * decay);
    };
    TweenHandle h = Add(std::move(definition));
    // Steps and fading treat e as the share of time passed, which holds only for a linear curve;
    // the default ease would distort both.
    h.SetEase(Ease::Linear);
    return h;
}

TweenHandle Tweener::Color(SpriteRenderer& r, const glm::vec4& colour, float duration) {
    return Value<glm::vec4>(
        KeyOf(r), Ref<Object>(&r), [&r] { return r.color(); }, [&r](const glm::vec4& c) { r.setColor(c); }, colour,
        duration);
}

TweenHandle Tweener::Fade(SpriteRenderer& r, float alpha, float duration) {
    return Value<float>(
        KeyOf(r), Ref<Object>(&r), [&r] { return r.color().a; },
        [&r](const float& a) {
            // Only alpha is replaced, so colour changes made elsewhere during the fade are kept.
            glm::vec4 c = r.color();
            c.a = a;
            r.setColor(c);
        },
        alpha, duration);
}

TweenHandle Tweener::MaterialColor(SpriteRenderer& r, const glm::vec4& colour, float duration) {
    return Value<glm::vec4>(
        KeyOf(r), Ref<Object>(&r), [&r] { return r.material().color; },
        [&r](const glm::vec4& c) { r.material().color = c; }, colour, duration);
}

TweenHandle Tweener::Color(Image& image, const glm::vec4& colour, float duration) {
    return Value<glm::vec4>(
        KeyOf(image), Ref<Object>(&image), [&image] { return image.color(); },
        [&image](const glm::vec4& c) { image.setColor(c); }, colour, duration);
}

TweenHandle Tweener::Fade(Image& image, float alpha, float duration) {
    return Value<float>(
        KeyOf(image), Ref<Object>(&image), [&image] { return image.color().a; },
        [&image](const float& a) {
            glm::vec4 c = image.color();
            c.a = a;
            image.setColor(c);
        },
        alpha, duration);
}

TweenHandle Tweener::Fade(Text& text, float alpha, float duration) {
    return Value<float>(
        KeyOf(text), Ref<Object>(&text), [&text] { return text.color().a; },
        [&text](const float& a) {
            glm::vec4 c = text.color();
            c.a = a;
            text.setColor(c);
        },
        alpha, duration);
}

TweenHandle Tweener::Fade(CanvasGroup& group, float alpha, float duration) {
    return Value<float>(
        KeyOf(group), Ref<Object>(&group), [&group] { return group.alpha(); },
        [&group](const float& a) { group.setAlpha(a); }, alpha, duration);
}

TweenHandle Tweener::AnchorPos(RectTransform& rect, const glm::vec2& position, float duration) {
    return Value<glm::vec2>(
        KeyOf(rect), Ref<Object>(&rect), [&rect] { return rect.anchoredPosition(); },
        [&rect](const glm::vec2& p) { rect.setAnchoredPosition(p); }, position, duration);
}

TweenHandle Tweener::CameraSize(Camera& camera, float size, float duration) {
    return Value<float>(
        KeyOf(camera), Ref<Object>(&camera), [&camera] { return camera.orthographicSize(); },
        [&camera](const float& s) { camera.setOrthographicSize(s); }, size, duration);
}

TweenHandle Tweener::CameraFar(Camera& camera, float farPlane, float duration) {
    return Value<float>(
        KeyOf(camera), Ref<Object>(&camera), [&camera] { return camera.farClipPlane(); },
        [&camera](const float& f) { camera.setFarClipPlane(f); }, farPlane, duration);
}

// A tween that changes no value: the wait is its duration and fn its completion callback. Killing
// it with complete set runs fn at once, and without it fn never runs. No target is set here;
// SetTarget on the handle can supply one.
TweenHandle Tweener::DelayedCall(float delay, std::function<void()> fn, bool realTime) {
    Definition definition;
    definition.duration = std::max(0.0f, delay);
    TweenHandle h = Add(std::move(definition));
    h.SetEase(Ease::Linear).SetUnscaled(realTime).OnComplete(std::move(fn));
    return h;
}

}  // namespace engine
