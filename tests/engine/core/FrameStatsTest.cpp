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
    FrameStats stats;
    // 1..100 ms in a shuffled order: the percentile is a rank, not a position in the list.
    for (int i = 0; i < 100; ++i) stats.AddFrame(double((i * 37) % 100 + 1));
    struct Case {
        double percent, ms;
    } cases[] = {{50, 50}, {99, 99}, {100, 100}, {1, 1}, {0, 1}, {99.5, 100}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(stats.Percentile(c.percent), c.ms) << c.percent;
    EXPECT_DOUBLE_EQ(FrameStats().Percentile(50), 0.0) << "no frames, no time";
}

TEST(FrameStats, CountsFramesOverTheSixtyHertzBudget) {
    FrameStats stats;
    for (double ms : {1.0, 16.6, 16.66, 16.7, 33.3, 33.4, 200.0}) stats.AddFrame(ms, ms < 20.0);
    const auto s = stats.Summarise();
    EXPECT_EQ(s.frames, 7);
    EXPECT_EQ(s.over16Ms, 4) << "16.7, 33.3, 33.4 and 200 are over 1000/60";
    EXPECT_EQ(s.over33Ms, 2) << "33.4 and 200 are over 2000/60";
    EXPECT_DOUBLE_EQ(s.maxMs, 200.0);
    EXPECT_EQ(s.framesDrawn, 4);
    ASSERT_EQ(s.slowest.size(), 5u);
    EXPECT_EQ(s.slowest[0], (std::pair<std::int64_t, double>{6, 200.0})) << "the slowest first, by index";
    EXPECT_EQ(s.slowest[1].first, 5);
    EXPECT_GT(s.peakRssMb, 1.0) << "this process holds more than a megabyte";
}

TEST(FrameStats, HeadlessRunWritesOneJsonObjectOnTheRealClock) {
    engine::Engine engine;
    FrameStats stats;
    engine::HeadlessHost host(engine, 0);
    host.setFrameStats(&stats);
    host.Run(30, [](std::int64_t frame) {
        // One slow frame of real time; the virtual clock would call every frame 16.67 ms.
        if (frame == 10) usleep(40000);
    });
    const auto s = stats.Summarise();
    EXPECT_EQ(s.frames, 30);
    EXPECT_GE(s.maxMs, 40.0);
    EXPECT_LT(s.p50Ms, 16.0) << "the other frames cost next to nothing";
    EXPECT_EQ(s.over33Ms, 1);
    EXPECT_LT(s.maxCpuMs, 30.0) << "asleep, the frame took real time but little CPU";
    EXPECT_EQ(s.over16CpuMs, 0);
    EXPECT_GE(s.wallSeconds, 0.04);

    const auto file = std::filesystem::temp_directory_path() / ("frame_stats_" + std::to_string(getpid()) + ".json");
    ASSERT_TRUE(stats.Write(file));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(file);
    const std::string json = text.str();
    for (const char* key : {"\"frames\": 30", "\"p50_ms\": ", "\"p99_ms\": ", "\"max_ms\": ", "\"over_16ms\": 1",
                            "\"peak_rss_mb\": ", "\"cpu_share\": ",
                            "\"slowest_frames\": [[10, "})
        EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.substr(json.size() - 2), "}\n");
    EXPECT_FALSE(stats.Write("/nonexistent-folder/stats.json")) << "an unwritable file is reported";
}
