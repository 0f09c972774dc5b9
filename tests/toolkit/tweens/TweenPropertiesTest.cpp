/*
 * These tests check what a tween writes: which component value each TweenParams field drives, and
 * how scalars, angles, vectors, rotations and colours behave when an ease leaves the range 0 to 1.
 * A table pairs every tested field with a function that reads the value back and with the expected
 * end, and one test runs the whole table through start, middle and end. The other tests single out
 * one rule each, such as clamping, the direction of a turn, the way back of a ping-pong or a
 * missing component. Most use 0.09 s, which is six frames, so that the end falls clearly between
 * two frame sums.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "TweenFixture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/tweens/Ease.h"
#include "toolkit/tweens/Juggler.h"

using namespace Quillfen::Tweens;
using engine::GameObject;

namespace {

// Takes degrees, while glm::angleAxis wants radians.
glm::quat AboutZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}
// Results are compared number by number, so a quaternion and its negation would count as different
// although they are the same rotation.
std::vector<float> Q(const glm::quat& q) {
    return {q.w, q.x, q.y, q.z};
}
std::vector<float> V(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
std::vector<float> V(const glm::vec4& v) {
    return {v.x, v.y, v.z, v.w};
}
// Euler angles come back in [0, 360); a hair below 0 reads as 359.99, so compare in (-180, 180].
float Signed(float degrees) {
    // For example 359.99 becomes about -0.01, which is near an expected 0, while 180 stays 180.
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}
std::vector<float> E(const glm::vec3& e) {
    return {Signed(e.x), Signed(e.y), Signed(e.z)};
}

class TweenProperties : public TweenFixture {
protected:
    // A UI element and a sprite under a parent that is moved and turned, so that world and local
    // values differ.
    TweenProperties() {
        // With the parent at x = 10 and turned by 30 degrees, a child at local zero reads world x
        // = 10 and world z angle 30. A tween that mixed up the two spaces would miss its goal.
        parent.transform().setLocalPosition({10.0f, 0.0f, 0.0f});
        parent.transform().setLocalRotation(AboutZ(30.0f));
        // Passing false keeps the child's local values, so it takes on the parent's offset and
        // turn in world space.
        target.SetParent(&parent, false);
        target.AddComponent<engine::RectTransform>();
        target.AddComponent<engine::CanvasGroup>();
        target.AddComponent<engine::Image>();
        target.AddComponent<engine::SpriteRenderer>();
    }
    // Member initialisers run before the constructor body and after the base fixture, so the
    // engine already exists here and both objects exist when the body links them.
    GameObject& parent = Object("parent");
    GameObject& target = Object("target");
};

// One row of the table. The function read must return as many numbers as goal holds, in the same
// order. Goal also lists the neighbours that the tween should leave alone, so a write to the wrong
// axis is caught.
struct PropertyCase {
    const char* name;
    TweenParams params;
    std::function<std::vector<float>(GameObject&)> read;
    std::vector<float> goal;
};

// Goals are full readings taken from an object under the fixture's parent. For trRotationX that
// gives {40, 0, 30}, since the world z angle of 30 comes from the parent and must survive, and for
// positionX {14, 0, 0}, starting from world x = 10. The fields scaleX and localScaleX are both
// read through localScale, as are their y partners.
std::vector<PropertyCase> AllProperties() {
    using TP = TweenParams;
    // The readers that use this helper capture it by value, because they are called after this
    // function has returned and its locals are gone.
    auto rect = [](GameObject& g) -> engine::RectTransform& { return *g.GetComponent<engine::RectTransform>(); };
    // No plain Renderer is added to these objects, so the lookup has to be answered by a derived
    // component such as the SpriteRenderer.
    auto color = [](GameObject& g) -> glm::vec4& { return g.GetComponent<engine::Renderer>()->material().color; };
    return {
        {"alpha",
         TP{.alpha = 0.0f},
         [](GameObject& g) { return std::vector<float>{g.GetComponent<engine::CanvasGroup>()->alpha()}; },
         {0.0f}},
        {"anchoredX",
         TP{.anchoredX = 40.0f},
         [=](GameObject& g) { return std::vector<float>{rect(g).anchoredPosition().x}; },
         {40.0f}},
        {"anchoredY",
         TP{.anchoredY = -40.0f},
         [=](GameObject& g) { return std::vector<float>{rect(g).anchoredPosition().y}; },
         {-40.0f}},
        {"sizeDelta",
         TP{.sizeDelta = glm::vec2(300.0f, 50.0f)},
         [=](GameObject& g) {
             auto s = rect(g).sizeDelta();
             return std::vector<float>{s.x, s.y};
         },
         {300.0f, 50.0f}},
        {"fillAmount",
         TP{.fillAmount = 0.25f},
         [](GameObject& g) { return std::vector<float>{g.GetComponent<engine::Image>()->fillAmount()}; },
         {0.25f}},
        {"scaleX", TP{.scaleX = 2.0f}, [](GameObject& g) { return V(g.transform().localScale()); }, {2.0f, 1.0f, 1.0f}},
        {"scaleY", TP{.scaleY = 0.5f}, [](GameObject& g) { return V(g.transform().localScale()); }, {1.0f, 0.5f, 1.0f}},
        {"rotationX",
         TP{.rotationX = 40.0f},
         [](GameObject& g) { return E(g.transform().localEulerAngles()); },
         {40.0f, 0.0f, 0.0f}},
        {"rotationY",
         TP{.rotationY = 50.0f},
         [](GameObject& g) { return E(g.transform().localEulerAngles()); },
         {0.0f, 50.0f, 0.0f}},
        {"rotationZ",
         TP{.rotationZ = 90.0f},
         [](GameObject& g) { return E(g.transform().localEulerAngles()); },
         {0.0f, 0.0f, 90.0f}},
        {"trRotationX",
         TP{.trRotationX = 40.0f},
         [](GameObject& g) { return E(g.transform().eulerAngles()); },
         {40.0f, 0.0f, 30.0f}},
        {"trRotationY",
         TP{.trRotationY = 50.0f},
         [](GameObject& g) { return E(g.transform().eulerAngles()); },
         {0.0f, 50.0f, 30.0f}},
        {"trRotationZ",
         TP{.trRotationZ = 120.0f},
         [](GameObject& g) { return E(g.transform().eulerAngles()); },
         {0.0f, 0.0f, 120.0f}},
        {"materialColor",
         TP{.materialColor = glm::vec4(0.2f, 0.4f, 0.6f, 0.8f)},
         [=](GameObject& g) { return V(color(g)); },
         {0.2f, 0.4f, 0.6f, 0.8f}},
        {"spriteRendererColor",
         TP{.spriteRendererColor = glm::vec4(0.8f, 0.6f, 0.4f, 0.2f)},
         [](GameObject& g) { return V(g.GetComponent<engine::SpriteRenderer>()->material().color); },
         {0.8f, 0.6f, 0.4f, 0.2f}},
        {"positionX",
         TP{.positionX = 14.0f},
         [](GameObject& g) { return V(g.transform().position()); },
         {14.0f, 0.0f, 0.0f}},
        {"positionY",
         TP{.positionY = 3.0f},
         [](GameObject& g) { return V(g.transform().position()); },
         {10.0f, 3.0f, 0.0f}},
        {"positionZ",
         TP{.positionZ = -2.0f},
         [](GameObject& g) { return V(g.transform().position()); },
         {10.0f, 0.0f, -2.0f}},
        {"localPositionX",
         TP{.localPositionX = 1.0f},
         [](GameObject& g) { return V(g.transform().localPosition()); },
         {1.0f, 0.0f, 0.0f}},
        {"localPositionY",
         TP{.localPositionY = 2.0f},
         [](GameObject& g) { return V(g.transform().localPosition()); },
         {0.0f, 2.0f, 0.0f}},
        {"localPositionZ",
         TP{.localPositionZ = 3.0f},
         [](GameObject& g) { return V(g.transform().localPosition()); },
         {0.0f, 0.0f, 3.0f}},
        {"localScaleX",
         TP{.localScaleX = 3.0f},
         [](GameObject& g) { return V(g.transform().localScale()); },
         {3.0f, 1.0f, 1.0f}},
        {"localScaleY",
         TP{.localScaleY = 0.0f},
         [](GameObject& g) { return V(g.transform().localScale()); },
         {1.0f, 0.0f, 1.0f}},
        {"localScaleZ",
         TP{.localScaleZ = 2.0f},
         [](GameObject& g) { return V(g.transform().localScale()); },
         {1.0f, 1.0f, 2.0f}},
        {"trPositionVector",
         TP{.trPositionVector = glm::vec3(12.0f, 3.0f, 1.0f)},
         [](GameObject& g) { return V(g.transform().position()); },
         {12.0f, 3.0f, 1.0f}},
        {"trLocalPositionVector",
         TP{.trLocalPositionVector = glm::vec3(1.0f, 2.0f, 3.0f)},
         [](GameObject& g) { return V(g.transform().localPosition()); },
         {1.0f, 2.0f, 3.0f}},
        {"trRotationQuaternion", TP{.trRotationQuaternion = AboutZ(120.0f)},
         [](GameObject& g) { return Q(g.transform().rotation()); }, Q(AboutZ(120.0f))},
        {"trLocalRotationQuaternion", TP{.trLocalRotationQuaternion = AboutZ(90.0f)},
         [](GameObject& g) { return Q(g.transform().localRotation()); }, Q(AboutZ(90.0f))},
    };
}

}  // namespace

TEST_F(TweenProperties, EachPropertyReachesItsTargetThroughItsComponent) {
    const auto cases = AllProperties();
    // Guards against a row being dropped unnoticed. Adding or removing a row means changing this
    // number.
    ASSERT_EQ(cases.size(), 28u);
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object per row, so that no row starts from values that an earlier tween left
        // behind.
        GameObject& g = Object(c.name);
        g.SetParent(&parent, false);
        g.AddComponent<engine::RectTransform>();
        g.AddComponent<engine::CanvasGroup>();
        g.AddComponent<engine::Image>();
        g.AddComponent<engine::SpriteRenderer>();
        const std::vector<float> start = c.read(g);
        ASSERT_EQ(start.size(), c.goal.size());
        // The first write happens inside this call with the ease at 0, which for Linear is the
        // start value. The object must therefore look unchanged right after it.
        Juggler::TweenTo(&g, 0.09f, Ease::Linear, false, c.params);
        const std::vector<float> first = c.read(g);
        for (std::size_t i = 0; i < start.size(); ++i) EXPECT_NEAR(first[i], start[i], 1e-4f) << "component " << i;
        Frames(3);  // progress 3/60 / 0.09 = 0.56 written
        const std::vector<float> mid = c.read(g);
        bool moved = false;
        for (std::size_t i = 0; i < start.size(); ++i) {
            // The smaller and larger of the two ends are taken because some goals lie below their
            // start, such as alpha going from 1 to 0. For a component that should not move, both
            // bounds fall together and hold it in place.
            const float lo = std::min(start[i], c.goal[i]) - 1e-4f;
            const float hi = std::max(start[i], c.goal[i]) + 1e-4f;
            EXPECT_GE(mid[i], lo) << "component " << i;
            EXPECT_LE(mid[i], hi) << "component " << i;
            // Only components that have a way to go must be found strictly between the ends. The
            // flag moved then makes sure that at least one did, or a row whose goal equals its
            // start would pass without testing anything.
            if (std::abs(start[i] - c.goal[i]) > 1e-3f) {
                EXPECT_GT(std::abs(mid[i] - start[i]), 1e-3f) << "component " << i << " did not move";
                EXPECT_GT(std::abs(mid[i] - c.goal[i]), 1e-3f) << "component " << i << " arrived early";
                moved = true;
            }
        }
        EXPECT_TRUE(moved);
        // Seven frames in all, one more than the six that 0.09 s needs.
        Frames(4);
        const std::vector<float> end = c.read(g);
        for (std::size_t i = 0; i < end.size(); ++i) EXPECT_NEAR(end[i], c.goal[i], 1e-4f) << "component " << i;
    }
    EXPECT_EQ(Juggler::numTweensActivos, 0);
}

// The angle is interpolated as a plain number, from 350 down to 10, and not along the shorter arc.
// Each frame covers (1/60) / 0.09 = 0.185 of the way, or 63 degrees, so the readings run 350, 287,
// 224, 161, 98, 35 and then 10.
TEST_F(TweenProperties, AngleTurnsTheWrittenWayNotTheShortOne) {
    target.transform().setLocalEulerAngles({0.0f, 0.0f, 350.0f});
    Juggler::TweenTo(&target, 0.09f, Ease::Linear, false, {.rotationZ = 10.0f});
    std::vector<float> trace{target.transform().localEulerAngles().z};
    for (int i = 0; i < 6; ++i) {  // five steps, then the snap in the sixth frame
        Frames(1);
        trace.push_back(target.transform().localEulerAngles().z);
    }
    EXPECT_NEAR(trace.front(), 350.0f, 1e-3f);
    EXPECT_NEAR(trace.back(), 10.0f, 1e-3f);
    // The short way would climb from 350 towards 360, so it would fail at the first step.
    for (std::size_t i = 1; i < trace.size(); ++i) EXPECT_LT(trace[i], trace[i - 1]) << "frame " << i;
    // Halfway through -340 degrees the ring stands near 180, far from the +20 short way.
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](float a) { return a > 150.0f && a < 210.0f; }));
}

// Both eases go above 1 before they settle. For vectors and rotations the progress is held at 1,
// while a scalar follows the ease past its goal.
TEST_F(TweenProperties, VectorsAndRotationsNeverPassTheirTargetButScalarsOvershoot) {
    for (Easer ease : {Ease::BackOut, Ease::ElasticOut}) {
        Juggler::ResetForTests();
        GameObject& g = Object("overshoot");
        const glm::vec3 goal(3.0f, 4.0f, 0.0f);
        const glm::quat turn = AboutZ(90.0f);
        Juggler::TweenTo(&g, 0.5f, ease, false,
                         {.localScaleX = 2.0f, .trLocalPositionVector = goal, .trLocalRotationQuaternion = turn});
        float maxScale = 0.0f;
        for (int i = 0; i < 40; ++i) {
            Frames(1);
            const glm::vec3 p = g.transform().localPosition();
            // The goal (3, 4, 0) is 5 units from the origin, where the object starts, so the
            // length of the position is the distance covered.
            EXPECT_LE(glm::length(p), 5.0f + 1e-5f);
            // The cross product of two vectors is zero when they lie on one line, so this catches
            // a sideways drift that the length alone would miss.
            EXPECT_NEAR(glm::length(glm::cross(p, goal)), 0.0f, 1e-4f) << "stays on the line to the target";
            const float angle = glm::degrees(glm::angle(g.transform().localRotation()));
            EXPECT_LE(angle, 90.0f + 1e-3f);
            // The scale goes from 1 to 2, so a largest value above 2 proves that the ease really
            // overshot in the same run that kept the vector and the rotation within bounds.
            maxScale = std::max(maxScale, g.transform().localScale().x);
        }
        EXPECT_GT(maxScale, 2.01f) << "the same ease does overshoot a scalar";
        // Exact equality holds because the tween ends by writing the goal itself, not an
        // interpolated value close to it.
        EXPECT_EQ(g.transform().localPosition(), goal);
    }
}

// The hold on vectors works at the upper end only. After 8 frames the progress is 8/60 / 0.5 =
// 0.27, where BackIn is still negative, and the position goes below the start at 0.
TEST_F(TweenProperties, NegativeEaseMovesVectorsAwayFromTheTarget) {
    Juggler::TweenTo(&target, 0.5f, Ease::BackIn, false, {.trLocalPositionVector = glm::vec3(1.0f, 0.0f, 0.0f)});
    Frames(8);
    EXPECT_LT(target.transform().localPosition().x, 0.0f);
}

TEST_F(TweenProperties, ColoursClampTheProgress) {
    const glm::vec4 goal(0.0f, 0.5f, 1.0f, 0.0f);
    for (Easer ease : {Ease::BackIn, Ease::BackOut, Ease::ElasticOut, Ease::ElasticIn}) {
        Juggler::ResetForTests();
        GameObject& g = Object("tinted");
        auto& renderer = g.AddComponent<engine::Renderer>();
        renderer.material().color = glm::vec4(1.0f, 0.5f, 0.0f, 1.0f);
        Juggler::TweenTo(&g, 0.3f, ease, false, {.materialColor = goal});
        for (int i = 0; i < 25; ++i) {
            Frames(1);
            const glm::vec4 c = renderer.material().color;
            for (int k = 0; k < 4; ++k) {
                EXPECT_GE(c[k], 0.0f);
                EXPECT_LE(c[k], 1.0f);
            }
            // Green starts at its goal of 0.5, so it must not change at any progress.
            EXPECT_EQ(c.y, 0.5f);
        }
        EXPECT_EQ(renderer.material().color, goal);
    }
}

// ExpoIn does not return 0 at progress 0 but 2 to the power of -10, which is 1/1024.
TEST_F(TweenProperties, ExpoInStartsOffTheStartValueAndEndsExactly) {
    Juggler::TweenTo(&target, 0.09f, Ease::ExpoIn, false, {.localPositionX = 1.0f});
    // The way runs from 0 to 1, so the position is the ease value itself. A power of two is exact
    // in a float, which allows a comparison without tolerance.
    EXPECT_EQ(target.transform().localPosition().x, 0.0009765625f);
    Frames(6);
    EXPECT_EQ(target.transform().localPosition().x, 1.0f);
}

TEST_F(TweenProperties, PingPongOfTwoPassesComesBackToTheStart) {
    // One of each kind: scalar, angle, vector, rotation and colour reverse at the far end.
    auto& renderer = *target.GetComponent<engine::Renderer>();
    const glm::vec3 startPos = target.transform().localPosition();
    GameObject& spinner = Object("spinner");
    // The spinner has no turn of its own, so its world angle starts at the parent's 30 degrees,
    // goes to 120 and has to come back.
    spinner.SetParent(&parent, false);
    int completes = 0;
    auto tween = Juggler::TweenTo(&target, 0.09f, Ease::SineInOut, false,
                                  {.repeatCount = 2,
                                   .reverse = true,
                                   .alpha = 0.0f,
                                   .rotationZ = 90.0f,
                                   .materialColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f),
                                   .trLocalPositionVector = glm::vec3(2.0f, 0.0f, 0.0f),
                                   .onComplete = [&] { ++completes; }});
    Juggler::TweenTo(&spinner, 0.09f, Ease::SineInOut, false,
                     {.repeatCount = 2, .reverse = true, .trRotationQuaternion = AboutZ(120.0f)});
    // Six frames end the first pass. With reverse set, the second pass begins at the far end, so
    // the values stand there and do not jump back to the start.
    Frames(6);
    EXPECT_NEAR(target.GetComponent<engine::CanvasGroup>()->alpha(), 0.0f, 1e-6f) << "at the far end";
    EXPECT_NEAR(Signed(target.transform().localEulerAngles().z), 90.0f, 1e-3f);
    // Thirteen frames in all: six for each pass and one to spare.
    Frames(7);
    ASSERT_EQ(completes, 1);
    EXPECT_EQ(target.GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    EXPECT_NEAR(Signed(target.transform().localEulerAngles().z), 0.0f, 1e-3f);
    EXPECT_EQ(renderer.material().color, glm::vec4(1.0f));
    EXPECT_EQ(target.transform().localPosition(), startPos);
    // Back at the parent's own 30 degrees.
    EXPECT_NEAR(Signed(spinner.transform().eulerAngles().z), 30.0f, 0.1f);
    // The record now holds the end it reached last.
    EXPECT_EQ(*tween->alpha, 1.0f);
    EXPECT_EQ(Juggler::numTweensActivos, 0);
}

// The bare object has no CanvasGroup, Image or renderer. Those three values are skipped, while the
// position still arrives and onComplete still fires, so one missing component does not end the
// tween.
TEST_F(TweenProperties, MissingComponentLeavesOnlyThatValueAlone) {
    GameObject& bare = Object("bare");
    int completes = 0;
    Juggler::TweenTo(&bare, 0.05f, Ease::Linear, false,
                     {.alpha = 0.0f,
                      .fillAmount = 0.5f,
                      .materialColor = glm::vec4(0.0f),
                      .localPositionX = 1.0f,
                      .onComplete = [&] { ++completes; }});
    Frames(5);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(bare.transform().localPosition().x, 1.0f);
}
