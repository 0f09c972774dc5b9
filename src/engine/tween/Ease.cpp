/*
 * Maps linear progress to eased progress for each curve and translates between curves and their
 * names. EaseValue settles both ends first and then evaluates one formula, with helpers for the
 * bounce and elastic shapes. Most in-out curves are built by InOut from the matching "in" curve.
 * The name table is indexed by the enum's numeric value, so the two must keep the same order.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

// Four parabolas joined where each reaches 1. This works because n is d squared: the first gives n
// / (d * d) = 1 at t = 1 / d, and the later ones are shifted to dip to 0.75, 0.9375 and 0.984375.
// For t = 0.5 the second applies: the offset is about -0.04545, so the result is 0.015625 + 0.75 =
// 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    // The formula alone gives about 1.0005 at t = 1, so the end is returned exactly. InOut relies
    // on this at its midpoint, where it evaluates the curve at 1.
    if (t >= 1.0f) return 1.0f;
    constexpr float c = (2.0f * kPi) / 3.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c) + 1.0f;
}

float InElastic(float t) { return 1.0f - OutElastic(1.0f - t); }

template <class In>
float InOut(In in, float t) {
    // The second half is the first turned around the point (0.5, 0.5). With a square curve, 0.25
    // gives 0.125 and 0.75 gives 0.875. The halves join only if in(1) is 1.
    return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

constexpr std::array<std::string_view, 31> kNames = {
    "Linear",    "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",   "InOutQuad", "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",   "OutQuart",     "InOutQuart", "InQuint", "OutQuint",  "InOutQuint",
    "InExpo",    "OutExpo",   "InOutExpo",  "InCirc",       "OutCirc",  "InOutCirc", "InBack",    "OutBack",
    "InOutBack", "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce", "InOutBounce"};

}  // namespace

float EaseValue(Ease ease, float t) {
    // Exact ends matter for curves whose formula misses them: InExpo would give 2^-10 at t = 0.
    // The limits also keep the square roots of the circular curves real.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    auto pow = [](float base, float e) { return std::pow(base, e); };
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: return InOut([](float x) { return x * x; }, t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - pow(1.0f - t, 3.0f);
        case Ease::InOutCubic: return InOut([](float x) { return x * x * x; }, t);
        case Ease::InQuart: return pow(t, 4.0f);
        case Ease::OutQuart: return 1.0f - pow(1.0f - t, 4.0f);
        case Ease::InOutQuart: return InOut([](float x) { return x * x * x * x; }, t);
        case Ease::InQuint: return pow(t, 5.0f);
        case Ease::OutQuint: return 1.0f - pow(1.0f - t, 5.0f);
        case Ease::InOutQuint: return InOut([](float x) { return x * x * x * x * x; }, t);
        case Ease::InExpo: return pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - pow(2.0f, -10.0f * t);
        case Ease::InOutExpo: return InOut([](float x) { return x <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * x - 10.0f); }, t);
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc: return InOut([](float x) { return 1.0f - std::sqrt(1.0f - x * x); }, t);
        // Leaves the 0 to 1 range on purpose: t = 0.5 gives about -0.088, and OutBack mirrors it
        // with about 1.088.
        case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
        }
        case Ease::InOutBack: {
            constexpr float c = kBack * 1.525f;
            return InOut([](float x) { return x * x * ((c + 1.0f) * x - c); }, t);
        }
        case Ease::InElastic: return InElastic(t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic: return InOut(InElastic, t);
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOut([](float x) { return 1.0f - OutBounce(1.0f - x); }, t);
    }
    return t;
}

std::string_view EaseName(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    // A negative value becomes a huge index in the cast, so it also falls back to "Linear",
    // matching EaseValue's fallback of returning t.
    return i < kNames.size() ? kNames[i] : "Linear";
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace engine
