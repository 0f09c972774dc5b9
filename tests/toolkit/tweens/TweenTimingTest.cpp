/*
 * These tests check when things happen: in which frame a delayed call fires, how many frames a
 * pass takes, and where starts, repeats and completions fall. Time advances only through Frames,
 * in steps of 1/60 s, so frame numbers can be worked out by hand. The frame in which a call is
 * made already counts towards its delay, and much happens inside the call itself: the first write,
 * a zero delay, or a whole zero-time tween. Durations such as 0.09 s and 0.04 s are chosen away
 * from multiples of 1/60 s, where rounding could shift the result by a frame.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "TweenFixture.h"
#include "toolkit/tweens/Ease.h"
#include "toolkit/tweens/Juggler.h"

using namespace Quillfen::Tweens;

using TweenTiming = TweenFixture;

TEST_F(TweenTiming, ZeroDelayCallRunsBeforeReturning) {
    int calls = 0;
    auto handle = Juggler::DelayCall([&] { ++calls; }, 0.0f);
    EXPECT_EQ(calls, 1);
    // The handle is valid even though the work is already done, so callers need no special case
    // for a zero delay.
    ASSERT_TRUE(handle);
    EXPECT_EQ(Juggler::numTweensActivos, 0);
    Frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTiming, DelayCallFiresTheFrameAfterTheDeltasReachTheDelay) {
    // The call's own frame counts (1/60 s), so the sums after frame k are (k + 1)/60.
    struct Case {
        const char* name;
        float delay;
        float timeScale;
        bool timescaled;
        int firingFrame;  // 0 = never within 20 frames
    };
    const Case cases[] = {
        {"reached inside the calling frame", 0.001f, 1.0f, true, 1},
        {"reached after frame 1", 0.02f, 1.0f, true, 2},
        {"reached after frame 2", 0.04f, 1.0f, true, 3},
        {"paused scaled time never fires", 0.04f, 0.0f, true, 0},
        {"real time ignores the pause", 0.04f, 0.0f, false, 3},
        {"half speed takes twice the frames", 0.04f, 0.5f, true, 5},
    };
    // At half speed a frame adds 1/120 s, so 0.04 s is reached by the fifth sum, 5/120 = 0.042,
    // after frame 4, and the call fires in frame 5. At full speed the third sum, 3/60 = 0.05, is
    // enough, and it fires in frame 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The paused case leaves a call waiting that refers to a variable of its own loop turn. It
        // has to be gone before time runs again in the next case.
        Juggler::ResetForTests();
        engine.time().timeScale = c.timeScale;
        Frames(1);  // the call's frame has this time scale's delta
        int calls = 0;
        int firedAt = 0;
        Juggler::DelayCall([&] { ++calls; }, c.delay, c.timescaled);
        EXPECT_EQ(calls, 0) << "never before returning";
        // Stops at the first firing. If there is none, firedAt keeps its 0, which is how the table
        // writes never.
        for (int frame = 1; frame <= 20 && calls == 0; ++frame) {
            Frames(1);
            if (calls > 0) firedAt = frame;
        }
        EXPECT_EQ(firedAt, c.firingFrame);
        EXPECT_LE(calls, 1);
    }
    engine.time().timeScale = 1.0f;
}

// CancelTween takes the handle of a delayed call as well as that of a tween. Without the cancel,
// 0.05 s would have run out well within these 11 frames.
TEST_F(TweenTiming, DelayCallHandleCancelsIt) {
    int calls = 0;
    auto handle = Juggler::DelayCall([&] { ++calls; }, 0.05f);
    Frames(1);
    Juggler::CancelTween(handle);
    Frames(10);
    EXPECT_EQ(calls, 0);
}

// After five frames the sum is 5/60 = 0.083, still short of 0.09, and after six it is 0.1. So a
// pass ends in its sixth frame, and that same frame already writes the first value of the next
// pass.
TEST_F(TweenTiming, RepeatWithoutReverseJumpsBackBeforeEachPass) {
    auto& go = Object();
    int starts = 0, repeats = 0, completes = 0;
    std::vector<float> trace;
    // 0.09 s: six frames per pass at 60 fps, away from float ties with the frame sums.
    Juggler::TweenTo(&go, 0.09f, Ease::Linear, false,
                     {.repeatCount = 3,
                      .localPositionX = 1.0f,
                      .onStart = [&] { ++starts; },
                      .onRepeat = [&] { ++repeats; },
                      .onComplete = [&] { ++completes; }});
    EXPECT_EQ(starts, 1);
    trace.push_back(LocalX(go));
    for (int i = 0; i < 30 && completes == 0; ++i) {
        Frames(1);
        trace.push_back(LocalX(go));
    }
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(trace.back(), 1.0f) << "the end of the last pass is exact";
    // One value from inside the call and one for each of the 18 frames.
    EXPECT_EQ(trace.size(), 19u) << "three passes of six frames, then the snap";
    // Two jumps back to the start value, and only rising values in between.
    int jumps = 0;
    for (std::size_t i = 1; i < trace.size(); ++i) {
        if (trace[i] < trace[i - 1]) {
            ++jumps;
            EXPECT_EQ(trace[i], 0.0f) << "frame " << i;
        }
    }
    EXPECT_EQ(jumps, 2);
    // The end value 1 of the first two passes is never seen from outside, because the jump back
    // overwrites it within the same frame.
    EXPECT_EQ(trace[6], 0.0f);
    EXPECT_EQ(trace[12], 0.0f);
    EXPECT_EQ(Juggler::numTweensActivos, 0) << "a finished tween unregisters itself";
    Frames(5);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTiming, EndlessPingPongSwingsBetweenStartAndTarget) {
    // The rings' bobbing.
    auto& go = Object();
    int completes = 0;
    // A repeatCount of 0 means without end, so onComplete must never fire and the tween stays
    // registered.
    auto tween = Juggler::TweenTo(
        &go, 1.0f, Ease::SineInOut, false,
        {.repeatCount = 0, .reverse = true, .localPositionX = 0.4f, .onComplete = [&] { ++completes; }});
    // Both start outside the range that is expected, so the first reading replaces them.
    float lo = 1.0f, hi = -1.0f;
    int turns = 0;
    float previous = LocalX(go);
    int direction = 0;
    for (int i = 0; i < 600; ++i) {  // ten seconds
        Frames(1);
        const float x = LocalX(go);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        // Two equal readings in a row give 0 and are passed over below. SineInOut is almost flat
        // at the ends, and a standstill there must not count as a turn or hide one.
        const int d = x > previous ? 1 : (x < previous ? -1 : 0);
        if (d != 0 && direction != 0 && d != direction) ++turns;
        if (d != 0) direction = d;
        previous = x;
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 0.4f);
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.399f);
    EXPECT_EQ(turns, 9) << "ten one-second swings";
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Juggler::numTweensActivos, 1);
    // The tween's own target field holds whichever end it reached last.
    ASSERT_TRUE(tween->localPositionX);
    EXPECT_TRUE(*tween->localPositionX == 0.0f || *tween->localPositionX == 0.4f);
}

TEST_F(TweenTiming, RepeatDelayWithReverseWaitsOnlyAtTheStartEnd) {
    auto& go = Object();
    std::vector<long> repeatFrames;
    std::vector<float> repeatValues;
    const long callFrame = engine.time().frameCount;
    // Six frames per pass; a 0.04 s delay costs three frames.
    Juggler::TweenTo(&go, 0.09f, Ease::Linear, false,
                     {.repeatDelay = 0.04f, .repeatCount = 0, .reverse = true, .localPositionX = 0.4f, .onRepeat = [&] {
                          repeatFrames.push_back(static_cast<long>(engine.time().frameCount));
                          repeatValues.push_back(LocalX(go));
                      }});
    EXPECT_EQ(LocalX(go), 0.0f);
    Frames(60);
    // Checked first and with ASSERT, because the lines below index into the list.
    ASSERT_GE(repeatFrames.size(), 5u);
    // The first pass waited too: it starts three frames after the call and ends six later.
    EXPECT_EQ(repeatFrames[0] - callFrame, 3 + 6);
    for (std::size_t i = 1; i < repeatFrames.size(); ++i) {
        SCOPED_TRACE(i);
        // From the far end straight back (6 frames); from the start end after the delay (3 + 6).
        EXPECT_EQ(repeatFrames[i] - repeatFrames[i - 1], i % 2 == 1 ? 9 : 6);
    }
    // Passes end by turns at the far end and at the start. The exact end value is already written
    // when onRepeat runs, so no tolerance is needed.
    for (std::size_t i = 0; i < repeatValues.size(); ++i) EXPECT_EQ(repeatValues[i], i % 2 == 0 ? 0.4f : 0.0f);
}

// A count below zero leaves no pass to run. The tween still reports its start and its completion,
// both inside the call, but never writes to the target, which keeps its 0.25.
TEST_F(TweenTiming, NegativeRepeatCountCompletesWithoutAPass) {
    auto& go = Object();
    go.transform().setLocalPosition({0.25f, 0.0f, 0.0f});
    int starts = 0, repeats = 0, completes = 0;
    Juggler::TweenTo(&go, 1.0f, Ease::Linear, false,
                     {.repeatCount = -2,
                      .localPositionX = 1.0f,
                      .onStart = [&] { ++starts; },
                      .onRepeat = [&] { ++repeats; },
                      .onComplete = [&] { ++completes; }});
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(repeats, 0);
    EXPECT_EQ(LocalX(go), 0.25f);
    EXPECT_EQ(Juggler::numTweensActivos, 0);
}

// With no time to wait for, all three passes run within the call, and onComplete still fires once
// and not once per pass.
TEST_F(TweenTiming, ZeroTimeWorkFinishesInsideTheCall) {
    auto& go = Object();
    int completes = 0;
    Juggler::TweenTo(&go, 0.0f, Ease::Linear, false,
                     {.repeatCount = 3, .localPositionX = 2.0f, .onComplete = [&] { ++completes; }});
    EXPECT_EQ(LocalX(go), 2.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Juggler::numTweensActivos, 0);
}

// An endless loop of zero-time passes must give way to the frame loop after each pass, since
// otherwise the call could not return.
TEST_F(TweenTiming, ZeroTimeLoopTakesOneFramePerPass) {
    auto& go = Object();
    int repeats = 0;
    // Before the mend this call never returned.
    Juggler::TweenTo(&go, 0.0f, Ease::Linear, false,
                     {.repeatCount = 0, .reverse = true, .localPositionX = 1.0f, .onRepeat = [&] { ++repeats; }});
    EXPECT_EQ(LocalX(go), 1.0f) << "the first pass is done inside the call";
    EXPECT_EQ(repeats, 0);
    for (int frame = 1; frame <= 4; ++frame) {
        Frames(1);
        EXPECT_EQ(repeats, frame);
        EXPECT_EQ(LocalX(go), frame % 2 == 1 ? 0.0f : 1.0f) << "one ping-pong pass per frame";
    }
}

TEST_F(TweenTiming, StartValuesAreReadWhenStartedThenTheDelayRuns) {
    auto& go = Object();
    int starts = 0;
    // Making the record starts nothing and reads nothing from the target. Both happen in TweenTo
    // below.
    auto tween =
        std::make_shared<Tween>(&go, 0.09f, false, Ease::Linear,
                                TweenParams{.delay = 0.04f, .localPositionX = 1.0f, .onStart = [&] { ++starts; }});
    // Moved between making the record and starting it: the start value is read at the start.
    go.transform().setLocalPosition({0.5f, 0.0f, 0.0f});
    Juggler::TweenTo(tween);
    EXPECT_EQ(starts, 0);
    // Moved during the delay: the first write of the pass goes back to the captured start.
    go.transform().setLocalPosition({0.7f, 0.0f, 0.0f});
    Frames(2);  // the delay's sums: 1/60 (the call's frame), 2/60, 3/60 >= 0.04
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(LocalX(go), 0.7f);
    Frames(1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(LocalX(go), 0.5f) << "the first write of a pass is the ease at 0";
    Frames(1);
    EXPECT_GT(LocalX(go), 0.5f);
    // The pass needs six frames and began in the frame before last, so ten more are plenty.
    Frames(10);
    EXPECT_EQ(LocalX(go), 1.0f);
}

// The flag before the parameters decides which clock a tween follows: true uses scaled time, false
// real time.
TEST_F(TweenTiming, ScaledTweenHoldsWhileTimeIsPausedButRealTimeRuns) {
    auto& scaled = Object("scaled");
    auto& real = Object("real");
    engine.time().timeScale = 0.0f;
    // Runs one frame at scale 0 first. A tween counts the delta of the frame it is started in, so
    // without this the scaled one would still move by a frame from before the pause.
    Frames(1);
    Juggler::TweenTo(&scaled, 0.1f, Ease::Linear, true, {.localPositionX = 1.0f});
    Juggler::TweenTo(&real, 0.1f, Ease::Linear, false, {.localPositionX = 1.0f});
    // Twice the six frames that 0.1 s takes, so the real-time tween is certain to have ended.
    Frames(12);
    EXPECT_EQ(LocalX(scaled), 0.0f);
    EXPECT_EQ(LocalX(real), 1.0f);
    engine.time().timeScale = 1.0f;
}
