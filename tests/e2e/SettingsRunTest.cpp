// The settings a player meets in the real window: the accessibility and key rows of the settings
// screen, changed with the pointer and a key press and saved with the settings, and the narrator's
// subtitles drawn at the chosen size over a dark band.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameRunFixture.h"
#include "app/DataFiles.h"
#include "app/UserData.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/window/VirtualDisplay.h"

using namespace e2e;

namespace {

// A point of the 1920x1080 layout (from the centre, y up) in the 1280x720 window's pixels.
std::string At(float x, float y) {
    return std::to_string(640.0f + x * 2.0f / 3.0f) + " " + std::to_string(360.0f - y * 2.0f / 3.0f);
}

std::string Click(float x, float y) {
    return "pointer move " + At(x, y) + "\nwait 0.2\npointer down\nwait 0.1\npointer up\nwait 0.4\n";
}

// Mean brightness of a rectangle of the picture (pixels, top-left origin).
float Brightness(const engine::Texture& picture, int x0, int y0, int x1, int y1) {
    double sum = 0.0;
    int n = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) {
            const glm::vec4 c = picture.GetPixel(x, y);
            sum += (c.r + c.g + c.b) / 3.0;
            ++n;
        }
    return n ? float(sum / n) : 0.0f;
}

}  // namespace

TEST_F(GameRun, TheSettingsScreenChangesAndSavesTheAccessibilityAndKeyRows) {
    inward_test::VirtualDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.why();
    const fs::path before = dir / "settings_before.png", after = dir / "settings_after.png";
    const fs::path script = dir / "settings.txt";
    std::ofstream(script) << "wait 3\nkey down Escape\nwait 0.1\nkey up Escape\nwait 1\n"
                          << Click(0, -290)  // the pause menu's settings button
                          << "wait 1\nscreenshot " << before.string() << "\n"
                          << Click(870, 330)     // subtitle size: normal to large
                          << Click(870, 264)     // the band on
                          << Click(870, 198)     // reduce flashing on
                          << Click(870, 132)     // camera shake off
                          << Click(870, -198)    // jump: waits for a key
                          << "key down J\nwait 0.1\nkey up J\nwait 0.5\nscreenshot " << after.string() << "\n"
                          << Click(0, -380)  // back: the settings are saved
                          << "wait 1\nquit\n";
    const RunResult r = Inward("--windowed --skip-menu --script " + script.string(),
                               "DISPLAY=" + display.name() + " ALSOFT_DRIVERS=null");
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_NE(r.log.find("UISettings: jump bound to j"), std::string::npos) << r.log;
    const auto saved = DataFiles::Load(Saves() / "datau.json");
    ASSERT_TRUE(saved);
    const UserData data = UserData::Parse(*saved);
    EXPECT_EQ(data.subtitleSize, 2);
    EXPECT_TRUE(data.subtitleBand);
    EXPECT_TRUE(data.reduceFlashing);
    EXPECT_FALSE(data.cameraShake);
    EXPECT_EQ(data.keys.Tecla(MapaTeclas::SALTO), "j");
    EXPECT_EQ(data.keys.Tecla(MapaTeclas::ADELANTE), "up");

    auto first = engine::ImageFile::Load(before);
    auto second = engine::ImageFile::Load(after);
    ASSERT_TRUE(first && second) << r.log;
    // The values' column changed; the left-hand rows did not.
    int changed = 0;
    for (int y = 100; y < 520; y += 2)
        for (int x = 1170; x < 1270; x += 2) changed += first->GetPixel(x, y) != second->GetPixel(x, y);
    EXPECT_GT(changed, 50) << "the right-hand values did not change on screen";
    EXPECT_NEAR(Brightness(*first, 100, 200, 400, 300), Brightness(*second, 100, 200, 400, 300), 0.01f);
}

TEST_F(GameRun, LargeSubtitlesOverTheirBandAreDrawnBiggerAndDarkerBehind) {
    inward_test::VirtualDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.why();
    // The opening narration's first line is on screen from the start of --skip-menu play for some seconds.
    // Of a few pictures while the line shows, the one where its text is clearest (the run's pace varies).
    auto white = [](const engine::Texture& picture) {
        int n = 0;
        for (int y = 520; y < 700; ++y)
            for (int x = 0; x < 1280; ++x) {
                const glm::vec4 c = picture.GetPixel(x, y);
                n += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
            }
        return n;
    };
    auto shoot = [&](int size, bool band, const std::string& name) {
        fs::create_directories(Saves());
        UserData settings;
        settings.lang = "en";
        settings.subtitleSize = size;
        settings.subtitleBand = band;
        DataFiles::Save(Saves() / "datau.json", settings.ToJson().dump());
        const fs::path script = dir / "subtitle.txt";
        {
            std::ofstream out(script);
            out << "wait 0.5\n";
            for (int i = 0; i < 5; ++i) out << "screenshot " << (dir / (name + std::to_string(i) + ".png")).string() << "\nwait 0.5\n";
            out << "quit\n";
        }
        const RunResult r = Inward("--windowed --skip-menu --script " + script.string(),
                                   "DISPLAY=" + display.name() + " ALSOFT_DRIVERS=null");
        EXPECT_EQ(r.code, 0) << r.log;
        std::shared_ptr<engine::Texture> best;
        for (int i = 0; i < 5; ++i) {
            auto shot = engine::ImageFile::Load(dir / (name + std::to_string(i) + ".png"));
            if (shot && (!best || white(*shot) > white(*best))) best = shot;
        }
        return best;
    };
    auto plain = shoot(1, false, "subtitle_normal");
    auto large = shoot(2, true, "subtitle_large_band");
    ASSERT_TRUE(plain && large);
    // Left of the text, inside the band: darker; and more of the text's white in the lower screen.
    const float plainStrip = Brightness(*plain, 135, 480, 165, 610);
    const float bandStrip = Brightness(*large, 135, 480, 165, 610);
    EXPECT_LT(bandStrip, plainStrip * 0.8f) << plainStrip << " " << bandStrip;
    EXPECT_GT(white(*large), white(*plain) * 3 / 2) << "the large text covers more of the screen";
    EXPECT_GT(white(*plain), 500) << "the normal subtitle is on screen";
    // Above the subtitle the pictures are alike.
    EXPECT_NEAR(Brightness(*plain, 600, 100, 1080, 300), Brightness(*large, 600, 100, 1080, 300), 0.05f);
}
