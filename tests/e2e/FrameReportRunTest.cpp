// The frame-time report of the real game (--frame-stats): the stretches an input script names get
// their own figures, so that one run shows a walk beside the standing floor, and the window's
// frames carry what the renderer did in them (uploads, drawing, the swap).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "GameRunFixture.h"
#include "engine/window/VirtualDisplay.h"

using namespace e2e;

namespace {

// Stands for 3 s past the loading overlay, walks forward for 8 s (the window of panels moves), then
// stands 1 s more with a window drawing every frame.
constexpr const char* kStandThenWalk =
    "wait 2\nsection standing\nwait 3\nsection walking\nkey down Up\nwait 8\nkey up Up\n"
    "section still\ndrawing every-frame\nwait 1\nquit\n";

nlohmann::json ReadStats(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return {};
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace

TEST_F(GameRun, TheFrameReportCountsTheScriptsSectionsApartHeadless) {
    const fs::path stats = dir / "stats.json";
    const RunResult r = Headless(kStandThenWalk, "--skip-menu --frame-stats " + stats.string());
    ASSERT_EQ(r.code, 0) << r.log;
    const auto json = ReadStats(stats);
    ASSERT_TRUE(json.is_object()) << r.log;
    const auto& sections = json["sections"];
    // A section starts with the frame its line runs in; the quit's frame still runs.
    EXPECT_EQ(sections["standing"]["frames"], 180) << json.dump();
    EXPECT_EQ(sections["walking"]["frames"], 480) << json.dump();
    EXPECT_EQ(sections["still"]["frames"], 61) << json.dump();
    EXPECT_EQ(json["frames"], 120 + 180 + 480 + 61) << "the frames before the first section count in the run";
    EXPECT_EQ(sections["walking"]["frames_drawn"], 0) << "headless, nothing is drawn";
    EXPECT_GE(sections["walking"]["p99_ms"].get<double>(), sections["walking"]["p50_ms"].get<double>());
}

TEST_F(GameRun, TheWindowsFrameReportShowsTheWalksUploadsBesideTheStandingFloor) {
    inward_test::VirtualDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.why();
    const fs::path file = dir / "script.txt";
    std::ofstream(file) << kStandThenWalk;
    const fs::path stats = dir / "stats.json";
    const RunResult r = Inward("--windowed --skip-menu --script " + file.string() + " --frame-stats " + stats.string(),
                               "DISPLAY=" + display.name() + " ALSOFT_DRIVERS=null");
    ASSERT_EQ(r.code, 0) << r.log;
    const auto json = ReadStats(stats);
    ASSERT_TRUE(json.is_object()) << r.log;
    const auto& standing = json["sections"]["standing"];
    const auto& walking = json["sections"]["walking"];
    // A script's window run advances one 60th of a second a frame, as headless.
    EXPECT_EQ(standing["frames"], 180) << json.dump();
    EXPECT_EQ(walking["frames"], 480) << json.dump();
    EXPECT_GT(standing["frames_drawn"].get<int>(), 0) << "the floor is measured on drawn frames";
    EXPECT_LT(standing["frames_drawn"].get<int>(), 180) << "a still window draws only what changed";
    EXPECT_EQ(json["sections"]["still"]["frames_drawn"], 61) << "drawn every frame, changed or not";
    EXPECT_GT(standing["p99_drawn_ms"].get<double>(), 0.0);
    EXPECT_GT(walking["frames_drawn"].get<int>(), 400) << "a walk changes nearly every frame";

    const auto& work = json["work"];
    // Every drawn frame is swapped and timed; panels go up ahead as the window moves.
    EXPECT_EQ(work["swap_ms"]["frames"], json["frames_drawn"]) << json.dump();
    EXPECT_EQ(work["draw_ms"]["frames"], json["frames_drawn"]);
    ASSERT_TRUE(work.contains("upload_ahead_kb")) << json.dump();
    EXPECT_GT(work["upload_ahead_kb"]["total"].get<double>(), 1024.0) << "panels went up while walking";
    EXPECT_GT(work["upload_ahead_kb"]["frames"].get<int>(), 0);
    const auto& slowest = json["slowest_frames"];
    ASSERT_FALSE(slowest.empty());
    EXPECT_TRUE(slowest[0][2].contains("cpu_ms")) << slowest.dump();
}
