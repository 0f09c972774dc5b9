// The frame-time report: nearest-rank percentiles, the slow-frame counts at a 60 Hz budget, and the
// JSON object a run writes at exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/core/FrameStats.h"
#include "engine/host/HeadlessHost.h"
#include "engine/core/Engine.h"

using engine::FrameStats;

TEST(FrameStats, PercentilesAreNearestRankOverEveryFrame) {
    // 37 and 100 share no factor, so i * 37 % 100 takes each value from 0 to 99 once.
    FrameStats stats;
    // 1..100 ms in a shuffled order: the percentile is a rank, not a position in the list.
    for (int i = 0; i < 100; ++i) stats.AddFrame(double((i * 37) % 100 + 1));
    // The rank is percent * frames / 100 rounded up, and at least 1: 99.5 gives rank 100, and 0
    // gives the smallest frame.
    struct Case {
        double percent, ms;
    } cases[] = {{50, 50}, {99, 99}, {100, 100}, {1, 1}, {0, 1}, {99.5, 100}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(stats.Percentile(c.percent), c.ms) << c.percent;
    EXPECT_DOUBLE_EQ(FrameStats().Percentile(50), 0.0) << "no frames, no time";
}

TEST(FrameStats, CountsFramesOverTheSixtyHertzBudget) {
    FrameStats stats;
    // The second argument marks a frame as drawn; here that holds for the four under 20 ms. The
    // values sit close to either side of 16.667 and 33.333 ms, so a budget rounded to 16 or 33
    // would change the counts.
    for (double ms : {1.0, 16.6, 16.66, 16.7, 33.3, 33.4, 200.0}) stats.AddFrame(ms, ms < 20.0);
    const auto s = stats.Summarise();
    EXPECT_EQ(s.frames, 7);
    EXPECT_EQ(s.over16Ms, 4) << "16.7, 33.3, 33.4 and 200 are over 1000/60";
    EXPECT_EQ(s.over33Ms, 2) << "33.4 and 200 are over 2000/60";
    EXPECT_DOUBLE_EQ(s.maxMs, 200.0);
    EXPECT_EQ(s.framesDrawn, 4);
    // Seven frames went in, but the list of slowest stops at five.
    ASSERT_EQ(s.slowest.size(), 5u);
    // Indices count from 0 in the order of adding, so the seventh frame is 6.
    EXPECT_EQ(s.slowest[0].index, 6) << "the slowest first, by index";
    EXPECT_DOUBLE_EQ(s.slowest[0].ms, 200.0);
    EXPECT_EQ(s.slowest[1].index, 5);
    EXPECT_GT(s.peakRssMb, 1.0) << "this process holds more than a megabyte";
}

TEST(FrameStats, SectionsHaveTheirOwnPercentilesOfDrawnFrames) {
    FrameStats stats;
    // Before any section: not counted in one.
    for (int i = 0; i < 10; ++i) stats.AddFrame(50.0);
    stats.setSection("standing");
    // Standing: 100 drawn frames of 1..100 ms and 300 undrawn ones of 0.1 ms between them.
    for (int i = 0; i < 100; ++i) {
        stats.AddFrame(double(i + 1), true);
        for (int k = 0; k < 3; ++k) stats.AddFrame(0.1, false);
    }
    stats.setSection("walking");
    for (int i = 0; i < 200; ++i) stats.AddFrame(i < 197 ? 8.0 : 30.0);
    stats.setSection("standing");  // back to a section entered before: the same one
    stats.AddFrame(500.0, true);
    stats.setSection("");
    // Belongs to the run alone: standing's maximum stays at 500 and walking keeps its 200 frames.
    stats.AddFrame(1000.0);
    const auto s = stats.Summarise();
    ASSERT_EQ(s.sections.size(), 2u);
    const auto& standing = s.sections[0];
    EXPECT_EQ(standing.name, "standing");
    // 100 drawn and 300 undrawn frames, plus the one added on coming back.
    EXPECT_EQ(standing.frames, 401);
    EXPECT_EQ(standing.framesDrawn, 101);
    EXPECT_NEAR(standing.p50Ms, 0.1, 1e-6) << "most standing frames were not drawn";
    // Rank 51 of the 101 drawn frames, half of 101 being 50.5 and rounded up. The undrawn frames
    // would pull this down to 0.1 if they were counted.
    EXPECT_DOUBLE_EQ(standing.p50DrawnMs, 51.0);
    EXPECT_DOUBLE_EQ(standing.p99DrawnMs, 100.0) << "rank 100 of 101 drawn frames";
    EXPECT_DOUBLE_EQ(standing.maxMs, 500.0);
    // The frames of 17 to 100 ms make 84, and the 500 ms one makes 85.
    EXPECT_EQ(standing.over16Ms, 85);
    const auto& walking = s.sections[1];
    EXPECT_EQ(walking.frames, 200);
    EXPECT_DOUBLE_EQ(walking.p99Ms, 30.0) << "rank 198 of 200 falls among the three slow frames";
    EXPECT_DOUBLE_EQ(walking.p50Ms, 8.0);
    EXPECT_EQ(walking.over16Ms, 3);
    // 10 before any section, 401 standing, 200 walking and 1 after them.
    EXPECT_EQ(s.frames, 612) << "the run's own figures count every frame";
    const std::string json = stats.ToJson();
    for (const char* key : {"\"sections\": {\"standing\": {\"frames\": 401, \"frames_drawn\": 101, ",
                            "\"p99_drawn_ms\": 100.000}, \"walking\": {\"frames\": 200, "})
        EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;
}

TEST(FrameStats, WorkNotedInAFrameIsCountedInTheSlowFramesThatCarriedIt) {
    // 200 frames: every tenth uploads 256 kB, and from frame 50 on each draws for 2 ms. Noted
    // between a host's BeginFrame and EndFrame, and before AddFrame with known times: frames 100
    // and 155 are the slow ones, and only the first of them uploaded.
    FrameStats stats;
    for (int i = 0; i < 200; ++i) {
        stats.BeginFrame();
        if (i % 10 == 0) {
            stats.Note("upload_kb", 200.0);
            stats.Note("upload_kb", 56.0);  // notes in one frame add up
        }
        if (i >= 50) stats.Note("draw_ms", 2.0);  // first noted late: none in the frames before
        stats.EndFrame();
    }
    // Notes belong to the frame that the next AddFrame closes, so they have to come before it.
    FrameStats timed;
    for (int i = 0; i < 200; ++i) {
        if (i % 10 == 0) timed.Note("upload_kb", 256.0);
        if (i >= 50) timed.Note("draw_ms", 2.0);
        timed.AddFrame(i == 100 || i == 155 ? 40.0 : 5.0);
    }
    // Frame times differ between the two runs, but totals, maxima and counts of noted work do not
    // depend on them, so both must agree here.
    for (const auto* run : {&stats, &timed}) {
        const auto s = run->Summarise();
        ASSERT_EQ(s.work.size(), 2u);
        EXPECT_EQ(s.work[0].name, "upload_kb");
        EXPECT_DOUBLE_EQ(s.work[0].total, 20 * 256.0);
        EXPECT_DOUBLE_EQ(s.work[0].max, 256.0);
        EXPECT_EQ(s.work[0].frames, 20);
        EXPECT_EQ(s.work[1].name, "draw_ms");
        EXPECT_EQ(s.work[1].frames, 150);
        // The mean is over all 200 frames, not just the 150 that noted work: 300 / 200 = 1.5.
        EXPECT_DOUBLE_EQ(s.work[1].mean, 1.5);
    }
    const auto s = timed.Summarise();
    // The 99th percentile is rank 198 of 200, a 5 ms frame, which leaves just the two 40 ms frames
    // above it.
    EXPECT_EQ(s.framesOverP99, 2);
    EXPECT_EQ(s.work[0].framesOverP99, 1) << "frame 100 uploaded, frame 155 did not";
    // The frame without an upload counts as zero: (256 + 0) / 2.
    EXPECT_DOUBLE_EQ(s.work[0].meanOverP99, 128.0);
    EXPECT_EQ(s.work[1].framesOverP99, 2);
    ASSERT_GE(s.slowest.size(), 2u);
    EXPECT_EQ(s.slowest[0].index, 100);
    // The amounts stand in the same order as the names in s.work.
    EXPECT_EQ(s.slowest[0].work, (std::vector<double>{256.0, 2.0}));
    EXPECT_EQ(s.slowest[1].index, 155);
    EXPECT_EQ(s.slowest[1].work, (std::vector<double>{0.0, 2.0}));
    const std::string json = timed.ToJson();
    // Work that is zero in a frame is left out of its JSON entry, so frame 155 has no upload_kb
    // although its vector holds a 0. With AddFrame the given time also appears as cpu_ms.
    for (const char* key : {"\"slowest_frames\": [[100, 40.000, {\"cpu_ms\": 40.000, \"upload_kb\": 256.000, \"draw_ms\": 2.000}]",
                            "[155, 40.000, {\"cpu_ms\": 40.000, \"draw_ms\": 2.000}]",
                            "\"upload_kb\": {\"total\": 5120.000, \"max\": 256.000, \"frames\": 20, \"frames_over_p99\": 1,",
                            "\"frames_over_p99\": 2}"})
        EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;
}

TEST(FrameStats, HeadlessRunWritesOneJsonObjectOnTheRealClock) {
    engine::Engine engine;
    FrameStats stats;
    engine::HeadlessHost host(engine, 0);
    // The host gets a pointer, and stats is declared before it, so the statistics outlive the host
    // that fills them.
    host.setFrameStats(&stats);
    host.Run(30, [](std::int64_t frame) {
        // One slow frame of real time; the virtual clock would call every frame 16.67 ms.
        if (frame == 10) usleep(40000);
    });
    const auto s = stats.Summarise();
    EXPECT_EQ(s.frames, 30);
    EXPECT_GE(s.maxMs, 40.0);
    EXPECT_LT(s.p50Ms, 16.0) << "the other frames cost next to nothing";
    // The 40 ms sleep is over the 33.3 ms limit, and no other frame may be.
    EXPECT_EQ(s.over33Ms, 1);
    EXPECT_LT(s.maxCpuMs, 30.0) << "asleep, the frame took real time but little CPU";
    EXPECT_EQ(s.over16CpuMs, 0);
    EXPECT_GE(s.wallSeconds, 0.04);

    // The process id in the name keeps test processes running side by side from sharing the file.
    const auto file = std::filesystem::temp_directory_path() / ("frame_stats_" + std::to_string(getpid()) + ".json");
    ASSERT_TRUE(stats.Write(file));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Removed before the checks on its text, so a failing one leaves no file behind.
    std::filesystem::remove(file);
    const std::string json = text.str();
    for (const char* key : {"\"frames\": 30", "\"p50_ms\": ", "\"p99_ms\": ", "\"max_ms\": ", "\"over_16ms\": 1",
                            "\"peak_rss_mb\": ", "\"cpu_share\": ",
                            "\"slowest_frames\": [[10, "})
        EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;
    EXPECT_EQ(json.front(), '{');
    // The object ends with a newline.
    EXPECT_EQ(json.substr(json.size() - 2), "}\n");
    EXPECT_FALSE(stats.Write("/nonexistent-folder/stats.json")) << "an unwritable file is reported";
}
