/*
 * These tests stop running tweens by target, by handle, all at once, from inside a callback and
 * through the loss of the target. The usual course is to start tweens through the Juggler, step
 * the engine a few frames, cancel, and then step well past the natural end. A tween that survived
 * would then show itself by moving its target or firing a callback. The Juggler's count and list
 * are static and so shared between tests, which is why the fixture resets them before and after.
 * The last test runs a tween on a host of its own, outside that list.
 */
#include <memory>

#include "TweenFixture.h"
#include "engine/core/Scene.h"
#include "toolkit/tweens/Ease.h"
#include "toolkit/tweens/Juggler.h"
#include "toolkit/tweens/Tweens.h"

using namespace Quillfen::Tweens;
using engine::GameObject;

namespace {

// Counts every callback of the tweens it makes.
struct Calls {
    int starts = 0, repeats = 0, completes = 0;
    // The callbacks hold this object's address, so it must outlive the tweens made from it and
    // stay where it is. With two passes, a full run gives one repeat and one complete.
    TweenParams Params(float x) {
        return {.repeatCount = 2,
                .localPositionX = x,
                .onStart = [this] { ++starts; },
                .onRepeat = [this] { ++repeats; },
                .onComplete = [this] { ++completes; }};
    }
};

}  // namespace

using JugglerCancel = TweenFixture;

TEST_F(JugglerCancel, InstanceIsOneObjectNamedJuggler) {
    Juggler& first = Juggler::Instance();
    EXPECT_EQ(&Juggler::Instance(), &first);
    EXPECT_EQ(first.gameObject().name(), "Juggler");
    EXPECT_EQ(engine.scene().Find("Juggler"), &first.gameObject());
    // A second Juggler removes its own object and leaves the first in charge.
    GameObject& extra = Object("extra");
    extra.AddComponent<Juggler>();
    // The extra object's removal is checked only after a frame has run.
    Frames(1);
    EXPECT_EQ(engine.scene().Find("extra"), nullptr);
    EXPECT_EQ(&Juggler::Instance(), &first);
}

// A pass of 0.2 s takes about 12 frames, so the 40 frames after the cancel cover both passes of
// b's tween, and would have covered those of a.
TEST_F(JugglerCancel, CancelTweensStopsOnlyThatTargetWithoutCallbacks) {
    GameObject& a = Object("a");
    GameObject& b = Object("b");
    Calls ca, cb;
    Juggler::TweenTo(&a, 0.2f, Ease::Linear, false, ca.Params(1.0f));
    Juggler::TweenTo(&a, 0.2f, Ease::Linear, false, {.localPositionY = 1.0f});
    Juggler::TweenTo(&b, 0.2f, Ease::Linear, false, cb.Params(1.0f));
    EXPECT_EQ(Juggler::numTweensActivos, 3);
    Frames(3);
    const glm::vec3 stoodAt = a.transform().localPosition();
    EXPECT_GT(stoodAt.x, 0.0f);
    Juggler::CancelTweens(&a);
    EXPECT_EQ(Juggler::numTweensActivos, 1);
    EXPECT_EQ(Juggler::tweensActivos().size(), 1u);
    Frames(40);
    EXPECT_EQ(a.transform().localPosition(), stoodAt) << "left where it stood";
    // Starts are left out of the sum because onStart has already run inside TweenTo.
    EXPECT_EQ(ca.repeats + ca.completes, 0);
    EXPECT_EQ(cb.repeats, 1);
    EXPECT_EQ(cb.completes, 1);
    EXPECT_EQ(Juggler::numTweensActivos, 0);
    Juggler::CancelTweens(nullptr);  // nothing for none
}

// The delay of 0.1 s is about 6 frames, so the call is still waiting when the tweens are cancelled
// at frame 2. Delayed calls do not count in numTweensActivos, which is 0 here with one pending.
TEST_F(JugglerCancel, CancelAllLeavesDelayedCallsRunning) {
    GameObject& a = Object("a");
    Calls ca;
    int delayed = 0;
    Juggler::TweenTo(&a, 0.2f, Ease::Linear, false, ca.Params(1.0f));
    Juggler::DelayCall([&] { ++delayed; }, 0.1f);
    Frames(2);
    Juggler::CancelAllTweens();
    EXPECT_EQ(Juggler::numTweensActivos, 0);
    const float stoodAt = LocalX(a);
    Frames(30);
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(LocalX(a), stoodAt);
    EXPECT_EQ(ca.completes, 0);
}

TEST_F(JugglerCancel, CancelTweenByHandle) {
    GameObject& a = Object("a");
    Calls ca;
    auto tween = Juggler::TweenTo(&a, 0.2f, Ease::Linear, false, ca.Params(1.0f));
    Frames(2);
    Juggler::CancelTween(tween);
    Juggler::CancelTween(tween);  // twice is harmless
    Juggler::CancelTween(nullptr);
    EXPECT_EQ(Juggler::numTweensActivos, 0);
    Frames(30);
    EXPECT_EQ(ca.completes, 0);
    EXPECT_LT(LocalX(a), 1.0f);
}

TEST_F(JugglerCancel, CallbacksMayCancelTweensMidStep) {
    GameObject& a = Object("a");
    GameObject& b = Object("b");
    std::shared_ptr<Tween> other = Juggler::TweenTo(&b, 0.5f, Ease::Linear, false, {.localPositionX = 1.0f});
    // Cancels itself from its own first step, before its routine handle exists: nothing after it runs.
    int completes = 0;
    // Declared before the record is made, because onStart refers to it. Capturing it by value
    // would copy a pointer that is still null.
    std::shared_ptr<Tween> self;
    self = std::make_shared<Tween>(&a, 0.0f, false, Ease::Linear,
                                   TweenParams{.localPositionX = 5.0f,
                                               .onStart = [&] { Juggler::CancelTween(self); },
                                               .onComplete = [&] { ++completes; }});
    // A zero-time tween normally finishes inside this call, so an unmoved target and no completion
    // show that the cancel took effect at once.
    Juggler::TweenTo(self);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(LocalX(a), 0.0f);
    // One tween's completion cancels another's tweens by target.
    Juggler::TweenTo(&a, 0.05f, Ease::Linear, false,
                     {.localPositionY = 1.0f, .onComplete = [&] { Juggler::CancelTweens(&b); }});
    // The 0.05 s tween ends within these 10 frames, while b's 0.5 s tween gets no further than a
    // third of its way. So b must stop strictly between 0 and 1.
    Frames(10);
    EXPECT_EQ(Juggler::numTweensActivos, 0);
    const float stoodAt = LocalX(b);
    EXPECT_GT(stoodAt, 0.0f);
    EXPECT_LT(stoodAt, 1.0f);
    Frames(30);
    EXPECT_EQ(LocalX(b), stoodAt);
    self.reset();
}

TEST_F(JugglerCancel, DestroyedTargetEndsSilently) {
    struct Case {
        const char* name;
        bool immediate;
    };
    for (const Case c : {Case{"deferred destruction", false}, Case{"immediate destruction", true}}) {
        SCOPED_TRACE(c.name);
        Juggler::ResetForTests();
        GameObject& door = Object("door");
        Calls calls;
        Juggler::TweenTo(&door, 0.2f, Ease::Linear, false, calls.Params(1.0f));
        int delayed = 0;
        Juggler::DelayCall([&] { ++delayed; }, 0.05f);
        Frames(2);
        // Both ways of destroying end the object's life, so door must not be used after this
        // point.
        if (c.immediate)
            engine.scene().DestroyImmediate(&door);
        else
            engine.scene().Destroy(&door);
        Frames(40);
        EXPECT_EQ(calls.repeats + calls.completes, 0);
        EXPECT_EQ(Juggler::numTweensActivos, 0) << "the dead tween left the list";
        EXPECT_EQ(delayed, 1) << "other work goes on";
    }
}

TEST_F(JugglerCancel, TweensRunOnAnyHost) {
    struct Host : engine::Behaviour {
        using engine::Behaviour::Behaviour;
    };
    GameObject& hostObject = Object("host");
    auto& host = hostObject.AddComponent<Host>();
    GameObject& a = Object("a");
    // This overload takes the time-scale flag before the ease, the other way round from
    // Juggler::TweenTo.
    auto tween = Tweens::TweenTo(&host, &a, 0.2f, false, Ease::Linear, {.localPositionX = 1.0f});
    EXPECT_EQ(tween->behaviour.get(), &host);
    EXPECT_TRUE(tween->routine);
    EXPECT_EQ(Juggler::numTweensActivos, 0) << "not registered with the Juggler";
    Frames(3);
    Tweens::CancelTween(tween);
    const float stoodAt = LocalX(a);
    EXPECT_GT(stoodAt, 0.0f);
    Frames(20);
    EXPECT_EQ(LocalX(a), stoodAt);
}
