/*
 * Drives the engine with hand-fed frame times and checks what runs in each frame and in what
 * order. Small behaviours on scene objects count or log their callbacks while FrameLoop::Tick
 * takes the engine through fixed steps, updates, routines and tweens. The last test lets
 * HeadlessHost produce the frames instead, on a clock that moves by exact frame lengths rather
 * than real time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/host/HeadlessHost.h"
#include "engine/tween/Tweener.h"

using namespace engine;

namespace {
struct StepCounter : Behaviour {
    explicit StepCounter(GameObject& o) : Behaviour(o) {}
    void FixedUpdate() override {
        ++fixedSteps;
        // Read inside the step, where deltaTime has to be the fixed 0.02 s and not the length of
        // the frame around it.
        fixedDelta = scene().engine().time().deltaTime;
    }
    void Update() override { ++updates; }
    int fixedSteps = 0;
    int updates = 0;
    float fixedDelta = 0;
};
}  // namespace

TEST(FrameLoop, FixedStepsFollowScaledTime) {
    struct Case {
        const char* name;
        float frameDelta;
        int frames;
        float timeScale;
        int expectedSteps;
    };
    // Steps are scaled time over 0.02 s: 4 frames of 0.05 s give 0.2 s and 10 steps, and 120
    // frames at half speed give 1 s and 50. The 5 s stall would be 250 steps without the clamp.
    const Case cases[] = {
        {"one second at 60 fps", 1 / 60.f, 60, 1.0f, 50},
        {"slow frames take several steps", 0.05f, 4, 1.0f, 10},
        {"paused time takes none", 1 / 60.f, 60, 0.0f, 0},
        {"half speed", 1 / 60.f, 120, 0.5f, 50},
        {"a stall is clamped", 5.0f, 1, 1.0f, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        FrameLoop loop(engine);
        engine.time().timeScale = c.timeScale;
        auto& counter = engine.scene().CreateGameObject("c").AddComponent<StepCounter>();
        loop.Tick(0.0f);  // Start
        for (int i = 0; i < c.frames; ++i) loop.Tick(c.frameDelta);
        EXPECT_EQ(counter.fixedSteps, c.expectedSteps);
        // Update runs once per tick even when the time scale is 0; the extra one comes from the
        // zero-length tick above.
        EXPECT_EQ(counter.updates, c.frames + 1);
        if (c.expectedSteps > 0) {
            EXPECT_FLOAT_EQ(counter.fixedDelta, 0.02f);
        }
    }
}

TEST(FrameLoop, PhasesRunInOrder) {
    Engine engine;
    FrameLoop loop(engine);
    std::vector<std::string> order;
    struct Phases : Behaviour {
        Phases(GameObject& o, std::vector<std::string>& l) : Behaviour(o), log(l) {}
        bool SecondFrame() const { return scene().engine().time().frameCount == 2; }
        void Update() override {
            if (!SecondFrame()) return;
            log.push_back("Update");
            // The counter n lives in the closure and must survive between calls: the first call
            // returns NextFrame, the second EndOfFrame, the third Done.
            scene().routines().Start(this, [this, n = 0]() mutable {
                log.push_back(n == 0 ? "routine-start" : n == 1 ? "routine" : "end-of-frame");
                return ++n == 1 ? RoutineStep::NextFrame : n == 2 ? RoutineStep::EndOfFrame : RoutineStep::Done;
            });
            scene().engine().Use<Tweener>().DelayedCall(0.0f, [this] { log.push_back("tween"); });
        }
        void LateUpdate() override {
            if (SecondFrame()) log.push_back("LateUpdate");
        }
        std::vector<std::string>& log;
    };
    auto& p = engine.scene().CreateGameObject("p").AddComponent<Phases>(order);
    loop.Tick(1 / 60.f);
    loop.Tick(1 / 60.f);
    // Disabling the behaviour does not stop its routine: the last two entries are logged in the
    // third tick.
    p.setEnabled(false);
    loop.Tick(1 / 60.f);
    // Start runs a routine's first step on the spot, so "routine-start" comes before the tween
    // queued right after it.
    const std::vector<std::string> expected = {"Update",  "routine-start", "tween", "LateUpdate",
                                               "routine", "end-of-frame"};
    EXPECT_EQ(order, expected);
}

TEST(Routines, StopWhenTheHostIsDeactivatedOrStopped) {
    Engine engine;
    FrameLoop loop(engine);
    GameObject& host = engine.scene().CreateGameObject("host");
    auto& b = host.AddComponent<Behaviour>();
    int steps = 0;
    RoutineHandle h = engine.scene().routines().Start(&b, [&] {
        ++steps;
        return RoutineStep::NextFrame;
    });
    // The first step has already run inside Start, before any tick.
    EXPECT_EQ(steps, 1);
    loop.Tick(1 / 60.f);
    EXPECT_EQ(steps, 2);
    host.SetActive(false);
    loop.Tick(1 / 60.f);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(engine.scene().routines().IsRunning(h));

    host.SetActive(true);
    RoutineHandle h2 = engine.scene().routines().Start(&b, [&] {
        ++steps;
        return RoutineStep::NextFrame;
    });
    engine.scene().routines().Stop(h2);
    loop.Tick(1 / 60.f);
    // Only h2's immediate first step was added. Had the first routine resumed when its host became
    // active again, the tick would have made this 4.
    EXPECT_EQ(steps, 3);
}

TEST(HeadlessHost, RunsExactFramesOnAVirtualClock) {
    Engine engine;
    HeadlessHost host(engine, 1'000'000);
    std::vector<std::int64_t> seen;
    host.Run(120, [&](std::int64_t frame) {
        if (frame % 60 == 0) seen.push_back(engine.wallClockMillis());
    });
    EXPECT_EQ(host.framesRun(), 120);
    EXPECT_EQ(engine.time().frameCount, 120);
    EXPECT_NEAR(engine.time().unscaledTime, 2.0, 1e-4);
    // The callback for frame 0 sees the start time, and 60 frames later exactly 1000 ms have
    // passed. Adding a truncated 16 ms per frame would give only 960.
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1'000'000, 1'001'000}));
    engine.Quit();
    // Once Quit has been called, Run returns 0 without running another frame, so the count below
    // stays at 120.
    EXPECT_EQ(host.Run(-1), 0);
    EXPECT_EQ(host.framesRun(), 120);
}
