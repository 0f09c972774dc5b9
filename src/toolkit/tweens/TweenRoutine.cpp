/*
 * Advances one tween frame by frame, as a state machine that a scheduler resumes through Step. The
 * first Step reads the start value of each property that has a target and keeps it with its range
 * in a slot. Later steps count down delays, write eased values, and close each pass by writing the
 * targets exactly. The next pass then either swaps start and target, which changes the Tween
 * itself, or puts the start back. Components are looked up again for each round of writes, so one
 * that goes away mid-tween is passed over.
 */
#include "toolkit/tweens/TweenRoutine.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/tweens/Tween.h"

namespace Quillfen::Tweens {

using P = TweenProperty;
using Kind = TweenPropertyKind;

// Bare pointers, filled by ResolveParts into a local of the method that needs them and dropped
// when it returns, so none is kept from one frame to the next. After a successful resolve only
// transform is sure to be non-null.
struct TweenRoutine::Parts {
    engine::Transform* transform = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::Image* image = nullptr;
    engine::Renderer* renderer = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
};

namespace {

// Squared distance under which two size deltas or colours count as the same.
constexpr float kSquaredEpsilon = 9.9999994e-11f;
// |dot| above which two rotations count as the same (and the angle between them as 0).
constexpr float kQuatSameDot = 0.999999f;
constexpr float kRadToDeg = 57.29578f;
// Angles and world values are read back through quaternions and matrices, which never give back the
// exact number written; these tolerances stand in for exact equality there.
constexpr float kAngleEpsilon = 1e-3f;
constexpr float kWorldRelativeEpsilon = 1e-5f;

// Indexed by the enumerator's value, so the order must stay that of TweenProperty.
constexpr const char* kNames[kTweenPropertyCount] = {
    "alpha",
    "anchoredX",
    "anchoredY",
    "sizeDelta",
    "fillAmount",
    "scaleX",
    "scaleY",
    "rotationX",
    "rotationY",
    "rotationZ",
    "trRotationX",
    "trRotationY",
    "trRotationZ",
    "materialColor",
    "spriteRendererColor",
    "positionX",
    "positionY",
    "positionZ",
    "localPositionX",
    "localPositionY",
    "localPositionZ",
    "localScaleX",
    "localScaleY",
    "localScaleZ",
    "trPositionVector",
    "trLocalPositionVector",
    "trRotationQuaternion",
    "trLocalRotationQuaternion",
};

int Index(P p) {
    return static_cast<int>(p);
}
// Turns a run of X, Y, Z enumerators into a vector index: LocalPositionZ is 20 and LocalPositionX
// is 18, which gives component 2. It relies on the three standing next to each other in the enum.
int Axis(P p, P first) {
    return Index(p) - Index(first);
}

// Decides which target accessor and which slot fields a property uses. A property without a case
// here counts as Scalar and then needs an entry in FloatTarget too, because IsSet dereferences
// that result unchecked.
Kind KindOf(P p) {
    switch (p) {
        case P::RotationX:
        case P::RotationY:
        case P::RotationZ:
        case P::TrRotationX:
        case P::TrRotationY:
        case P::TrRotationZ:
            return Kind::Angle;
        case P::SizeDelta:
        case P::TrPositionVector:
        case P::TrLocalPositionVector:
            return Kind::Vector;
        case P::TrRotationQuaternion:
        case P::TrLocalRotationQuaternion:
            return Kind::Quat;
        case P::MaterialColor:
        case P::SpriteRendererColor:
            return Kind::Color;
        default:
            return Kind::Scalar;
    }
}

// Hands out a pointer to the tween's own field rather than its value, so that StartPass can
// exchange the target in place. Vector, rotation and colour properties give null; callers check
// KindOf first.
std::optional<float>* FloatTarget(Tween& t, P p) {
    switch (p) {
        case P::Alpha:
            return &t.alpha;
        case P::AnchoredX:
            return &t.anchoredX;
        case P::AnchoredY:
            return &t.anchoredY;
        case P::FillAmount:
            return &t.fillAmount;
        case P::ScaleX:
            return &t.scaleX;
        case P::ScaleY:
            return &t.scaleY;
        case P::RotationX:
            return &t.rotationX;
        case P::RotationY:
            return &t.rotationY;
        case P::RotationZ:
            return &t.rotationZ;
        case P::TrRotationX:
            return &t.trRotationX;
        case P::TrRotationY:
            return &t.trRotationY;
        case P::TrRotationZ:
            return &t.trRotationZ;
        case P::PositionX:
            return &t.positionX;
        case P::PositionY:
            return &t.positionY;
        case P::PositionZ:
            return &t.positionZ;
        case P::LocalPositionX:
            return &t.localPositionX;
        case P::LocalPositionY:
            return &t.localPositionY;
        case P::LocalPositionZ:
            return &t.localPositionZ;
        case P::LocalScaleX:
            return &t.localScaleX;
        case P::LocalScaleY:
            return &t.localScaleY;
        case P::LocalScaleZ:
            return &t.localScaleZ;
        default:
            return nullptr;
    }
}

// Whatever is not MaterialColor falls to the sprite colour, so call this only for properties of
// Kind::Color.
std::optional<glm::vec4>* ColorTarget(Tween& t, P p) {
    return p == P::MaterialColor ? &t.materialColor : &t.spriteRendererColor;
}

std::optional<glm::quat>* QuatTarget(Tween& t, P p) {
    return p == P::TrRotationQuaternion ? &t.trRotationQuaternion : &t.trLocalRotationQuaternion;
}

bool VectorSet(const Tween& t, P p) {
    switch (p) {
        case P::SizeDelta:
            return t.sizeDelta.has_value();
        case P::TrPositionVector:
            return t.trPositionVector.has_value();
        default:
            return t.trLocalPositionVector.has_value();
    }
}

// Size deltas travel as 3-vectors with z = 0.
glm::vec3 VectorTarget(const Tween& t, P p) {
    // The optionals are dereferenced unchecked, so the property must have passed IsSet. Slots meet
    // this, since Capture makes them only for set properties and a reversal replaces a target
    // without clearing it.
    switch (p) {
        case P::SizeDelta:
            return glm::vec3(*t.sizeDelta, 0.0f);
        case P::TrPositionVector:
            return *t.trPositionVector;
        default:
            return *t.trLocalPositionVector;
    }
}

void SetVectorTarget(Tween& t, P p, const glm::vec3& v) {
    switch (p) {
        case P::SizeDelta:
            t.sizeDelta = glm::vec2(v);
            break;
        case P::TrPositionVector:
            t.trPositionVector = v;
            break;
        default:
            t.trLocalPositionVector = v;
            break;
    }
}

// Takes a mutable Tween only because the pointer accessors do; nothing is changed here.
bool IsSet(Tween& t, P p) {
    switch (KindOf(p)) {
        case Kind::Scalar:
        case Kind::Angle:
            return FloatTarget(t, p)->has_value();
        case Kind::Vector:
            return VectorSet(t, p);
        case Kind::Quat:
            return QuatTarget(t, p)->has_value();
        case Kind::Color:
            return ColorTarget(t, p)->has_value();
    }
    return false;
}

// Must agree with Available: whatever is tested there against a component other than the Transform
// needs its name here, as Capture puts the result in its warning.
const char* NeededComponent(P p) {
    switch (p) {
        case P::Alpha:
            return "CanvasGroup";
        case P::AnchoredX:
        case P::AnchoredY:
        case P::SizeDelta:
            return "RectTransform";
        case P::FillAmount:
            return "Image";
        case P::MaterialColor:
            return "Renderer";
        case P::SpriteRendererColor:
            return "SpriteRenderer";
        default:
            return nullptr;  // the Transform, always there
    }
}

// The component struct is a private member of TweenRoutine and cannot be named out here, so this
// and the read and write helpers take it as a deduced template parameter.
template <class Parts>
bool Available(const Parts& s, P p) {
    switch (p) {
        case P::Alpha:
            return s.group != nullptr;
        case P::AnchoredX:
        case P::AnchoredY:
        case P::SizeDelta:
            return s.rect != nullptr;
        case P::FillAmount:
            return s.image != nullptr;
        case P::MaterialColor:
            return s.renderer != nullptr;
        case P::SpriteRendererColor:
            return s.spriteRenderer != nullptr;
        default:
            return s.transform != nullptr;
    }
}

// Scalars and angles; angles come back as the transform's normalised Euler angles.
template <class Parts>
float ReadFloat(const Parts& s, P p) {
    // Bound before the switch, so even an alpha or fill read needs a resolved transform. The
    // component pointers are not tested below; Available has to be asked first.
    const engine::Transform& tr = *s.transform;
    switch (p) {
        case P::Alpha:
            return s.group->alpha();
        case P::AnchoredX:
            return s.rect->anchoredPosition().x;
        case P::AnchoredY:
            return s.rect->anchoredPosition().y;
        case P::FillAmount:
            return s.image->fillAmount();
        case P::ScaleX:
            return tr.localScale().x;
        case P::ScaleY:
            return tr.localScale().y;
        case P::RotationX:
        case P::RotationY:
        case P::RotationZ:
            return tr.localEulerAngles()[Axis(p, P::RotationX)];
        case P::TrRotationX:
        case P::TrRotationY:
        case P::TrRotationZ:
            return tr.eulerAngles()[Axis(p, P::TrRotationX)];
        case P::PositionX:
        case P::PositionY:
        case P::PositionZ:
            return tr.position()[Axis(p, P::PositionX)];
        case P::LocalPositionX:
        case P::LocalPositionY:
        case P::LocalPositionZ:
            return tr.localPosition()[Axis(p, P::LocalPositionX)];
        case P::LocalScaleX:
        case P::LocalScaleY:
        case P::LocalScaleZ:
            return tr.localScale()[Axis(p, P::LocalScaleX)];
        default:
            return 0.0f;
    }
}

// Writes one component; the other components of the same vector are re-read and kept.
template <class Parts>
void WriteFloat(const Parts& s, P p, float v) {
    engine::Transform& tr = *s.transform;
    switch (p) {
        case P::Alpha:
            s.group->setAlpha(v);
            break;
        case P::AnchoredX:
            s.rect->setAnchoredPosition({v, s.rect->anchoredPosition().y});
            break;
        case P::AnchoredY:
            s.rect->setAnchoredPosition({s.rect->anchoredPosition().x, v});
            break;
        case P::FillAmount:
            s.image->setFillAmount(v);
            break;
        case P::ScaleX:
            tr.setLocalScale({v, tr.localScale().y, tr.localScale().z});
            break;
        case P::ScaleY:
            tr.setLocalScale({tr.localScale().x, v, tr.localScale().z});
            break;
        case P::RotationX:
        case P::RotationY:
        case P::RotationZ: {
            // A rotation has no separate axes to set: all three angles are read back, one is
            // replaced and the three are written together. Two rotation properties in one tween
            // therefore build on each other's result within a frame.
            glm::vec3 e = tr.localEulerAngles();
            e[Axis(p, P::RotationX)] = v;
            tr.setLocalEulerAngles(e);
            break;
        }
        case P::TrRotationX:
        case P::TrRotationY:
        case P::TrRotationZ: {
            glm::vec3 e = tr.eulerAngles();
            e[Axis(p, P::TrRotationX)] = v;
            tr.setEulerAngles(e);
            break;
        }
        case P::PositionX:
        case P::PositionY:
        case P::PositionZ: {
            glm::vec3 pos = tr.position();
            pos[Axis(p, P::PositionX)] = v;
            tr.setPosition(pos);
            break;
        }
        case P::LocalPositionX:
        case P::LocalPositionY:
        case P::LocalPositionZ: {
            glm::vec3 pos = tr.localPosition();
            pos[Axis(p, P::LocalPositionX)] = v;
            tr.setLocalPosition(pos);
            break;
        }
        case P::LocalScaleX:
        case P::LocalScaleY:
        case P::LocalScaleZ: {
            glm::vec3 scale = tr.localScale();
            scale[Axis(p, P::LocalScaleX)] = v;
            tr.setLocalScale(scale);
            break;
        }
        default:
            break;
    }
}

template <class Parts>
glm::vec3 ReadVector(const Parts& s, P p) {
    switch (p) {
        case P::SizeDelta:
            return glm::vec3(s.rect->sizeDelta(), 0.0f);
        case P::TrPositionVector:
            return s.transform->position();
        default:
            return s.transform->localPosition();
    }
}

template <class Parts>
void WriteVector(const Parts& s, P p, const glm::vec3& v) {
    switch (p) {
        case P::SizeDelta:
            s.rect->setSizeDelta(glm::vec2(v));
            break;
        case P::TrPositionVector:
            s.transform->setPosition(v);
            break;
        default:
            s.transform->setLocalPosition(v);
            break;
    }
}

template <class Parts>
glm::quat ReadQuat(const Parts& s, P p) {
    return p == P::TrRotationQuaternion ? s.transform->rotation() : s.transform->localRotation();
}

template <class Parts>
void WriteQuat(const Parts& s, P p, const glm::quat& q) {
    if (p == P::TrRotationQuaternion)
        s.transform->setRotation(q);
    else
        s.transform->setLocalRotation(q);
}

// Returns a reference into the material, so the same call serves to read the start colour and to
// write the blended one.
template <class Parts>
glm::vec4& ColorOf(const Parts& s, P p) {
    return p == P::MaterialColor ? s.renderer->material().color : s.spriteRenderer->material().color;
}

// Angle between two rotations in degrees; 0 when they are practically the same.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negation are the same rotation, hence the absolute value, which also
    // keeps the result within 0 to 180. A quarter turn has a dot of about 0.7071, its acos is
    // 0.7854, and doubled and converted that gives 90 degrees.
    const float d = std::abs(glm::dot(a, b));
    // The cut-off lies at about 0.16 degrees. StartPass and WriteAt compare the result with
    // exactly 0, so they depend on this early return.
    if (d > kQuatSameDot) return 0.0f;
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

// Moves by a distance toward the target, never past it; a negative distance moves away.
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float distance) {
    const glm::vec3 d = to - from;
    const float sq = glm::dot(d, d);
    // From (0,0,0) to (3,4,0), a distance of 2.5 gives (1.5,2,0), while 6 gives the target because
    // 25 <= 36. The sign is tested first since squaring would make -6 look like an arrival. Equal
    // points return here too, before the division by a zero length.
    if (sq == 0.0f || (distance >= 0.0f && sq <= distance * distance)) return to;
    return from + d / std::sqrt(sq) * distance;
}

// Spherical interpolation the short way round, also for t outside [0, 1].
glm::quat SlerpUnclamped(const glm::quat& a, glm::quat b, float t) {
    float c = glm::dot(a, b);
    // Negating one quaternion keeps its rotation but picks the shorter of the two arcs.
    if (c < 0.0f) {
        b = -b;
        c = -c;
    }
    // For nearly equal rotations the sine of the angle is close to 0 and the division below would
    // lose its precision, so a normalised straight blend replaces it.
    if (c > 0.9995f) return glm::normalize(a + (b - a) * t);
    const float theta = std::acos(std::min(c, 1.0f));
    const float s = std::sin(theta);
    return glm::normalize(a * (std::sin((1.0f - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

bool NearlyEqual(float a, float b) {
    return std::abs(a - b) <= kWorldRelativeEpsilon * std::max({1.0f, std::abs(a), std::abs(b)});
}

bool SameAngle(float a, float b) {
    // Angles on either side of the wrap must compare as close: 359.9995 and 0.0002 differ by
    // 359.9993, but 360 minus that is 0.0007, which is within the tolerance.
    const float d = std::abs(engine::NormalizeAngle(a) - engine::NormalizeAngle(b));
    return std::min(d, 360.0f - d) <= kAngleEpsilon;
}

// Whether a property already stands at its target (the test that starts a reversal or a reset).
bool AtTarget(P p, float current, float target) {
    switch (p) {
        case P::RotationX:
        case P::RotationY:
        case P::RotationZ:
        case P::TrRotationX:
        case P::TrRotationY:
        case P::TrRotationZ:
            return SameAngle(current, target);
        case P::PositionX:
        case P::PositionY:
        case P::PositionZ:
            return NearlyEqual(current, target);
        default:
            // Exact equality works here because WriteTargets stores the target itself, not an
            // eased sum. If the getter reports any other number, the property sits out the
            // reversal or reset.
            return current == target;
    }
}

bool AtTarget(P p, const glm::vec3& current, const glm::vec3& target) {
    const glm::vec3 d = current - target;
    switch (p) {
        case P::SizeDelta:
            // Compares squared lengths, so the allowed difference is about 0.00001 units.
            return glm::dot(d, d) < kSquaredEpsilon;
        case P::TrPositionVector:
            return NearlyEqual(current.x, target.x) && NearlyEqual(current.y, target.y) &&
                   NearlyEqual(current.z, target.z);
        default:
            return current == target;
    }
}

}  // namespace

// Nothing is read from the target yet; start values are taken on the first Step.
TweenRoutine::TweenRoutine(std::shared_ptr<Tween> tween, engine::Engine& engine)
    : tween_(std::move(tween)), engine_(&engine) {}

// Both delays and the pass itself count down with this value, so timeScaled governs all of them
// alike.
float TweenRoutine::Delta() const {
    return engine_->time().delta(tween_->timeScaled);
}

bool TweenRoutine::TargetGone() const {
    // A tween made without a target has nothing to lose.
    return tween_->targetObject.key() != nullptr && !tween_->targetObject.alive();
}

// Returns false when the target object is gone, and then leaves parts untouched. Otherwise a
// component that was missing or has since been destroyed simply comes out as null, for Available
// to catch.
bool TweenRoutine::ResolveParts(Parts& parts) const {
    engine::GameObject* go = tween_->targetObject.get();
    if (!go) return false;
    parts.transform = &go->transform();
    parts.group = group_.get();
    parts.rect = rect_.get();
    parts.image = image_.get();
    parts.renderer = renderer_.get();
    parts.spriteRenderer = spriteRenderer_.get();
    return true;
}

// Runs once, on the first Step. The duration and both flags are copied, so changing them on the
// Tween later has no effect on this run, whereas repeatDelay is read again after a pass.
void TweenRoutine::Init() {
    const Tween& t = *tween_;
    elapsed_ = 0.0f;
    tweenTime_ = t.time;
    delay_ = 0.0f;
    repeatDelay_ = 0.0f;
    count_ = 0;
    loop_ = false;
    repeatCount_ = 1;
    reverse_ = false;
    if (t.repeatCount) {
        repeatCount_ = *t.repeatCount;
        // Zero means endless: the limit is kept one above the passes done, here 1, and Step raises
        // it after each pass. A negative count is taken as it is and completes straight after
        // onStart without a single pass.
        if (repeatCount_ == 0) {
            loop_ = true;
            repeatCount_ = count_ + 1;
        }
    }
    if (t.reverse) reverse_ = *t.reverse;
    // Start values are taken before the start delay runs, so a change made to a tweened property
    // during the delay is overwritten by the first eased write.
    Capture();
    if (t.delay) delay_ = *t.delay;
    if (t.repeatDelay) repeatDelay_ = *t.repeatDelay;
}

// Packs the set properties into the front of slots_ in enum order. Writes follow that order, so
// where two properties drive the same value, such as ScaleX and LocalScaleX, the later one wins.
void TweenRoutine::Capture() {
    Tween& t = *tween_;
    slotCount_ = 0;
    engine::GameObject* go = t.targetObject.get();
    // A tween without a target keeps zero slots; its delays, passes and callbacks still run, which
    // makes it a plain timer.
    if (!go) return;
    group_ = go->GetComponent<engine::CanvasGroup>();
    rect_ = go->GetComponent<engine::RectTransform>();
    image_ = go->GetComponent<engine::Image>();
    renderer_ = go->GetComponent<engine::Renderer>();
    spriteRenderer_ = go->GetComponent<engine::SpriteRenderer>();
    Parts s;
    ResolveParts(s);
    for (int i = 0; i < kTweenPropertyCount; ++i) {
        const P p = static_cast<P>(i);
        if (!IsSet(t, p)) continue;
        if (!Available(s, p)) {
            // Callers only ask for what their targets carry; if one does not, leave that value alone.
            spdlog::warn("Tween on '{}': no {} for {}, left alone", go->name(), NeededComponent(p), kNames[i]);
            continue;
        }
        // Each property is visited once, so the count cannot pass the size of the array. The
        // slot's index is not the property's index, which is why the property is stored in it.
        Slot& slot = slots_[static_cast<std::size_t>(slotCount_++)];
        slot = Slot{};
        slot.property = p;
        switch (KindOf(p)) {
            case Kind::Scalar:
                slot.start = ReadFloat(s, p);
                slot.range = **FloatTarget(t, p) - slot.start;
                break;
            case Kind::Angle:
                slot.start = engine::NormalizeAngle(ReadFloat(s, p));
                slot.range = **FloatTarget(t, p) - slot.start;  // no shortest way: 350 -> 10 turns -340
                break;
            case Kind::Vector: {
                const glm::vec3 start = ReadVector(s, p);
                slot.startVector = glm::vec4(start, 0.0f);
                // The range is a length here, and WriteAt travels range * e along the line to the
                // target.
                slot.range = glm::distance(start, VectorTarget(t, p));
                break;
            }
            case Kind::Quat:
                slot.startRotation = ReadQuat(s, p);
                slot.range = AngleBetween(slot.startRotation, **QuatTarget(t, p));
                break;
            case Kind::Color:
                // Colours leave range unused; WriteAt blends from startVector straight to the
                // target.
                slot.startVector = ColorOf(s, p);
                break;
        }
    }
}

// Prepares the values for a pass. After a completed pass each property normally stands at its
// target and is swapped or reset. On a first pass it usually does not, and is left alone. A
// property that something else has moved in between also keeps its old start and target.
void TweenRoutine::StartPass() {
    Tween& t = *tween_;
    Parts s;
    if (!ResolveParts(s)) return;
    for (int i = 0; i < slotCount_; ++i) {
        Slot& slot = slots_[static_cast<std::size_t>(i)];
        const P p = slot.property;
        if (!Available(s, p)) continue;
        switch (KindOf(p)) {
            case Kind::Scalar:
            case Kind::Angle: {
                std::optional<float>& target = *FloatTarget(t, p);
                float current = ReadFloat(s, p);
                if (KindOf(p) == Kind::Angle) current = engine::NormalizeAngle(current);
                if (!AtTarget(p, current, *target)) break;
                // The order of the three assignments matters: the old start must reach the target
                // before it is overwritten, and the range needs both new ends. A run from 2 to 5
                // with range 3 becomes 5 to 2 with range -3.
                if (reverse_) {
                    target = slot.start;
                    slot.start = current;
                    slot.range = *target - slot.start;
                } else {
                    WriteFloat(s, p, slot.start);
                }
                break;
            }
            case Kind::Vector: {
                const glm::vec3 current = ReadVector(s, p);
                const glm::vec3 target = VectorTarget(t, p);
                if (!AtTarget(p, current, target)) break;
                if (reverse_) {
                    // Copied out first, because startVector is overwritten before the new distance
                    // is measured.
                    const glm::vec3 newTarget(slot.startVector);
                    SetVectorTarget(t, p, newTarget);
                    slot.startVector = glm::vec4(current, 0.0f);
                    slot.range = glm::distance(current, newTarget);
                } else {
                    WriteVector(s, p, glm::vec3(slot.startVector));
                }
                break;
            }
            case Kind::Quat: {
                std::optional<glm::quat>& target = *QuatTarget(t, p);
                const glm::quat current = ReadQuat(s, p);
                // AngleBetween returns exactly 0 for near-equal rotations, so this is a test with
                // a tolerance in spite of the plain comparison.
                if (AngleBetween(current, *target) != 0.0f) break;
                if (reverse_) {
                    target = slot.startRotation;
                    slot.startRotation = current;
                    slot.range = AngleBetween(current, *target);
                } else {
                    WriteQuat(s, p, slot.startRotation);
                }
                break;
            }
            // Without reversal a repeated colour needs no reset, as the pass's first WriteAt
            // blends from startVector again.
            case Kind::Color: {
                if (!reverse_) break;  // colours only take part in a reversal
                std::optional<glm::vec4>& target = *ColorTarget(t, p);
                const glm::vec4 current = ColorOf(s, p);
                const glm::vec4 d = current - *target;
                if (glm::dot(d, d) >= kSquaredEpsilon) break;
                target = slot.startVector;
                slot.startVector = current;
                break;
            }
        }
    }
}

// Writes all slots at eased progress e, which an ease may take outside 0 to 1. Scalars and angles
// follow it both ways, vectors and rotations stop at the target but may back away from the start,
// and colours hold at either end.
void TweenRoutine::WriteAt(float e) {
    Tween& t = *tween_;
    Parts s;
    if (!ResolveParts(s)) return;
    for (int i = 0; i < slotCount_; ++i) {
        const Slot& slot = slots_[static_cast<std::size_t>(i)];
        const P p = slot.property;
        if (!Available(s, p)) continue;  // the component went away mid-tween
        switch (KindOf(p)) {
            case Kind::Scalar:
            case Kind::Angle:
                // With start 2 and target 5 the range is 3: e = 0.5 writes 3.5 and an overshooting
                // e = 1.1 writes 5.3.
                WriteFloat(s, p, slot.start + slot.range * e);
                break;
            case Kind::Vector:
                WriteVector(s, p, MoveTowards(glm::vec3(slot.startVector), VectorTarget(t, p), slot.range * e));
                break;
            case Kind::Quat: {
                // A zero range takes the direct write, since the division below would be 0 / 0.
                // Otherwise a range of 90 with e = 0.5 turns 45 degrees, and progress is capped at
                // 1.
                const glm::quat& target = **QuatTarget(t, p);
                // The range is the angle between start and target, so this turns range * e degrees.
                if (slot.range == 0.0f)
                    WriteQuat(s, p, target);
                else
                    WriteQuat(s, p,
                              SlerpUnclamped(slot.startRotation, target, std::min(1.0f, slot.range * e / slot.range)));
                break;
            }
            case Kind::Color: {
                const float c = std::clamp(e, 0.0f, 1.0f);
                ColorOf(s, p) = slot.startVector + (**ColorTarget(t, p) - slot.startVector) * c;
                break;
            }
        }
    }
}

// Ends a pass on the stored targets themselves, whatever the ease returns at its end and however
// start + range rounds. The exact comparison in AtTarget counts on this at the head of the next
// pass.
void TweenRoutine::WriteTargets() {
    Tween& t = *tween_;
    Parts s;
    if (!ResolveParts(s)) return;
    for (int i = 0; i < slotCount_; ++i) {
        const P p = slots_[static_cast<std::size_t>(i)].property;
        if (!Available(s, p)) continue;
        switch (KindOf(p)) {
            case Kind::Scalar:
            case Kind::Angle:
                WriteFloat(s, p, **FloatTarget(t, p));
                break;
            case Kind::Vector:
                WriteVector(s, p, VectorTarget(t, p));
                break;
            case Kind::Quat:
                WriteQuat(s, p, **QuatTarget(t, p));
                break;
            case Kind::Color:
                ColorOf(s, p) = **ColorTarget(t, p);
                break;
        }
    }
}

// Each phase either returns to wait a frame or sets phase_ and goes on, so work that needs no
// waiting happens within a single call. tween_ holds a share of the Tween, so the reference t
// stays valid even if a callback drops the caller's last pointer.
engine::RoutineStep TweenRoutine::Step() {
    using engine::RoutineStep;
    Tween& t = *tween_;
    // Checked on every resumption and after every callback, since callbacks may cancel or destroy.
    auto halted = [&] { return t.cancelled || TargetGone(); };
    auto endSilently = [&] {
        // No caller callbacks; only the Juggler's bookkeeping, so its list does not keep dead tweens.
        if (!t.cancelled && t.onEnd) t.onEnd(t);
        return RoutineStep::Done;
    };
    if (halted()) return endSilently();

    // Leaving the switch with break comes back here and dispatches on the new phase_. A tween of
    // zero time with three passes and no delays therefore finishes in one Step.
    for (;;) {
        switch (phase_) {
            case Phase::Init:
                Init();
                phase_ = Phase::StartDelay;
                [[fallthrough]];
            case Phase::StartDelay:
                // Waits whole frames and drops the excess: a delay of 0.05 at 0.02 a frame goes
                // 0.03, 0.01, -0.01, and the tween starts on the fourth call.
                if (delay_ > 0.0f) {
                    delay_ -= Delta();
                    return RoutineStep::NextFrame;
                }
                phase_ = Phase::PassHead;
                if (t.onStart) {
                    t.onStart();
                    if (halted()) return endSilently();
                }
                break;
            case Phase::PassHead:
                // Tested before a pass begins, so count_ is the number of passes finished.
                if (count_ >= repeatCount_) {
                    if (t.onComplete) {
                        // Only cancellation needs a check here: if the callback destroyed the
                        // target, onEnd is due either way.
                        t.onComplete();
                        if (t.cancelled) return RoutineStep::Done;
                    }
                    if (t.onEnd) t.onEnd(t);
                    return RoutineStep::Done;
                }
                passWaited_ = false;
                phase_ = Phase::RepeatDelay;
                [[fallthrough]];
            case Phase::RepeatDelay:
                // Init fills repeatDelay_ as well, so this wait also precedes the first pass,
                // after onStart.
                if (repeatDelay_ > 0.0f) {
                    repeatDelay_ -= Delta();
                    passWaited_ = true;
                    return RoutineStep::NextFrame;
                }
                phase_ = Phase::Stepping;
                // Called once the repeat delay is over but before StartPass, so the callback still
                // finds the properties where the last pass left them.
                if (count_ > 0 && t.onRepeat) {
                    t.onRepeat();
                    if (halted()) return endSilently();
                }
                // Reached only on the way in from the delay; later frames of the pass resume at
                // Stepping, so a pass is swapped or reset once.
                StartPass();
                [[fallthrough]];
            case Phase::Stepping: {
                // The value is written before time advances. With a time of 0.05 and 0.02 a frame,
                // progress is 0, 0.4 and 0.8, and the fourth call writes the targets. A time of
                // zero skips the block, which also keeps the division from meeting a zero.
                if (elapsed_ < tweenTime_) {
                    const float dt = Delta();
                    const float remaining = tweenTime_ - elapsed_;
                    const Easer ease = t.ease ? t.ease : Ease::Linear;
                    WriteAt(ease(elapsed_ / tweenTime_));
                    // Landing exactly on the pass time: elapsed + (time - elapsed) may round below it.
                    elapsed_ = dt >= remaining ? tweenTime_ : elapsed_ + dt;
                    passWaited_ = true;
                    return RoutineStep::NextFrame;
                }
                WriteTargets();
                ++count_;
                // Keeps the limit one ahead of the count, so PassHead does not end an endless
                // tween.
                if (loop_) repeatCount_ = count_ + 1;
                // The delay is renewed unless the tween reverses and the limit is even. In an
                // endless reversing tween the limit is 2 after the first pass, so the way back
                // follows at once, and 3 after the second, so the wait falls between round trips.
                // With a fixed count its parity decides for the whole run.
                if (!(reverse_ && repeatCount_ % 2 == 0) && t.repeatDelay) repeatDelay_ = *t.repeatDelay;
                elapsed_ = 0.0f;
                phase_ = Phase::PassHead;
                // An endless tween whose passes take no time would never give the frame back: each such
                // pass takes one frame.
                if (loop_ && !passWaited_) return RoutineStep::NextFrame;
                break;
            }
        }
    }
}

}  // namespace Quillfen::Tweens
