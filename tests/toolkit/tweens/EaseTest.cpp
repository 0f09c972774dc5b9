/*
 * Checks the easing curves against reference formulas evaluated separately in double precision.
 * One table ties each curve to its name and reference, and two tests share it: the first compares
 * values at fixed points, the second checks the lookup from enumerator to curve. The second uses
 * the row number as the enumerator value, so the rows must stay in enumerator order. A further
 * test pins single values and shapes, such as the overshoot, that a comparison within a tolerance
 * does not spell out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "toolkit/tweens/Ease.h"

using namespace Quillfen::Tweens;

namespace {

// Closed forms of each curve, worked out by hand and evaluated in double precision, so the table's
// compound definitions (through each other, in float) are checked against something independent.
double ElasticOutRef(double t) {
    // The shift of 0.075 is a quarter of the period 0.3, so at t = 0 the sine is -1 and the result
    // is exactly 1 - 1 = 0.
    return std::pow(2.0, -10.0 * t) * std::sin((t - 0.075) * 2.0 * M_PI / 0.3) + 1.0;
}
double BackInRef(double t) {
    // The coefficients differ by 1, which makes the curve reach 1 at t = 1. It is negative until t
    // = 1.70158 / 2.70158, about 0.63.
    return t * t * (2.70158 * t - 1.70158);
}

struct Row {
    const char* name;
    Easer ease;
    std::function<double(double)> reference;
};

const Row kRows[] = {
    {"Linear", Ease::Linear, [](double t) { return t; }},
    {"QuadIn", Ease::QuadIn, [](double t) { return t * t; }},
    {"QuadOut", Ease::QuadOut, [](double t) { return t * (2.0 - t); }},
    {"QuadInOut", Ease::QuadInOut, [](double t) { return t <= 0.5 ? 2.0 * t * t : 1.0 - 2.0 * (1.0 - t) * (1.0 - t); }},
    {"CubeIn", Ease::CubeIn, [](double t) { return t * t * t; }},
    {"CubeOut", Ease::CubeOut, [](double t) { return 1.0 - std::pow(1.0 - t, 3.0); }},
    {"CubeInOut", Ease::CubeInOut,
     [](double t) { return t <= 0.5 ? 4.0 * t * t * t : 1.0 - 4.0 * std::pow(1.0 - t, 3.0); }},
    {"BackIn", Ease::BackIn, BackInRef},
    {"BackOut", Ease::BackOut, [](double t) { return 1.0 - BackInRef(1.0 - t); }},
    {"BackInOut", Ease::BackInOut,
     [](double t) { return t <= 0.5 ? 0.5 * BackInRef(2.0 * t) : 1.0 - 0.5 * BackInRef(2.0 - 2.0 * t); }},
    {"ExpoIn", Ease::ExpoIn, [](double t) { return std::pow(2.0, 10.0 * t - 10.0); }},
    {"ExpoOut", Ease::ExpoOut, [](double t) { return 1.0 - std::pow(2.0, -10.0 * t); }},
    {"ExpoInOut", Ease::ExpoInOut,
     [](double t) {
         // Both halves give 0.5 at t = 0.5, so it does not matter which one takes the midpoint.
         return t <= 0.5 ? 0.5 * std::pow(2.0, 20.0 * t - 10.0) : 1.0 - 0.5 * std::pow(2.0, 10.0 - 20.0 * t);
     }},
    {"SineIn", Ease::SineIn, [](double t) { return 1.0 - std::cos(t * M_PI / 2.0); }},
    {"SineOut", Ease::SineOut, [](double t) { return std::sin(t * M_PI / 2.0); }},
    {"SineInOut", Ease::SineInOut, [](double t) { return (1.0 - std::cos(M_PI * t)) / 2.0; }},
    {"ElasticIn", Ease::ElasticIn, [](double t) { return 1.0 - ElasticOutRef(1.0 - t); }},
    {"ElasticOut", Ease::ElasticOut, ElasticOutRef},
    {"ElasticInOut", Ease::ElasticInOut,
     [](double t) {
         return t <= 0.5 ? 0.5 * (1.0 - ElasticOutRef(1.0 - 2.0 * t)) : 0.5 * ElasticOutRef(2.0 * t - 1.0) + 0.5;
     }},
};

}  // namespace

TEST(TweenEase, EveryCurveMatchesItsClosedForm) {
    // Includes both ends and 0.5, where the InOut curves change halves.
    const float samples[] = {0.0f, 0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 1.0f};
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        for (float t : samples) {
            SCOPED_TRACE(t);
            // Float steps near 1 are about 1.2e-7, so the tolerance leaves room for the rounding
            // of several chained operations.
            EXPECT_NEAR(row.ease(t), row.reference(t), 2e-6);
        }
    }
}

TEST(TweenEase, SinglePrecisionLandmarks) {
    // No special case at 0: an ExpoIn tween does not start exactly at its start value.
    EXPECT_EQ(Ease::ExpoIn(0.0f), 0.0009765625f);
    // 2^-10 is exact in float, so plain equality works; ExpoOut ends that far short of 1.
    EXPECT_EQ(Ease::ExpoOut(1.0f), 1.0f - 0.0009765625f);
    // 2^-5 * sin(150 degrees) + 1.
    EXPECT_NEAR(Ease::ElasticOut(0.5f), 1.015625f, 1e-6f);
    // The overshooting curves leave [0, 1].
    EXPECT_LT(Ease::BackIn(0.3f), 0.0f);
    // The mirror of the line above: 1 - BackIn(0.3), about 1.08.
    EXPECT_GT(Ease::BackOut(0.7f), 1.0f);
    EXPECT_GT(Ease::ElasticOut(0.1f), 1.0f);
    EXPECT_LT(Ease::ElasticIn(0.9f), 0.0f);
    // The minimum of BackIn lies at t = 2 * 1.70158 / (3 * 2.70158).
    const float tMin = 2.0f * 1.70158f / (3.0f * 2.70158f);
    // tMin is where the derivative 3 * 2.70158 * t^2 - 2 * 1.70158 * t is zero, about 0.42; the
    // curve is near -0.1 there. The neighbours on both sides must lie higher.
    EXPECT_NEAR(Ease::BackIn(tMin), BackInRef(tMin), 1e-6);
    EXPECT_LT(Ease::BackIn(tMin), Ease::BackIn(tMin - 0.05f));
    EXPECT_LT(Ease::BackIn(tMin), Ease::BackIn(tMin + 0.05f));
}

TEST(TweenEase, FromTypeFollowsTheEnumeratorAndFallsBackToLinear) {
    // 18 is the index of the last of the 19 rows, so a new curve needs a row and a higher bound.
    for (int i = 0; i <= 18; ++i) {
        SCOPED_TRACE(kRows[i].name);
        EXPECT_EQ(Ease::FromType(static_cast<EaseType>(i)), kRows[i].ease);
    }
    // Ties the last value to its name; the loop compares positions only.
    EXPECT_EQ(Ease::FromType(EaseType::ElasticInOut), Ease::ElasticInOut);
    // Just below the range, just past it, and far outside.
    for (int outside : {-1, 19, 200}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(Ease::FromType(static_cast<EaseType>(outside)), Ease::Linear);
    }
}
