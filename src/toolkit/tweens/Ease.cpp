/*
 * Evaluates the easing curves as plain functions and publishes them as function pointers. Most Out
 * curves are their In curve turned half round, 1 - In(1 - t), and most InOut curves run In over
 * the first half and Out over the second, each at double speed and half height. Neither t nor the
 * result is clamped, so a curve may leave the range 0 to 1.
 */
#include "toolkit/tweens/Ease.h"

#include <cmath>

namespace Quillfen::Tweens {

namespace {

// The rounded constants the curves were tuned with; keep them float so results match bit for bit.
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackOvershootPlusOne = 2.70158f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticShift = 0.075f;

// The compound curves go through the table (Ease::X), as the in/out/in-out forms are defined by it.
float LinearFn(float t) {
    return t;
}
float QuadInFn(float t) {
    return t * t;
}
float QuadOutFn(float t) {
    return 1.0f - Ease::QuadIn(1.0f - t);
}
float QuadInOutFn(float t) {
    // At 0.25 the first half gives 0.25 * 0.5 = 0.125; at 0.75 the second gives 0.75 * 0.5 + 0.5 =
    // 0.875.
    return t <= 0.5f ? Ease::QuadIn(t * 2.0f) * 0.5f : Ease::QuadOut(t * 2.0f - 1.0f) * 0.5f + 0.5f;
}
float CubeInFn(float t) {
    return t * t * t;
}
float CubeOutFn(float t) {
    return 1.0f - Ease::CubeIn(1.0f - t);
}
float CubeInOutFn(float t) {
    return t <= 0.5f ? Ease::CubeIn(t * 2.0f) * 0.5f : Ease::CubeOut(t * 2.0f - 1.0f) * 0.5f + 0.5f;
}
// Dips below zero before it rises: 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088. The two
// constants differ by one, which makes 1 map to 1.
float BackInFn(float t) {
    return t * t * (kBackOvershootPlusOne * t - kBackOvershoot);
}
float BackOutFn(float t) {
    return 1.0f - Ease::BackIn(1.0f - t);
}
float BackInOutFn(float t) {
    return t <= 0.5f ? Ease::BackIn(t * 2.0f) * 0.5f : Ease::BackOut(t * 2.0f - 1.0f) * 0.5f + 0.5f;
}
// No special case at 0: the curve starts at 2^-10, not at 0.
float ExpoInFn(float t) {
    return std::exp2(10.0f * (t - 1.0f));
}
// Mirrors the offset of ExpoIn: at 1 it gives 1 - 2^-10, about 0.999, just short of the end.
float ExpoOutFn(float t) {
    return 1.0f - Ease::ExpoIn(1.0f - t);
}
float ExpoInOutFn(float t) {
    return t <= 0.5f ? Ease::ExpoIn(t * 2.0f) * 0.5f : Ease::ExpoOut(t * 2.0f - 1.0f) * 0.5f + 0.5f;
}
float SineInFn(float t) {
    return 1.0f - std::cos(t * kHalfPi);
}
float SineOutFn(float t) {
    return std::sin(t * kHalfPi);
}
float SineInOutFn(float t) {
    return 0.5f - 0.5f * std::cos(kPi * t);
}
// Elastic is built the other way round: the Out curve holds the formula.
float ElasticInFn(float t) {
    return 1.0f - Ease::ElasticOut(1.0f - t);
}
float ElasticOutFn(float t) {
    // The shift is a quarter of the period, so at 0 the sine is -1 and the sum 0. At 1 the result
    // is still about 0.0005 too high.
    return std::exp2(-10.0f * t) * std::sin((t - kElasticShift) * kTwoPi / kElasticPeriod) + 1.0f;
}
float ElasticInOutFn(float t) {
    return t <= 0.5f ? Ease::ElasticIn(t * 2.0f) * 0.5f : Ease::ElasticOut(t * 2.0f - 1.0f) * 0.5f + 0.5f;
}

}  // namespace

// Constant-initialised, so curves that call through these pointers work even during static
// initialisation elsewhere.
const Easer Ease::Linear = &LinearFn;
const Easer Ease::QuadIn = &QuadInFn;
const Easer Ease::QuadOut = &QuadOutFn;
const Easer Ease::QuadInOut = &QuadInOutFn;
const Easer Ease::CubeIn = &CubeInFn;
const Easer Ease::CubeOut = &CubeOutFn;
const Easer Ease::CubeInOut = &CubeInOutFn;
const Easer Ease::BackIn = &BackInFn;
const Easer Ease::BackOut = &BackOutFn;
const Easer Ease::BackInOut = &BackInOutFn;
const Easer Ease::ExpoIn = &ExpoInFn;
const Easer Ease::ExpoOut = &ExpoOutFn;
const Easer Ease::ExpoInOut = &ExpoInOutFn;
const Easer Ease::SineIn = &SineInFn;
const Easer Ease::SineOut = &SineOutFn;
const Easer Ease::SineInOut = &SineInOutFn;
const Easer Ease::ElasticIn = &ElasticInFn;
const Easer Ease::ElasticOut = &ElasticOutFn;
const Easer Ease::ElasticInOut = &ElasticInOutFn;

Easer Ease::FromType(EaseType type) {
    // Same order as EaseType; the functions themselves, so the table needs no initialisation order.
    static constexpr Easer kTable[] = {
        &LinearFn,  &QuadInFn,    &QuadOutFn,   &QuadInOutFn,  &CubeInFn,       &CubeOutFn,   &CubeInOutFn,
        &BackInFn,  &BackOutFn,   &BackInOutFn, &ExpoInFn,     &ExpoOutFn,      &ExpoInOutFn, &SineInFn,
        &SineOutFn, &SineInOutFn, &ElasticInFn, &ElasticOutFn, &ElasticInOutFn,
    };
    const int index = static_cast<int>(type);
    // The bound follows the table's size: 19 or -1 falls back to Linear.
    if (index < 0 || index >= static_cast<int>(sizeof(kTable) / sizeof(kTable[0]))) return Linear;
    return kTable[index];
}

}  // namespace Quillfen::Tweens
