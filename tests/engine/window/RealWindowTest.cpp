// The real binary under a virtual display: it starts, draws the sample scene and writes screenshots
// whose content is checked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/ImageFile.h"
#include "engine/window/TestScene.h"
#include "window/VirtualDisplay.h"

namespace fs = std::filesystem;
using engine::TestScene;

namespace {

// The code stays -1 when the program did not exit normally, for instance when a signal ended it.
// The log is what it wrote to stderr.
struct RunResult {
    int code = -1;
    std::string log;
};

struct RealWindow : ::testing::Test {
    // Shared by the tests of this suite: created once before the first and deleted after the last,
    // so a test must not change it for the others.
    static inward_test::VirtualDisplay* display;
    fs::path dir;

    static void SetUpTestSuite() { display = new inward_test::VirtualDisplay(); }
    static void TearDownTestSuite() {
        delete display;
        display = nullptr;
    }
    void SetUp() override {
        // Process id and test name together give each test a folder of its own, also when several
        // runs go on at once.
        dir = fs::temp_directory_path() / ("inward_window_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // After a failure the folder stays, with the logs and pictures needed to see what went
        // wrong.
        if (!HasFailure()) fs::remove_all(dir);
    }

    // Runs build/bin/inward with the sample scene; env is put before the command.
    RunResult Inward(const std::string& args, const std::string& env) {
        const fs::path log = dir / "stderr.txt";
        // env takes options such as -u before assignments, so the caller's string comes first and
        // may hold both. The line goes through the shell as it stands, so args must come ready for
        // it.
        const std::string command = "env " + env + " INWARD_TEST_SCENE=1 " + std::string(INWARD_BINARY_DIR) + "/bin/inward " +
                                    args + " > " + (dir / "stdout.txt").string() + " 2> " + log.string();
        RunResult r;
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, which has to be unpacked from it.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        r.log = text.str();
        return r;
    }
    std::string Display() const { return "DISPLAY=" + display->name(); }

    // Colour at a world point of the sample scene's camera (size 5) on a picture of any size.
    static glm::vec4 At(const engine::Texture& t, glm::vec2 world) {
        // The camera shows 5 units above and below its centre and 5 * aspect to each side, so a
        // point keeps its place in the scene at any picture size. At 1280x720, world (0, 2.5) is
        // pixel (640, 180): y is flipped because rows count from the top. The point must lie
        // inside the view, as y -5 would already give row 720, one past the last.
        const float aspect = float(t.width()) / float(t.height());
        const int x = int((world.x / (5.0f * aspect) + 1.0f) * 0.5f * float(t.width()));
        const int y = int((1.0f - world.y / 5.0f) * 0.5f * float(t.height()));
        return t.GetPixel(x, y);
    }
    // Compares red, green and blue and leaves alpha out. The default tolerance is a little under 8
    // steps of 255.
    static ::testing::AssertionResult Near(glm::vec4 a, glm::vec4 e, float tolerance = 0.03f) {
        for (int c = 0; c < 3; ++c)
            if (std::fabs(a[c] - e[c]) > tolerance)
                return ::testing::AssertionFailure() << "got (" << a.r << ", " << a.g << ", " << a.b << ") expected (" << e.r
                                                     << ", " << e.g << ", " << e.b << ")";
        return ::testing::AssertionSuccess();
    }
    // The sample scene as it must look.
    static void CheckSampleScene(const engine::Texture& t) {
        EXPECT_TRUE(Near(At(t, TestScene::kRedAt), TestScene::kRed)) << "red sprite";
        EXPECT_TRUE(Near(At(t, TestScene::kGreenOverRedAt), TestScene::kGreen)) << "green sprite over the red one";
        // Two points on the same door: inside the mask its own colour shows, outside it the
        // panel's, so both a missing door and a missing mask are noticed.
        EXPECT_TRUE(Near(At(t, TestScene::kDoorInsideAt), TestScene::kDoor)) << "door inside its panel's mask";
        EXPECT_TRUE(Near(At(t, TestScene::kDoorClippedAt), TestScene::kPanel)) << "door clipped outside the mask";
        EXPECT_TRUE(Near(At(t, TestScene::kBackgroundAt), TestScene::kBackground)) << "camera background";
        // Lighting shades the ball, so it gets loose limits for blue and red instead of an exact
        // colour.
        const glm::vec4 ball = At(t, TestScene::kBallAt);
        EXPECT_GT(ball.b, 0.6f) << "the lit ball of the puzzle layer";
        EXPECT_LT(ball.r, 0.4f);
        // The labels along the bottom: light text pixels on the dark background.
        int light = 0;
        // Searches the left half of the bottom quarter, an eighth of the picture.
        for (int y = t.height() * 3 / 4; y < t.height(); ++y)
            for (int x = 0; x < t.width() / 2; ++x)
                if (t.GetPixel(x, y).r > 0.7f) ++light;
        // At 1280x720 this asks for more than 2304 light pixels, 2% of the area searched. It
        // scales with the picture, so the check serves both the window and the headless size.
        EXPECT_GT(light, t.width() * t.height() / 400) << "text drawn";
    }
};
// Null until SetUpTestSuite runs.
inward_test::VirtualDisplay* RealWindow::display = nullptr;

}  // namespace

TEST_F(RealWindow, DrawsTheSampleSceneAndWritesTheScreenshot) {
    // A machine that cannot provide a virtual display skips the test with the reason instead of
    // failing it.
    if (!display->ok()) GTEST_SKIP() << display->why();
    const fs::path shot = dir / "shot.png";
    // The data folder is moved into the test's own, so the log and screenshots of the run land
    // where TearDown clears them.
    const RunResult r = Inward("--windowed --frames 20 --data-dir " + (dir / "data").string() + " --screenshot " + shot.string(), Display());
    ASSERT_EQ(r.code, 0) << r.log;
    auto picture = engine::ImageFile::Load(shot);
    ASSERT_TRUE(picture) << r.log;
    EXPECT_EQ(picture->width(), 1280);
    EXPECT_EQ(picture->height(), 720);
    CheckSampleScene(*picture);
    EXPECT_TRUE(fs::exists(dir / "data" / "inward.log")) << "the log file lives in the data folder";
}

TEST_F(RealWindow, TheScriptTakesScreenshotsPressesKeysAndQuits) {
    if (!display->ok()) GTEST_SKIP() << display->why();
    const fs::path script = dir / "script.txt";
    const fs::path shot = dir / "from_script.png";
    // The second wait keeps the run going after the key events, so they can take effect before
    // quit.
    std::ofstream(script) << "wait 0.1\nscreenshot " << shot.string() << "\nkey down F12\nkey up F12\nkey down Up\nwait 0.1\nquit\n";
    const RunResult r = Inward("--windowed --frames 600 --data-dir " + (dir / "data").string() + " --script " + script.string() +
                             " --record " + (dir / "record.txt").string(),
                         Display());
    ASSERT_EQ(r.code, 0) << r.log;
    // 13 is far below the 600 frames allowed, so it was quit that ended the run. The number
    // depends on the two waits in the script and changes with them.
    EXPECT_NE(r.log.find("Window run ended after 13 frames"), std::string::npos) << r.log;
    auto picture = engine::ImageFile::Load(shot);
    ASSERT_TRUE(picture);
    CheckSampleScene(*picture);
    // Looks in the data folder alone, so the picture from the script's own screenshot command, one
    // folder up, is not counted.
    int keyShots = 0;
    for (const auto& entry : fs::directory_iterator(dir / "data"))
        if (entry.path().extension() == ".png" && entry.path().filename().string().rfind("screenshot-", 0) == 0) ++keyShots;
    EXPECT_EQ(keyShots, 1) << "F12 writes one screenshot into the data folder";
    std::ifstream in(dir / "record.txt");
    std::stringstream recorded;
    recorded << in.rdbuf();
    // The recording uses the script's own syntax. Wait and key lines must follow each other
    // directly, so the screenshot command between them is not recorded there.
    EXPECT_NE(recorded.str().find("wait 0.1\nkey down F12\nkey up F12\nkey down Up\n"), std::string::npos) << recorded.str();
}

TEST_F(RealWindow, WithoutADisplayItSaysSoAndSuggestsTheWayOut) {
    // Naming the x11 driver keeps SDL from choosing another one that would work without a display.
    const RunResult r = Inward("--windowed --frames 5", "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.log.find("No display available"), std::string::npos) << r.log;
    // The message has to name both ways on: running headless, or under a virtual display.
    EXPECT_NE(r.log.find("--headless"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("xvfb-run"), std::string::npos) << r.log;
}

TEST_F(RealWindow, HeadlessScreenshotsNeedNoDisplay) {
    const fs::path shot = dir / "headless.png";
    // The display variable is removed, so a run that still tried to open an X11 window could not
    // borrow the one of the machine.
    const RunResult r = Inward("--headless --frames 3 --screenshot " + shot.string(), "-u DISPLAY");
    ASSERT_EQ(r.code, 0) << r.log;
    auto picture = engine::ImageFile::Load(shot);
    ASSERT_TRUE(picture) << r.log;
    // Wider than the window's 1280, yet the same scene check fits, because At works in
    // proportions.
    EXPECT_EQ(picture->width(), 1920);
    CheckSampleScene(*picture);
}

TEST_F(RealWindow, ABadScriptStopsTheRunBeforeItStarts) {
    const fs::path script = dir / "bad.txt";
    std::ofstream(script) << "wait 1\njump high\n";
    const RunResult r = Inward("--headless --frames 3 --script " + script.string(), "-u DISPLAY");
    // Differs from the 1 given for a missing display, so a caller can tell the two apart.
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.log.find("line 2"), std::string::npos) << r.log;
    // The closing message of a headless run must be absent: the script is checked as a whole
    // before the first frame, and not even its valid wait is carried out.
    EXPECT_EQ(r.log.find("Headless run ended"), std::string::npos) << "nothing ran";
}
