// The real binary on the real asset build, with faults injected: a damaged copy of the assets, a
// full disk, a data folder that cannot be written, a bad command line. Nothing already saved is
// lost, and every failure is said once, clearly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "app/DataFiles.h"
#include "app/UserGameData.h"
#include "engine/render/ImageFile.h"
#include "engine/window/VirtualDisplay.h"
#include "support/GameBinary.h"

namespace fs = std::filesystem;

namespace {

using inward_test::Assets;
using inward_test::ReadText;
using inward_test::RunResult;

// Maps each file name in the folder to its full contents, so comparing two snapshots shows files
// added, removed or changed. The error code makes a folder that cannot be opened give an empty map
// instead of an exception, so a caller must check the size before trusting an equal result.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) files[entry.path().filename().string()] = ReadText(entry.path());
    return files;
}

// Steps on by one character after each match, so overlapping matches count too: "aa" occurs twice
// in "aaa".
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A copy of the asset build in dir whose Levels folder is its own (the rest links to the build).
fs::path CopyOfAssets(const fs::path& dir) {
    const fs::path copy = dir / "assets";
    // Creates dir / "assets" as well, which the links below need as their parent.
    fs::create_directories(copy / "Levels");
    // The links lead into the shared build, so a test may spoil only what lies under Levels; a
    // write through any other entry would reach the real assets.
    for (const auto& entry : fs::directory_iterator(Assets()))
        if (entry.path().filename() != "Levels") fs::create_symlink(entry.path(), copy / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(Assets() / "Levels"))
        fs::copy_file(entry.path(), copy / "Levels" / entry.path().filename());
    return copy;
}

// Gives each test its own folder for saves, script, run output and spoiled assets.
class DamagedInstall : public ::testing::Test {
protected:
    // A skip here leaves dir empty and the test body does not run, but TearDown still does.
    void SetUp() override {
        if (!inward_test::HaveAssets()) GTEST_SKIP() << "no asset build at " << Assets();
        dir = inward_test::FolderForThisTest("inward_damaged");
    }
    // The folder stays after a failure so it can be inspected. remove_all deletes symlinks without
    // following them, so the linked asset build survives.
    void TearDown() override {
        if (!HasFailure() && !dir.empty()) fs::remove_all(dir);
    }

    fs::path Saves() const { return dir / "data" / "data"; }

    // The binary with this test's data folder; env's arguments go before it (variables, limits).
    RunResult Inward(const std::string& args, const std::string& env = inward_test::kNoDisplay,
                     const fs::path& assets = Assets(), const fs::path& data = {}) {
        // An empty data path means the test's usual folder, which is how successive runs in one
        // test share their saves.
        inward_test::GameCommand command;
        command.args = args;
        command.data = data.empty() ? dir / "data" : data;
        command.out = dir;
        command.assets = assets;
        command.env = env;
        return inward_test::RunGame(command);
    }
    // Each call overwrites the same script.txt, so a path from an earlier call then leads to the
    // new text. The temporary stream closes at the end of its statement, which puts the text on
    // disk before the game starts.
    fs::path Script(const std::string& text) {
        const fs::path file = dir / "script.txt";
        std::ofstream(file) << text;
        return file;
    }
    // A game in progress: walked in, saved as the run ended.
    void PlayAWhile() {
        // Runs on the intact assets with the default data folder. A failed ASSERT here returns
        // only from this helper; the calling test goes on.
        const RunResult r = Inward("--headless --skip-menu --script " +
                                   Script("wait 2\nkey down Up\nwait 2\nkey up Up\nwait 0.3\nquit\n").string());
        ASSERT_EQ(r.code, 0) << r.log;
        ASSERT_GT(r.state["z"].get<float>(), 1.5f);
    }

    fs::path dir;
};

// The name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores. A plain function pointer is enough because the lambdas capture nothing.
struct Damage {
    const char* name;
    // Spoils a copy of the assets in the test's folder; returns the folder to pass as --assets.
    fs::path (*spoil)(const fs::path& dir);
};

class BrokenInstall : public DamagedInstall, public ::testing::WithParamInterface<Damage> {};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

TEST_P(BrokenInstall, RefusesToPlayWithANonZeroExitAndTouchesNoSave) {
    PlayAWhile();
    const auto before = Snapshot(Saves());
    // Without this, two empty snapshots would compare equal and the check below would prove
    // nothing.
    ASSERT_GE(before.size(), 4u);
    const fs::path assets = GetParam().spoil(dir);
    // Tries the refusal with the menu skipped, with --force-clean added, and with neither flag.
    // The saves are compared after each run, so the trace names the flags that changed them.
    for (const char* flags : {"--skip-menu", "--skip-menu --force-clean", ""}) {
        SCOPED_TRACE(flags);
        const RunResult r = Inward(std::string("--headless --frames 3000 ") + flags,
                                   inward_test::kNoDisplay, assets);
        EXPECT_EQ(r.code, 3) << r.log;
        EXPECT_EQ(Count(r.log, "The level cannot be played"), 1u) << r.log;
        EXPECT_EQ(Snapshot(Saves()), before) << "a saved file changed";
    }
    // With the assets mended, the game resumes where it was.
    const RunResult r = Inward("--headless --skip-menu --frames 200");
    ASSERT_EQ(r.code, 0) << r.log;
    // No script is given, so no key moves the player: a z past the bound PlayAWhile checked has to
    // come from the save.
    EXPECT_GT(r.state["z"].get<float>(), 1.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BrokenInstall,
    ::testing::Values(Damage{"NoAssetsFolder", [](const fs::path& d) { return d / "no-such-assets"; }},
                      Damage{"LevelCutShort",
                             [](const fs::path& d) {
                                 const fs::path a = CopyOfAssets(d);
                                 // The cut leaves the first 5000 bytes, so the JSON ends midway.
                                 fs::resize_file(a / "Levels" / "dataf.json", 5000);
                                 return a;
                             }},
                      Damage{"LevelMissing",
                             [](const fs::path& d) {
                                 const fs::path a = CopyOfAssets(d);
                                 fs::remove(a / "Levels" / "datap.json");
                                 return a;
                             }},
                      Damage{"FivePanels",
                             [](const fs::path& d) {
                                 const fs::path a = CopyOfAssets(d);
                                 auto level = nlohmann::json::parse(ReadText(a / "Levels" / "dataf.json"));
                                 // Keeps elements 0 to 4. The file is still well-formed JSON, so
                                 // this case needs the game to check the content, not just parse
                                 // it. The array must hold at least five elements, or begin() + 5
                                 // is out of range.
                                 level["array"].erase(level["array"].begin() + 5, level["array"].end());
                                 std::ofstream(a / "Levels" / "dataf.json", std::ios::trunc) << level.dump();
                                 return a;
                             }}),
    [](const ::testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

TEST_F(DamagedInstall, TheWindowSaysWhyItCannotStart) {
    // Must outlive the run below, which draws on it.
    inward_test::VirtualDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.why();
    const fs::path assets = CopyOfAssets(dir);
    fs::resize_file(assets / "Levels" / "dataf.json", 5000);
    const fs::path shot = dir / "refused.png";
    const RunResult r = Inward("--windowed --skip-menu --frames 60 --screenshot " + shot.string(),
                               "DISPLAY=" + display.name() + " ALSOFT_DRIVERS=null", assets);
    EXPECT_EQ(r.code, 3) << r.log;
    auto picture = engine::ImageFile::Load(shot);
    ASSERT_TRUE(picture) << r.log;
    // A dark screen with light lines of text across its middle.
    int light = 0, dark = 0, lightInMiddle = 0, samples = 0;
    // Takes every second pixel both ways, a quarter of the picture. Brightness from 0.15 to 0.6
    // counts as neither light nor dark, which leaves room for soft text edges.
    for (int y = 0; y < picture->height(); y += 2)
        for (int x = 0; x < picture->width(); x += 2) {
            const glm::vec4 c = picture->GetPixel(x, y);
            const float v = (c.r + c.g + c.b) / 3.0f;
            light += v > 0.6f;
            dark += v < 0.15f;
            // The middle is the half between the top and bottom quarters: in a picture 720 high,
            // rows above 180 and below 540.
            lightInMiddle += v > 0.6f && y > picture->height() / 4 && y < picture->height() * 3 / 4;
            ++samples;
        }
    // An 800 by 600 picture gives 120000 samples, so it needs over 96000 dark and over 300 light
    // ones. Of 1000 light samples, over 900 must lie in the middle.
    EXPECT_GT(dark, samples * 8 / 10) << "not the dark error screen";
    EXPECT_GT(light, samples / 400) << "no text drawn";
    EXPECT_GT(lightInMiddle, light * 9 / 10);
}

TEST_F(DamagedInstall, AFullDiskStillPlaysSaysSoOnceAndLosesNothingSaved) {
    PlayAWhile();
    const auto before = Snapshot(Saves());
    // Files may not grow past a few kilobytes: the panels' save fails, as on a full disk.
    const RunResult full = Inward(
        "--headless --skip-menu --script " +
            Script("wait 2\nkey down Up\nwait 2\nkey up Up\nwait 0.3\nquit\n").string(),
        std::string(inward_test::kNoDisplay) + " prlimit --fsize=6000");
    // The size limit applies to each file the process writes, and by default exceeding it kills
    // the process with a signal; a zero exit shows the game came through.
    ASSERT_EQ(full.code, 0) << full.log;
    EXPECT_EQ(full.state["screen"], "play");
    // The first walk ended past 1.5 and this one repeats the same keys from there, so passing 3
    // shows it both resumed and moved.
    EXPECT_GT(full.state["z"].get<float>(), before.empty() ? 0.0f : 3.0f) << "walked on";
    EXPECT_EQ(Count(full.log, "Progress cannot be saved"), 1u) << full.log;
    // Only files with json in their name must keep their bytes; others may change.
    for (const auto& [name, bytes] : before)
        if (name.find("json") != std::string::npos) {
            EXPECT_EQ(ReadText(Saves() / name), bytes) << name << " changed";
        }

    // With room again the next run saves, and resumes from there after that.
    const RunResult again = Inward("--headless --skip-menu --script " +
                                   Script("wait 2\nkey down Up\nwait 1\nkey up Up\nwait 0.3\nquit\n").string());
    ASSERT_EQ(again.code, 0) << again.log;
    // Reads the save back from disk and compares it with the z the run reported at its end.
    const auto progress = DataFiles::Load(Saves() / "dataugd.json");
    ASSERT_TRUE(progress);
    EXPECT_FLOAT_EQ(UserGameData::Parse(*progress).lastZ, again.state["z"].get<float>());
}

TEST_F(DamagedInstall, ADataFolderThatCannotBeMadeStillPlays) {
    // A regular file stands where a parent folder is needed, so creating the data folder fails
    // whatever the user's permissions, even for root.
    std::ofstream(dir / "a-file") << "in the way";
    const RunResult r = Inward("--headless --skip-menu --script " +
                                   Script("wait 2\nkey down Up\nwait 1\nkey up Up\nwait 0.3\nquit\n").string(),
                               inward_test::kNoDisplay, Assets(), dir / "a-file" / "Saved");
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_EQ(r.state["screen"], "play") << r.log;
    EXPECT_GT(r.state["z"].get<float>(), 1.0f);
    EXPECT_EQ(Count(r.log, "Progress cannot be saved"), 1u) << r.log;
}

// says is text the log must contain. SCRIPT in args is a placeholder for a path known only once
// the test has its folder.
struct BadCommand {
    const char* name;
    const char* args;
    const char* says;
};

class BadCommandLine : public DamagedInstall, public ::testing::WithParamInterface<BadCommand> {};

void PrintTo(const BadCommand& c, std::ostream* os) { *os << c.name; }

TEST_P(BadCommandLine, GivesOneClearLineAndANonZeroExit) {
    std::string args = GetParam().args;
    // The search is case-sensitive, so it passes over the --script option and finds the
    // placeholder, whose length is 6.
    if (args.find("SCRIPT") != std::string::npos)
        args.replace(args.find("SCRIPT"), 6, Script("wait 1\nkey down Uup\nquit\n").string());
    const RunResult r = Inward("--headless " + args);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.log.find(GetParam().says), std::string::npos) << r.log;
    // Compared as a std::string because comparing two char pointers would compare addresses. The
    // script case is exempt from the one-line and length limits.
    if (std::string(GetParam().name) != "UnknownScriptKey") {
        EXPECT_EQ(Count(r.log, "\n"), 1u) << "one line: " << r.log;
        EXPECT_LT(r.log.size(), 200u) << r.log;
    }
    // The folder is new for this test, so a progress file could only come from this run.
    EXPECT_FALSE(fs::exists(Saves() / "dataugd.json")) << "nothing started";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(BadCommand{"NegativeFrames", "--frames -1", "--frames"},
                      BadCommand{"EndlessFrames", "--frames 99999999999", "--frames"},
                      BadCommand{"FramesNoNumber", "--frames many", "--frames"},
                      BadCommand{"SeedOverflow", "--seed 99999999999999999999999", "--seed"},
                      BadCommand{"UnknownLanguage", "--lang xx", "--lang"},
                      BadCommand{"UnknownScriptKey", "--script SCRIPT", "line 2: unknown key \"Uup\""}),
    [](const ::testing::TestParamInfo<BadCommand>& param) { return std::string(param.param.name); });

}  // namespace
