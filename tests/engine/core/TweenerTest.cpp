/*
 * Runs tweens in fixed steps of a sixtieth of a second and checks the values they leave on their
 * targets. Tweener calls return a handle whose setters add easing, delay, loops and callbacks;
 * FrameLoop::Tick then moves the tweens on, so nothing is expected to progress between calls to
 * Frames. Frame counts are chosen around the moments that matter, often with a spare frame so that
 * rounding in the summed time cannot decide a result.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

namespace {
// The engine is declared first because the loop, the tweener and the object all depend on it;
// members are built in this order and destroyed in reverse.
class TweenerTest : public testing::Test {
protected:
    void Frames(int n, float dt = 1 / 60.f) {
        for (int i = 0; i < n; ++i) loop.Tick(dt);
    }
    Engine engine;
    FrameLoop loop{engine};
    Tweener& tweener = engine.Use<Tweener>();
    GameObject& object = engine.scene().CreateGameObject("object");
};
}  // namespace

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The loop walks the enum by number up to InOutBounce, so a curve added after that one is not
    // covered until this bound moves.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_FLOAT_EQ(EaseValue(ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EaseValue(ease, 1.0f), 1.0f);
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
    }
    EXPECT_NEAR(EaseValue(Ease::InQuad, 0.5f), 0.25f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    // Back curves leave the range 0 to 1 on purpose, so a tweened value can pass its start or its
    // target on the way.
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_NEAR(EaseValue(Ease::OutBounce, 0.5f), 0.765625f, 1e-5f);
    EXPECT_FALSE(EaseFromName("NoSuchEase").has_value());
}

TEST_F(TweenerTest, MoveReachesItsTargetAfterTheDelayAndCallsBack) {
    object.transform().setLocalPosition({1, 0, 0});
    int started = 0, completed = 0;
    tweener.Move(object.transform(), {3, 0, 0}, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnStart([&] { ++started; })
        .OnComplete([&] { ++completed; });
    // 29 frames are 0.483 s, still inside the half-second delay.
    Frames(29);
    EXPECT_EQ(started, 0);
    EXPECT_FLOAT_EQ(object.transform().position().x, 1.0f);
    Frames(31);  // 1 s in: half-way
    EXPECT_EQ(started, 1);
    // Half a second after the delay the move is half done: 1 + (3 - 1) * 0.5 = 2. The tolerance
    // covers one frame of travel, 2 / 60.
    EXPECT_NEAR(object.transform().position().x, 2.0f, 0.05f);
    // 91 frames are 1.517 s, just past the end at 0.5 + 1.0 s.
    Frames(31);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(object.transform().position().x, 3.0f);
    EXPECT_EQ(tweener.activeCount(), 0u);
}

TEST_F(TweenerTest, LoopsRestartYoyoAndIncrement) {
    auto& r = object.AddComponent<SpriteRenderer>();
    GameObject& other = engine.scene().CreateGameObject("other");
    GameObject& third = engine.scene().CreateGameObject("third");
    int steps = 0;
    tweener.Fade(r, 0.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart).OnStepComplete([&] { ++steps; });
    tweener.MoveLocalAxis(other.transform(), 0, 2.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    tweener.MoveLocalAxis(third.transform(), 0, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    Frames(45);  // 0.75 s: second pass half done
    // At 0.75 s all three are half-way through pass two. Restart fades from 1 again and is at 0.5;
    // the yoyo is on its way back from 2 and is at 1; the incremental one runs from 1 to 2 and is
    // at 1.5.
    EXPECT_NEAR(r.color().a, 0.5f, 0.02f);
    EXPECT_NEAR(other.transform().localPosition().x, 1.0f, 0.05f);
    EXPECT_NEAR(third.transform().localPosition().x, 1.5f, 0.05f);
    Frames(60);
    // The last pass counts as a step as well.
    EXPECT_EQ(steps, 3);
    EXPECT_FLOAT_EQ(r.color().a, 0.0f);
    EXPECT_FLOAT_EQ(other.transform().localPosition().x, 0.0f);  // back where the yoyo began
    EXPECT_FLOAT_EQ(third.transform().localPosition().x, 3.0f);
}

TEST_F(TweenerTest, KillByTargetPauseAndDestroyedTargets) {
    auto& group = object.AddComponent<CanvasGroup>();
    int completed = 0;
    tweener.Fade(group, 0.0f, 1.0f).OnComplete([&] { ++completed; });
    tweener.Scale(object.transform(), glm::vec3(2.0f), 1.0f);
    Frames(10);
    // One tween drives the CanvasGroup and the other the Transform, yet both are found through the
    // object that owns them. Killed this way they keep their current value and skip OnComplete.
    EXPECT_EQ(tweener.Kill(object), 2);
    const float alphaAtKill = group.alpha();
    Frames(70);
    EXPECT_EQ(completed, 0);
    EXPECT_FLOAT_EQ(group.alpha(), alphaAtKill);

    auto h = tweener.Fade(group, 0.0f, 1.0f).OnComplete([&] { ++completed; });
    tweener.PauseAll();
    Frames(70);
    // A paused tween outlives its one second of duration without finishing.
    EXPECT_TRUE(h.IsActive());
    tweener.PlayAll();
    // With true, the tween jumps to its end value and calls OnComplete before it goes.
    h.Kill(true);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);

    GameObject& doomed = engine.scene().CreateGameObject("doomed");
    bool called = false;
    tweener.Move(doomed.transform(), {5, 5, 5}, 1.0f).OnComplete([&] { called = true; });
    // Destroying the target ends its tween without OnComplete, although 90 frames exceed the
    // tween's duration.
    engine.scene().Destroy(&doomed);
    Frames(90);
    EXPECT_FALSE(called);
    EXPECT_EQ(tweener.activeCount(), 0u);
}

TEST_F(TweenerTest, DelayedCallsInScaledAndRealTime) {
    int scaled = 0, real = 0;
    tweener.DelayedCall(0.5f, [&] { ++scaled; });
    tweener.DelayedCall(0.5f, [&] { ++real; }, true);
    // At scale 0 the first call's clock stands still, while the one passed true counts real time
    // and fires within 40 frames, 0.667 s.
    engine.time().timeScale = 0.0f;
    Frames(40);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    engine.time().timeScale = 1.0f;
    Frames(40);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TweenerTest, ZeroTimeEndlessLoopTakesAFramePerPass) {
    int passes = 0;
    auto h = tweener.MoveLocalAxis(object.transform(), 1, 1.0f, 0.0f).SetLoops(-1).OnStepComplete([&] { ++passes; });
    Frames(5);
    // A pass without length still uses up a frame; otherwise an endless loop would never let the
    // tick return.
    EXPECT_EQ(passes, 5);
    h.Kill();
}

TEST_F(TweenerTest, RotationTakesTheShortestWayAndShakeReturnsHome) {
    object.transform().setLocalEulerAngles({0, 0, 350});
    tweener.RotateLocalZ(object.transform(), 10.0f, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    const float mid = object.transform().localEulerAngles().z;
    // From 350 to 10 the short way is 20 degrees through 0, so the middle may read just below 360
    // or just above 0. The long way would read about 180 here.
    EXPECT_TRUE(mid > 355.0f || mid < 5.0f) << mid;
    Frames(31);
    EXPECT_NEAR(object.transform().localEulerAngles().z, 10.0f, 1e-3f);

    GameObject& cam = engine.scene().CreateGameObject("camera");
    auto& camera = cam.AddComponent<Camera>();
    cam.transform().setLocalPosition({0, 0, -10});
    bool moved = false;
    tweener.Shake(cam.transform(), 0.5f, glm::vec3(0.3f, 0.3f, 0.0f)).OnUpdate([&] {
        moved = moved || cam.transform().localPosition() != glm::vec3(0, 0, -10);
    });
    tweener.CameraSize(camera, 7.0f, 0.5f);
    Frames(40);
    EXPECT_TRUE(moved);
    // Compared exactly: the shake must leave no remainder of its offsets behind.
    EXPECT_EQ(cam.transform().localPosition(), glm::vec3(0, 0, -10));
    EXPECT_FLOAT_EQ(camera.orthographicSize(), 7.0f);
}
