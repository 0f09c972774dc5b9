// Every screen of the game as the player sees it: the real binary on the real asset build, in a real
// window on a virtual display of each size, driven by an input script that takes the screenshots.
// Each picture is checked for what must be there (the title's prompt, the focus marker on the right
// control, whole menus inside the screen, the drawn controls), and the window for its size in and out
// of full screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/DataFiles.h"
#include "app/MapaTeclas.h"
#include "app/UserData.h"
#include "app/UserGameData.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/window/VirtualDisplay.h"
#include "playthrough/StartState.h"

namespace fs = std::filesystem;

namespace {

fs::path Assets() {
    const char* env = std::getenv("INWARD_E2E_ASSETS");
    return env && *env ? fs::path(env) : fs::path(INWARD_ASSET_DIR);
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A key pressed and let go, then a little time for the screen to answer.
std::string Press(const std::string& key, float after = 0.3f) {
    // A frame first, so that the key never lands in the frame of a screenshot.
    return "wait 0.05\nkey down " + key + "\nwait 0.05\nkey up " + key + "\nwait " + std::to_string(after) + "\n";
}

// What a picture holds in a box given in the UI's reference pixels (1920x1080, centre origin, y up).
// Menus fit the whole reference into the screen; the in-game interface blends width and height.
struct Shot {
    std::shared_ptr<engine::Texture> picture;
    fs::path file;

    int width() const { return picture->width(); }
    int height() const { return picture->height(); }
    float Scale(bool menu) const {
        const float w = float(width()) / 1920.0f, h = float(height()) / 1080.0f;
        return menu ? std::min(w, h) : std::sqrt(w * h);
    }

    struct Box {
        int pixels = 0;
        int bright = 0;  // luminance above 0.6 (labels, the paper-white of the drawn controls)
        int lit = 0;     // above 0.1: also a label faded low on black
        int accent = 0;  // the focus colour (marker, focused rim)
        float meanLuminance = 0.0f;
        std::set<int> colours;  // 4 bits a channel
        bool inside = true;     // the box lies wholly on the picture
    };
    Box In(glm::vec2 centre, glm::vec2 size, bool menu = true) const {
        const float s = Scale(menu);
        const float x0 = float(width()) * 0.5f + (centre.x - size.x * 0.5f) * s;
        const float y0 = float(height()) * 0.5f - (centre.y + size.y * 0.5f) * s;
        Box b;
        b.inside = x0 >= -0.5f && y0 >= -0.5f && x0 + size.x * s <= float(width()) + 0.5f &&
                   y0 + size.y * s <= float(height()) + 0.5f;
        double sum = 0.0;
        for (int y = std::max(0, int(y0)); y < std::min(height(), int(y0 + size.y * s)); ++y)
            for (int x = std::max(0, int(x0)); x < std::min(width(), int(x0 + size.x * s)); ++x) {
                const glm::vec4 c = picture->GetPixel(x, y);
                const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
                ++b.pixels;
                sum += l;
                b.bright += l > 0.6f;
                b.lit += l > 0.1f;
                // The focus orange, also where filtering or a rim's edge darkens it.
                b.accent += c.r > 0.55f && c.r - c.b > 0.35f && c.g > c.r * 0.55f && c.g < c.r * 0.85f;
                b.colours.insert(int(c.r * 15.0f) * 256 + int(c.g * 15.0f) * 16 + int(c.b * 15.0f));
            }
        b.meanLuminance = b.pixels ? float(sum / b.pixels) : 0.0f;
        return b;
    }
    Box Whole() const { return In({0, 0}, {float(width()) / Scale(true), float(height()) / Scale(true)}); }
};

struct Partida {
    int code = -1;
    std::string log;
    nlohmann::json state;
    std::map<std::string, Shot> shots;
    std::map<std::string, nlohmann::json> states;  // the script's "state NAME" snapshots
};

class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(Assets() / "Levels" / "dataf.json")) GTEST_SKIP() << "no asset build at " << Assets();
        dir = fs::temp_directory_path() /
              ("inward_screens_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data" / "data");
    }
    void TearDown() override {
        // The pictures stay for a look when something failed, or when INWARD_KEEP_SHOTS is set.
        const char* keep = std::getenv("INWARD_KEEP_SHOTS");
        if (!HasFailure() && !(keep && *keep) && !dir.empty()) fs::remove_all(dir);
    }

    void SaveDepth(float z) {
        UserGameData progress;
        progress.lastZ = z;
        DataFiles::Save(dir / "data" / "data" / "dataugd.json", progress.ToJson().dump());
    }
    // Saved at depth z with the walking tutorial done (and the jump's, when jumpDone), so that the
    // tutorial of the next move is the one that comes up.
    void SaveAfterTutorials(float z, bool jumpDone) {
        UserGameData progress;
        progress.lastZ = z;
        progress.tutoAndar = true;
        progress.tutoSalto = jumpDone;
        DataFiles::Save(dir / "data" / "data" / "dataugd.json", progress.ToJson().dump());
    }

    // Runs the game on a display of this size; every "shot NAME" line of the script becomes a screenshot,
    // every "state NAME" line a state snapshot taken then.
    Partida Play(const std::string& screen, const std::string& flags, std::string script) {
        inward_test::VirtualDisplay display(screen + "x24");
        Partida r;
        if (!display.ok()) {
            r.log = display.why();
            return r;
        }
        std::vector<std::string> names, stateNames;
        std::string expanded;
        std::istringstream lines(script);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("shot ", 0) == 0) {
                names.push_back(line.substr(5));
                expanded += "screenshot " + (dir / (line.substr(5) + ".png")).string() + "\n";
            } else if (line.rfind("state ", 0) == 0) {
                stateNames.push_back(line.substr(6));
                expanded += "state " + (dir / (line.substr(6) + ".json")).string() + "\n";
            } else {
                expanded += line + "\n";
            }
        }
        const fs::path file = dir / "script.txt";
        std::ofstream(file) << expanded << "quit\n";
        const fs::path state = dir / "state.json";
        const bool windowed = flags.find("--fullscreen") == std::string::npos && flags.find("--headless") == std::string::npos;
        const std::string mode = windowed ? "--windowed " : "";
        const std::string command = "env DISPLAY=" + display.name() + " ALSOFT_DRIVERS=null " +
                                    std::string(INWARD_BINARY_DIR) + "/bin/inward " + mode + "--assets " +
                                    Assets().string() + " --data-dir " + (dir / "data").string() + " --state-out " +
                                    state.string() + " " + flags + " --script " + file.string() + " > " +
                                    (dir / "stdout.txt").string() + " 2> " + (dir / "stderr.txt").string();
        const int status = std::system(command.c_str());
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.log = ReadText(dir / "stderr.txt");
        r.state = nlohmann::json::parse(ReadText(state), nullptr, false);
        for (const auto& name : names) {
            const fs::path png = dir / (name + ".png");
            if (auto picture = engine::ImageFile::Load(png)) r.shots[name] = Shot{std::move(picture), png};
        }
        for (const auto& name : stateNames)
            r.states[name] = nlohmann::json::parse(ReadText(dir / (name + ".json")), nullptr, false);
        return r;
    }

    fs::path dir;
};

// Reference places of the menus' parts (their authored layout).
constexpr float kBotonesPausaY[] = {-110, -200, -290, -380, -470};
const glm::vec2 kBoton{480, 80};
const glm::vec2 kMarca{48, 48};
constexpr float kMarcaX = -240.0f - 36.0f;
constexpr float kControlesX[] = {-690, -230, 230, 690};
const glm::vec2 kControl{360, 240};

::testing::AssertionResult FocusOn(const Shot& s, glm::vec2 marker) {
    const auto b = s.In(marker, kMarca + glm::vec2(12));
    if (b.accent < std::max(15, b.pixels / 40))
        return ::testing::AssertionFailure() << "no focus marker at (" << marker.x << ", " << marker.y << "): " << b.accent
                                             << " of " << b.pixels << " pixels in its colour (" << s.file << ")";
    return ::testing::AssertionSuccess();
}

// Pixels of the subtitle's own colour (a warm white no menu label uses) in the lower half.
int SubtitlePixels(const Shot& s) {
    int n = 0;
    for (int y = s.height() / 2; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const glm::vec4 c = s.picture->GetPixel(x, y);
            n += c.r > 0.97f && c.g > 0.97f && c.b > 0.9f && c.b < 0.97f;
        }
    return n;
}

void CheckWholePauseMenu(const Shot& pause) {
    for (float y : kBotonesPausaY) {
        const auto b = pause.In({0, y}, kBoton);
        EXPECT_TRUE(b.inside) << "button at " << y;
        EXPECT_GT(b.bright, 30) << "the label of the button at " << y << " (" << pause.file << ")";
    }
    for (float x : kControlesX) {
        const auto b = pause.In({x, 170}, kControl);
        EXPECT_TRUE(b.inside) << "control picture at " << x << " (" << pause.file << ")";
        EXPECT_GE(b.colours.size(), 6u) << "control picture at " << x << " (" << pause.file << ")";
    }
}

}  // namespace

class ScreensAt : public Screens, public ::testing::WithParamInterface<const char*> {};

// The first launch: the intro skipped with a key, the loading, then the title.
TEST_P(ScreensAt, AKeySkipsTheIntroAndTheTitleShowsItsLogoAndPrompt) {
    const std::string size = GetParam();
    const Partida r = Play(size, "--fullscreen", "wait 1\n" + Press("Return") + "wait 4\nshot title\n");
    ASSERT_EQ(r.code, 0) << r.log;
    ASSERT_EQ(r.shots.size(), 1u) << r.log;
    EXPECT_NE(r.log.find("the intro is skipped"), std::string::npos) << r.log;
    const auto settings = DataFiles::Load(dir / "data" / "data" / "datau.json");
    ASSERT_TRUE(settings);
    EXPECT_TRUE(UserData::Parse(*settings).introSeen) << "skipped counts as seen";
    EXPECT_EQ(r.state["screen"], "title") << r.log;
    const Shot& title = r.shots.at("title");
    EXPECT_EQ(std::to_string(title.width()) + "x" + std::to_string(title.height()), size);
    // The logo and the blinking prompt at the right, inside the screen.
    const auto prompt = title.In({600, -260}, {700, 80});
    EXPECT_TRUE(prompt.inside);
    // It blinks: at its faintest it is still well above the black behind it.
    EXPECT_GT(prompt.lit, 40) << "the press-any-key line (" << title.file << ")";
    const auto logo = title.In({600, 220}, {520, 260});
    EXPECT_TRUE(logo.inside);
    EXPECT_GE(logo.colours.size(), 8u) << "the logo (" << title.file << ")";
    // The face with the captured view of the game in it, not a black box.
    const auto captura = title.In({0, -60}, {288, 162});
    EXPECT_GE(captura.colours.size(), 12u) << "the captured game view on the face (" << title.file << ")";
}

// Play, pause, settings, credits and both pop-ups in one run.
TEST_P(ScreensAt, TheMenusShowWholeTakeKeysOnlyOnTopAndGoBackWithEscape) {
    const std::string size = GetParam();
    std::string script = "wait 2.5\nshot play\n";
    script += Press("Escape", 0.9f) + "shot pause\n";
    script += Press("Down", 0.15f) + Press("Down", 0.15f) + Press("Return", 0.6f) + "shot settings\n";
    // The arrows stay on the settings: nothing of the pause menu behind takes them.
    script += Press("Down", 0.15f) + Press("Down", 0.15f) + "shot settings_down\n";
    script += Press("Escape", 0.6f) + "shot pause_again\n";
    script += Press("Down", 0.15f) + Press("Down", 0.15f) + Press("Down", 0.15f) + Press("Return", 0.8f) + "shot credits\n";
    // Down and Return in the credits reach only their Back button, never "Leave the game?" behind.
    script += Press("Down", 0.15f) + Press("Return", 0.6f) + "shot credits_closed\n";
    script += Press("Down", 0.15f) + Press("Return", 0.5f) + "shot popup_new\n";
    script += Press("Escape", 0.5f) + "shot popup_new_closed\n";
    for (int i = 0; i < 4; ++i) script += Press("Down", 0.15f);
    script += Press("Return", 0.5f) + "shot popup_exit\n";
    script += Press("Return", 0.5f) + "shot popup_exit_closed\nstate after_no\n";
    // Continue: play again, with the opening line's subtitle (its timing waited while paused).
    script += Press("Escape", 0.6f) + "shot play_again\n";
    const Partida r = Play(size, "--fullscreen --skip-menu", script);
    ASSERT_EQ(r.code, 0) << r.log;
    ASSERT_EQ(r.shots.size(), 12u) << r.log;
    for (const auto& [name, shot] : r.shots)
        EXPECT_EQ(std::to_string(shot.width()) + "x" + std::to_string(shot.height()), size) << name;
    EXPECT_EQ(r.states.at("after_no")["screen"], "paused") << "the last No kept the game paused, it did not quit";
    EXPECT_EQ(r.state["screen"], "play");

    // The narrator's subtitle shows in play and steps aside while any menu screen or pop-up is on top.
    for (const char* name : {"play", "play_again"})
        EXPECT_GT(SubtitlePixels(r.shots.at(name)), 300) << "the opening line's subtitle (" << r.shots.at(name).file << ")";
    for (const char* name : {"pause", "settings", "credits", "popup_new", "popup_exit", "popup_exit_closed"})
        EXPECT_LT(SubtitlePixels(r.shots.at(name)), 20) << name << ": a subtitle over the menu (" << r.shots.at(name).file << ")";

    // Play: the rooms, and the pause button in the top-right corner.
    const Shot& play = r.shots.at("play");
    EXPECT_GE(play.Whole().colours.size(), 12u) << play.file;
    const float s = play.Scale(false);
    const auto pauseButton =
        play.In({float(play.width()) / s * 0.5f - 88, float(play.height()) / s * 0.5f - 88}, {112, 112}, false);
    EXPECT_TRUE(pauseButton.inside);
    EXPECT_GT(pauseButton.bright, 40) << "the pause button (" << play.file << ")";

    // Pause: all of it on screen, the focus on Continue.
    const Shot& pause = r.shots.at("pause");
    CheckWholePauseMenu(pause);
    EXPECT_TRUE(FocusOn(pause, {kMarcaX, kBotonesPausaY[0]}));
    EXPECT_TRUE(FocusOn(r.shots.at("pause_again"), {kMarcaX, kBotonesPausaY[0]})) << "back from the settings";
    EXPECT_TRUE(FocusOn(r.shots.at("credits_closed"), {kMarcaX, kBotonesPausaY[0]})) << "back from the credits";

    // Settings: drawn arrows and knob, the focus on its first control, and it keeps the arrow keys.
    for (const char* name : {"settings", "settings_down"}) {
        const Shot& settings = r.shots.at(name);
        for (float y : {180.0f, 40.0f, -100.0f})
            for (float x : {-180.0f, 420.0f}) {
                const auto arrow = settings.In({x, y}, {80, 80});
                EXPECT_GT(arrow.bright + arrow.accent, 60) << name << ": the arrow at (" << x << ", " << y << ")";
                EXPECT_GE(arrow.colours.size(), 4u) << name << ": a drawn arrow, not a flat box";
            }
        const auto knob = settings.In({120 + 220, -100}, {56, 56});
        EXPECT_GT(knob.bright, 200) << name << ": the slider's knob at full volume";
        // The pause menu's rows that no control of the settings shares.
        for (float y : {-200.0f, -290.0f, -470.0f})
            EXPECT_FALSE(FocusOn(settings, {kMarcaX, y})) << name << ": a marker on the pause menu behind";
    }
    EXPECT_TRUE(FocusOn(r.shots.at("settings"), {-180.0f - 40 - 36, 180})) << "the first arrow has the focus";
    EXPECT_TRUE(FocusOn(r.shots.at("settings_down"), {-180.0f - 40 - 36, -100})) << "Down moved along the settings";

    // Credits: the Back button on its band, with the focus; no text over the band.
    const Shot& credits = r.shots.at("credits");
    EXPECT_GT(credits.In({0, -460}, {400, 80}).bright, 30) << "Back's label";
    EXPECT_TRUE(FocusOn(credits, {-200 - 36, -460})) << "Back has the focus";
    // Beside Back, below where a subtitle may show over everything.
    for (float x : {-700.0f, 600.0f}) EXPECT_EQ(credits.In({x, -480}, {300, 60}).bright, 0) << "text over the band";

    // "New game?" and "Leave the game?": the question and both answers on the pop-up, the focus on No,
    // everything behind dimmed.
    for (const char* name : {"popup_new", "popup_exit"}) {
        const Shot& popup = r.shots.at(name);
        EXPECT_TRUE(popup.In({0, 0}, {900, 500}).inside) << name;
        EXPECT_GT(popup.In({0, 0}, {900, 70}).bright, 150) << name << ": the question (" << popup.file << ")";
        for (float x : {-140.0f, 140.0f})
            EXPECT_GT(popup.In({x, -160}, {240, 80}).bright, 30) << name << ": the answer at " << x;
        EXPECT_GT(popup.In({140, -160}, {240, 80}).accent, 100) << name << ": the focus on No (" << popup.file << ")";
        EXPECT_LT(popup.In({-140, -160}, {240, 80}).accent, 20) << name << ": Ok is not focused";
        // Around the panel everything of the pause menu dims by one factor: the outer cards as much as
        // the title, the buttons below and the achievements.
        const struct {
            const char* what;
            glm::vec2 centre, size;
        } around[] = {{"the Walk card", {-690, 170}, kControl},
                      {"the Memories card", {690, 170}, kControl},
                      {"the title", {0, 430}, {800, 100}},
                      {"the Exit button", {0, -470}, kBoton},
                      {"the achievements", {700, -265}, {420, 420}}};
        std::vector<float> factors;
        for (const auto& a : around) {
            const float before = pause.In(a.centre, a.size).meanLuminance;
            const float after = popup.In(a.centre, a.size).meanLuminance;
            ASSERT_GT(before, 0.02f) << a.what << " is lit in the pause menu (" << pause.file << ")";
            factors.push_back(after / before);
            EXPECT_LT(after / before, 0.5f) << name << ": " << a.what << " is dimmed behind the pop-up (" << popup.file << ")";
        }
        const auto [least, most] = std::minmax_element(factors.begin(), factors.end());
        EXPECT_LT(*most - *least, 0.08f) << name << ": dimmed alike, from " << *least << " to " << *most;
        // The panel is solid: the side-step card behind its top shows nothing through it.
        EXPECT_LE(popup.In({-230, 160}, {300, 120}).colours.size(), 2u) << name << ": the card shows through the panel";
    }
    EXPECT_TRUE(FocusOn(r.shots.at("popup_new_closed"), {kMarcaX, kBotonesPausaY[0]})) << "Escape answered No";
    EXPECT_TRUE(FocusOn(r.shots.at("popup_exit_closed"), {kMarcaX, kBotonesPausaY[0]})) << "Return on No went back";
}

// The pause menu's control pictures follow the player: jump rebound in the settings shows its new key
// on the jump picture (and nothing else changes); a pad's button puts the pad's controls on the three
// pictures, and a key brings the keys back.
TEST_P(ScreensAt, ThePauseMenusControlPicturesFollowTheBindingsAndTheDevice) {
    const std::string size = GetParam();
    const int w = std::stoi(size.substr(0, size.find('x')));
    const float s = float(w) / 1920.0f;
    auto at = [&](float x, float y) {
        return std::to_string(float(w) * 0.5f + x * s) + " " + std::to_string(float(w) * 9.0f / 32.0f - y * s);
    };
    std::string script = "wait 2.5\n" + Press("Escape", 0.9f) + "shot keys_space\n";
    script += Press("Down", 0.15f) + Press("Down", 0.15f) + Press("Return", 0.8f);
    // The jump row's button, then J.
    script += "pointer move " + at(870, -198) + "\nwait 0.2\npointer down\nwait 0.1\npointer up\nwait 0.4\n";
    script += Press("J", 0.4f) + Press("Escape", 0.8f) + "shot keys_j\nwait 0.1\n";
    script += "pad added 0 playstation\npad down 0 leftshoulder\nwait 0.05\npad up 0 leftshoulder\nwait 0.3\nshot pad\n";
    script += Press("Left", 0.3f) + "shot keys_again\n";
    const Partida r = Play(size, "--fullscreen --skip-menu", script);
    ASSERT_EQ(r.code, 0) << r.log;
    ASSERT_EQ(r.shots.size(), 4u) << r.log;
    EXPECT_NE(r.log.find("UISettings: jump bound to j"), std::string::npos) << r.log;

    // How much two pictures differ in a box of the menu's layout (mean of the channels' differences).
    auto diff = [](const Shot& a, const Shot& b, glm::vec2 centre, glm::vec2 box) {
        const float k = a.Scale(true);
        const int x0 = int(float(a.width()) * 0.5f + (centre.x - box.x * 0.5f) * k);
        const int y0 = int(float(a.height()) * 0.5f - (centre.y + box.y * 0.5f) * k);
        double sum = 0.0;
        int n = 0;
        for (int y = y0; y < y0 + int(box.y * k); ++y)
            for (int x = x0; x < x0 + int(box.x * k); ++x, ++n) {
                const glm::vec4 d = glm::abs(a.picture->GetPixel(x, y) - b.picture->GetPixel(x, y));
                sum += (d.r + d.g + d.b) / 3.0f;
            }
        return n ? float(sum / n) : 0.0f;
    };
    const Shot &space = r.shots.at("keys_space"), &j = r.shots.at("keys_j"), &pad = r.shots.at("pad"),
               &again = r.shots.at("keys_again");
    CheckWholePauseMenu(j);
    CheckWholePauseMenu(pad);
    // The jump key's cap (lower left of its picture) changed; the walk and side-step pictures did not.
    EXPECT_GT(diff(space, j, {230 - 64, 170 - 66}, {172, 58}), 0.02f) << "the jump key's name (" << j.file << ")";
    for (float x : {-690.0f, -230.0f}) EXPECT_LT(diff(space, j, {x, 170}, kControl), 0.005f) << "the picture at " << x;
    // The pad: the three pictures show something else, the pointer's picture stays.
    for (float x : {-690.0f, -230.0f, 230.0f})
        EXPECT_GT(diff(j, pad, {x, 170}, kControl), 0.03f) << "the pad's picture at " << x << " (" << pad.file << ")";
    EXPECT_LT(diff(j, pad, {690, 170}, kControl), 0.005f) << "the pointer's picture";
    // A key: the keys again, as they were.
    for (float x : kControlesX) EXPECT_LT(diff(j, again, {x, 170}, kControl), 0.005f) << "at " << x << " (" << again.file << ")";
}

// The tutorial card that came up between two pictures: the box of the largest connected run of pixels
// in its orange rim that were not there before (the card is a dark plate with an orange rim; specks of
// the corridor that moved meanwhile are runs of their own). Empty (x1 < 0) when there is none.
struct Carta {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};
Carta CartaNueva(const Shot& before, const Shot& after) {
    auto rim = [](glm::vec4 c) { return c.r > 0.55f && c.r - c.b > 0.35f && c.g > c.r * 0.55f && c.g < c.r * 0.85f; };
    const int w = after.width(), h = after.height();
    std::vector<char> nuevo(std::size_t(w) * std::size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            nuevo[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                rim(after.picture->GetPixel(x, y)) && !rim(before.picture->GetPixel(x, y));
    Carta best;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (!nuevo[std::size_t(start)]) continue;
        Carta k{w, h, -1, -1};
        nuevo[std::size_t(start)] = 0;
        stack.assign(1, start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % w, y = i / w;
            k.x0 = std::min(k.x0, x), k.x1 = std::max(k.x1, x), k.y0 = std::min(k.y0, y), k.y1 = std::max(k.y1, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || !nuevo[std::size_t(ny * w + nx)]) continue;
                    nuevo[std::size_t(ny * w + nx)] = 0;
                    stack.push_back(ny * w + nx);
                }
        }
        if (best.x1 < 0 || (k.x1 - k.x0) * (k.y1 - k.y0) > (best.x1 - best.x0) * (best.y1 - best.y0)) best = k;
    }
    return best;
}

// The card lies inside the screen with clear space to every edge: at least 2.5% of the shorter side.
void CheckCartaDentro(const Carta& k, const Shot& shot) {
    ASSERT_GE(k.x1, 0) << "no tutorial card (" << shot.file << ")";
    EXPECT_GT(k.x1 - k.x0, shot.width() / 8) << "a card, not a speck (" << shot.file << ")";
    const int margin = int(0.025f * float(std::min(shot.width(), shot.height())));
    EXPECT_GE(k.x0, margin) << "clear of the left edge (" << shot.file << ")";
    EXPECT_LE(k.x1, shot.width() - 1 - margin) << "clear of the right edge (" << shot.file << ")";
    EXPECT_GE(k.y0, margin) << "clear of the top (" << shot.file << ")";
    EXPECT_LE(k.y1, shot.height() - 1 - margin) << "clear of the bottom (" << shot.file << ")";
}

// A place on the 512 x 320 tutorial card (its own pixels from the top-left) in the screenshot, from
// the card's rim box (the rim runs 2 to 6 pixels inside the card's edge).
glm::vec2 EnCarta(const Carta& k, glm::vec2 p) {
    return {float(k.x0) + (p.x - 4.0f) / 504.0f * float(k.x1 - k.x0), float(k.y0) + (p.y - 4.0f) / 312.0f * float(k.y1 - k.y0)};
}

// What is written on a key cap of the card: the share of the cap's inner width that its dark ink spans
// (0 when blank), and the ink pixels. The cap's own outline stays outside the inner box.
struct Tinta {
    float spread = 0.0f;
    int pixels = 0;
};
Tinta TintaEnTecla(const Shot& shot, const Carta& k, glm::vec2 centre, glm::vec2 size) {
    const glm::vec2 a = EnCarta(k, centre - size * 0.38f), b = EnCarta(k, centre + size * 0.38f);
    int x0 = int(b.x), x1 = -1;
    Tinta t;
    for (int y = int(a.y); y <= int(b.y); ++y)
        for (int x = int(a.x); x <= int(b.x); ++x) {
            const glm::vec4 c = shot.picture->GetPixel(x, y);
            if (0.299f * c.r + 0.587f * c.g + 0.114f * c.b > 0.3f) continue;
            ++t.pixels;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
        }
    t.spread = x1 < x0 ? 0.0f : float(x1 - x0 + 1) / std::max(1.0f, b.x - a.x);
    return t;
}

// The jump card's key (its blank cap painted at 60..320 x 200..276 on the card).
const glm::vec2 kTeclaSalto{190, 238}, kTamTeclaSalto{260, 76};

// The side-step tile of panel 9: walking onto it stops her there and brings up the side-step
// tutorial, its picture (the Left and Right keys) whole inside the screen's safe area; nothing of it before.
TEST_P(ScreensAt, OnTheSideStepTileItsTutorialShowsTheKeysInsideTheScreen) {
    const std::string size = GetParam();
    SaveAfterTutorials(12.9f, true);
    const Partida r = Play(size, "--fullscreen --skip-menu",
                           "wait 2.2\nshot before\nkey down Up\nwait 0.55\nkey up Up\nwait 1.2\nshot tile\nstate tile\n");
    ASSERT_EQ(r.code, 0) << r.log;
    ASSERT_EQ(r.shots.size(), 2u) << r.log;
    const float z = r.states.at("tile")["z"].get<float>();
    EXPECT_GE(z, 13.3f) << "on the tile";
    EXPECT_LE(z, 14.0f) << "on the tile";
    const Shot &before = r.shots.at("before"), &tile = r.shots.at("tile");
    EXPECT_EQ(std::to_string(tile.width()) + "x" + std::to_string(tile.height()), size);
    const Carta card = CartaNueva(before, tile);
    CheckCartaDentro(card, tile);
    EXPECT_LT(card.y1, tile.height() / 2) << "in the upper half (" << tile.file << ")";
    EXPECT_LT(card.x1, tile.width() / 2) << "at the left (" << tile.file << ")";
    // The two bound keys (the arrows) written on the two caps (painted blank at 40 and 156, 120 on the card).
    for (const glm::vec2 cap : {glm::vec2(90, 162), glm::vec2(206, 162)}) {
        const Tinta arrow = TintaEnTecla(tile, card, cap, {100, 84});
        EXPECT_GT(arrow.pixels, 10) << "the key's name on the cap at " << cap.x << " (" << tile.file << ")";
        EXPECT_GT(arrow.spread, 0.2f) << "an arrow across it (" << tile.file << ")";
    }
}

// The jump's limit in panel 5: walking up to it brings the jump tutorial against the right edge, whole
// inside the safe area, half-way up.
TEST_P(ScreensAt, AtTheJumpsLimitItsTutorialSitsAtTheRightInsideTheSafeArea) {
    const std::string size = GetParam();
    SaveAfterTutorials(4.0f, false);
    const Partida r = Play(size, "--fullscreen --skip-menu",
                           "wait 2.2\nshot before\nkey down Up\nwait 1.2\nkey up Up\nwait 1.0\nshot jump\nstate jump\n");
    ASSERT_EQ(r.code, 0) << r.log;
    ASSERT_EQ(r.shots.size(), 2u) << r.log;
    const Shot &before = r.shots.at("before"), &jump = r.shots.at("jump");
    EXPECT_EQ(std::to_string(jump.width()) + "x" + std::to_string(jump.height()), size);
    const Carta card = CartaNueva(before, jump);
    CheckCartaDentro(card, jump);
    EXPECT_GT(card.x0, jump.width() / 2) << "at the right (" << jump.file << ")";
    EXPECT_NEAR(float(card.y0 + card.y1) * 0.5f, float(jump.height()) * 0.5f, float(jump.height()) * 0.05f)
        << "half-way up (" << jump.file << ")";
    // As far from the right edge as a side-step card from the left: one margin for every card.
    const float gap = float(jump.width() - 1 - card.x1);
    EXPECT_LT(gap, 0.07f * float(std::min(jump.width(), jump.height()))) << "against the right edge (" << jump.file << ")";
    // The default jump key written across its cap.
    const Tinta space = TintaEnTecla(jump, card, kTeclaSalto, kTamTeclaSalto);
    EXPECT_GT(space.spread, 0.45f) << "SPACE across the jump key (" << jump.file << ")";
}

// Jump rebound to J and walking to W in the settings file: W walks her to the jump's limit, and its
// tutorial writes J on its key; a pad's button turns the card to the pad's picture with that pad's
// letter on its lit south button; a key brings J back.
TEST_P(ScreensAt, TheJumpTutorialsKeyShowsTheBoundKeyAndThePadsPictureWhileOneIsInUse) {
    const std::string size = GetParam();
    SaveAfterTutorials(4.0f, false);
    UserData settings;
    settings.lang = "en";
    settings.keys.Asignar(MapaTeclas::SALTO, "j");
    settings.keys.Asignar(MapaTeclas::ADELANTE, "w");
    DataFiles::Save(dir / "data" / "data" / "datau.json", settings.ToJson().dump());
    std::string script = "wait 2.2\nshot before\nkey down W\nwait 1.2\nkey up W\nwait 1.0\nshot j\nstate j\nwait 0.1\n";
    script += "pad added 0 playstation\npad down 0 leftshoulder\nwait 0.05\npad up 0 leftshoulder\nwait 0.3\nshot pad\nwait 0.1\n";
    script += Press("Left", 0.3f) + "shot j_again\n";
    const Partida r = Play(size, "--fullscreen --skip-menu", script);
    ASSERT_EQ(r.code, 0) << r.log;
    ASSERT_EQ(r.shots.size(), 4u) << r.log;
    EXPECT_GT(r.states.at("j")["z"].get<float>(), 4.5f) << "W walked her to the limit";
    const Shot &before = r.shots.at("before"), &j = r.shots.at("j"), &pad = r.shots.at("pad"), &again = r.shots.at("j_again");
    const Carta card = CartaNueva(before, j);
    CheckCartaDentro(card, j);
    // One narrow letter on the jump key, not SPACE, and not a blank cap.
    for (const Shot* shot : {&j, &again}) {
        const Tinta t = TintaEnTecla(*shot, card, kTeclaSalto, kTamTeclaSalto);
        EXPECT_GT(t.pixels, 20) << "a key name on the cap (" << shot->file << ")";
        EXPECT_LT(t.spread, 0.25f) << "J, a single letter (" << shot->file << ")";
    }
    // Mean luminance and dark ink pixels in a box of the card (its pixels).
    auto look = [&](const Shot& shot, glm::vec2 centre, glm::vec2 half) {
        const glm::vec2 p0 = EnCarta(card, centre - half), p1 = EnCarta(card, centre + half);
        double sum = 0.0;
        int n = 0, ink = 0;
        for (int y = int(p0.y); y <= int(p1.y); ++y)
            for (int x = int(p0.x); x <= int(p1.x); ++x, ++n) {
                const glm::vec4 c = shot.picture->GetPixel(x, y);
                const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
                sum += l;
                ink += l < 0.3f;
            }
        return std::pair<float, int>(n ? float(sum / n) : 0.0f, ink);
    };
    // The pad: its light body right of the d-pad where the keyboard's card is dark plate, and the
    // letter in ink inside its south button (at 222, 200 on the card; its own outline lies outside
    // the box looked at).
    const glm::vec2 body{252, 146}, bodyHalf{6, 6};
    EXPECT_LT(look(j, body, bodyHalf).first, 0.3f) << "the keyboard's card (" << j.file << ")";
    EXPECT_GT(look(pad, body, bodyHalf).first, 0.6f) << "the pad's picture (" << pad.file << ")";
    EXPECT_GT(look(pad, {222, 200}, {8, 8}).second, 4) << "the pad's letter on its south button (" << pad.file << ")";
    EXPECT_LT(look(again, body, bodyHalf).first, 0.3f) << "the keyboard's card again (" << again.file << ")";
}

// The opening narration's first line with the band off and on, in the same frame of play (a script's
// waits are game time): the text lies whole inside the screen, the band darkens the strip beside it
// and nothing else changes.
TEST_P(ScreensAt, TheSubtitleShowsInsideTheScreenOverItsBand) {
    const std::string size = GetParam();
    std::shared_ptr<engine::Texture> shots[2];
    for (bool band : {false, true}) {
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data" / "data");
        UserData settings;
        settings.lang = "en";
        settings.subtitleBand = band;
        DataFiles::Save(dir / "data" / "data" / "datau.json", settings.ToJson().dump());
        const Partida r = Play(size, "--fullscreen --skip-menu", "wait 3.5\nshot subtitle\n");
        ASSERT_EQ(r.code, 0) << r.log;
        ASSERT_EQ(r.shots.size(), 1u) << r.log;
        const Shot& shot = r.shots.at("subtitle");
        EXPECT_EQ(std::to_string(shot.width()) + "x" + std::to_string(shot.height()), size);
        fs::copy_file(shot.file, dir / (std::string(band ? "band_" : "plain_") + size + ".png"),
                      fs::copy_options::overwrite_existing);
        shots[band] = shot.picture;
    }
    const engine::Texture& plain = *shots[0];
    const engine::Texture& band = *shots[1];
    const int w = plain.width(), h = plain.height();
    // The text: the white letters in the lower half.
    int x0 = w, x1 = -1, y0 = h, y1 = -1;
    for (int y = h / 2; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const glm::vec4 c = plain.GetPixel(x, y);
            if (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    ASSERT_GE(x1, 0) << "no subtitle in the lower half";
    EXPECT_GT(x1 - x0, w / 4) << "a line of text";
    EXPECT_GT(x0, w / 50) << "inside the screen's left edge";
    EXPECT_LT(x1, w - w / 50) << "inside the screen's right edge";
    EXPECT_LT(y1, h - h / 50) << "above the screen's bottom";
    auto mean = [](const engine::Texture& t, int ax, int ay, int bx, int by) {
        double sum = 0.0;
        int n = 0;
        for (int y = ay; y < by; ++y)
            for (int x = ax; x < bx; ++x, ++n) {
                const glm::vec4 c = t.GetPixel(x, y);
                sum += 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
            }
        return n ? float(sum / n) : 0.0f;
    };
    // Just left of the text, on its rows: the band.
    const int gap = w / 100, strip = w / 40;
    const float beside = mean(plain, x0 - gap - strip, y0, x0 - gap, y1);
    const float behind = mean(band, x0 - gap - strip, y0, x0 - gap, y1);
    EXPECT_LT(behind, beside * 0.6f) << "the band beside the text: " << beside << " without, " << behind << " with";
    // Well above it the same picture.
    EXPECT_NEAR(mean(plain, 0, h / 10, w, h / 3), mean(band, 0, h / 10, w, h / 3), 0.01f);
}

// The lights puzzle, reached from a saved depth a little before its limit: the walk opens it.
TEST_P(ScreensAt, ThePuzzleOpensWithItsBallSlots) {
    const std::string size = GetParam();
    SaveDepth(149.0f);
    const Partida r =
        Play(size, "--fullscreen --skip-menu", "wait 2.2\nkey down Up\nwait 1\nkey up Up\nwait 1.5\nshot puzzle\n");
    ASSERT_EQ(r.code, 0) << r.log;
    ASSERT_EQ(r.shots.size(), 1u) << r.log;
    const Shot& shot = r.shots.at("puzzle");
    EXPECT_EQ(std::to_string(shot.width()) + "x" + std::to_string(shot.height()), size);
    EXPECT_EQ(r.state["inPuzzle"], true) << r.log;
    EXPECT_GE(shot.Whole().colours.size(), 12u) << shot.file;
    // The ball slots slid in at the bottom for the puzzle.
    const float s = shot.Scale(false);
    const auto slots = shot.In({0, -float(shot.height()) / s * 0.5f + 80}, {640, 160}, false);
    EXPECT_TRUE(slots.inside);
    EXPECT_GT(slots.lit, 200) << "the ball slots (" << shot.file << ")";
}

// The loop room from a saved start inside it: the corridor ahead blinks dark for a moment, again and
// again, while the room around the character stays lit.
TEST_P(ScreensAt, TheLoopRoomBlinksDarkAheadAndStaysLitAround) {
    const std::string size = GetParam();
    playthrough::StartState start;
    start.z = 316.9f;  // past the way in, before the first pick limit
    start.recuerdos = 4;
    playthrough::WriteStart(dir / "data", start);
    // A shot every 3 frames for 1.5 s: the blinks 0.6 s apart, each 0.1 s long, are each caught.
    constexpr int kShots = 30;
    std::string script = "wait 2.5\n";
    for (int i = 0; i < kShots; ++i) script += "shot loop_" + std::to_string(i) + "\nwait 0.05\n";
    const Partida r = Play(size, "--fullscreen --skip-menu", script);
    ASSERT_EQ(r.code, 0) << r.log;
    ASSERT_EQ(r.shots.size(), std::size_t(kShots)) << r.log;
    EXPECT_EQ(r.state["enLoop"], true) << r.log;
    std::vector<float> ahead, around;
    for (int i = 0; i < kShots; ++i) {
        const Shot& shot = r.shots.at("loop_" + std::to_string(i));
        EXPECT_EQ(std::to_string(shot.width()) + "x" + std::to_string(shot.height()), size);
        ahead.push_back(shot.In({0, 60}, {240, 240}, false).meanLuminance);
        around.push_back(shot.In({-700, 0}, {300, 600}, false).meanLuminance);
    }
    const float light = *std::max_element(ahead.begin(), ahead.end());
    int blinks = 0, longest = 0, run = 0;
    std::string seen;
    for (int i = 0; i < kShots; ++i) {
        const bool dark = ahead[i] < light * 0.4f;
        seen += dark ? '#' : '.';
        if (dark) {
            blinks += run == 0;
            longest = std::max(longest, ++run);
            // The walls beside her keep their light.
            EXPECT_GT(around[i], 0.4f) << "shot " << i << " (" << r.shots.at("loop_" + std::to_string(i)).file << ")";
        } else {
            run = 0;
        }
    }
    EXPECT_GT(light, 0.5f) << "a lit corridor ahead";
    EXPECT_GE(blinks, 2) << "dark blinks over 1.5 s: " << seen;
    EXPECT_LE(longest, 3) << "a blink is a moment, not a dark room: " << seen;
    EXPECT_NE(seen.back(), '#') << "the corridor lights up again: " << seen;
}

// The first ending from a saved start just before its limit: the end card's line on black, inside the
// screen, once the card's fades are over. (The credits that follow are checked headless.)
TEST_P(ScreensAt, TheEndCardShowsItsLineOnBlack) {
    const std::string size = GetParam();
    playthrough::StartState start;
    start.z = 322.8f;
    start.recuerdos = 4;  // fewer than seven: Lethe
    playthrough::WriteStart(dir / "data", start);
    // Game time: the card comes as the walk reaches the limit; its line is whole from about 8 s to 14 s.
    const Partida r = Play(size, "--fullscreen --skip-menu",
                           "wait 2.2\nkey down Up\nwait 1.5\nkey up Up\nwait 0.2\nstate walking\n"
                           "wait 9\nshot card\nstate card\n");
    ASSERT_EQ(r.code, 0) << r.log;
    ASSERT_EQ(r.shots.size(), 1u) << r.log;
    EXPECT_EQ(r.states.at("walking")["ending"], "lethe") << r.log;
    EXPECT_EQ(r.states.at("card")["screen"], "ending") << "the credits have not begun (" << r.log << ")";

    const Shot& card = r.shots.at("card");
    EXPECT_EQ(std::to_string(card.width()) + "x" + std::to_string(card.height()), size);
    const auto line = card.In({0, 0}, {1600, 120});
    EXPECT_TRUE(line.inside);
    // The line's white letters, at full strength.
    EXPECT_GT(line.bright, line.pixels / 50) << "the end line (" << card.file << ")";
    // Black above and below it: the corridor is gone.
    for (float y : {-400.0f, 400.0f}) EXPECT_LT(card.In({0, y}, {1800, 200}).meanLuminance, 0.02f) << card.file;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreensAt, ::testing::Values("1280x720", "1920x1080"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

class FullScreenAt : public Screens, public ::testing::WithParamInterface<const char*> {};

// The window opens inside the display; F11 fills the display, the picture and the interface follow the
// new size, the pause menu fits; F11 again gives the window back at its size.
TEST_P(FullScreenAt, F11FillsTheDisplayBothWaysAndThePictureFollows) {
    const std::string size = GetParam();
    const int displayW = std::stoi(size.substr(0, size.find('x')));
    const int displayH = std::stoi(size.substr(size.find('x') + 1));
    std::string script = "wait 2.5\nshot window\n";
    script += Press("F11", 0.5f) + "shot full\n";
    script += Press("Escape", 0.9f) + "shot full_pause\n";
    script += Press("Escape", 0.5f) + Press("F11", 0.5f) + "shot back\n";
    const Partida r = Play(size, "--skip-menu", script);
    ASSERT_EQ(r.code, 0) << r.log;
    ASSERT_EQ(r.shots.size(), 4u) << r.log;

    const Shot& window = r.shots.at("window");
    EXPECT_LE(window.width(), displayW) << "a window never opens larger than its display";
    EXPECT_LE(window.height(), displayH);
    // 1280x720 where it fits, else the largest 16:9 window that does.
    const int expectedW = std::min(1280, displayW), expectedH = expectedW * 720 / 1280;
    EXPECT_EQ(window.width(), expectedW);
    EXPECT_EQ(window.height(), expectedH);

    const Shot& full = r.shots.at("full");
    EXPECT_EQ(full.width(), displayW) << "full screen draws over the whole display";
    EXPECT_EQ(full.height(), displayH);
    // The rooms reach every corner: no black band, no part left undrawn.
    const float sw = float(full.width()) / full.Scale(true) * 0.25f, sh = float(full.height()) / full.Scale(true) * 0.25f;
    for (const glm::vec2 q : {glm::vec2(-sw, sh), glm::vec2(sw, sh), glm::vec2(-sw, -sh), glm::vec2(sw, -sh)}) {
        const auto b = full.In(q, {sw * 1.8f, sh * 1.8f});
        EXPECT_GE(b.colours.size(), 6u) << "quarter at (" << q.x << ", " << q.y << ") of " << full.file;
        EXPECT_GT(b.meanLuminance, 0.03f) << "quarter at (" << q.x << ", " << q.y << ") of " << full.file;
    }
    const float s = full.Scale(false);
    const auto pauseButton =
        full.In({float(full.width()) / s * 0.5f - 88, float(full.height()) / s * 0.5f - 88}, {112, 112}, false);
    EXPECT_GT(pauseButton.bright, 40) << "the pause button in the display's corner (" << full.file << ")";

    const Shot& pause = r.shots.at("full_pause");
    EXPECT_EQ(pause.width(), displayW);
    CheckWholePauseMenu(pause);
    EXPECT_TRUE(FocusOn(pause, {kMarcaX, kBotonesPausaY[0]}));

    const Shot& back = r.shots.at("back");
    EXPECT_EQ(back.width(), window.width()) << "the second F11 gives the window back";
    EXPECT_EQ(back.height(), window.height());
    EXPECT_GE(back.Whole().colours.size(), 12u) << back.file;
}

INSTANTIATE_TEST_SUITE_P(Displays, FullScreenAt, ::testing::Values("1280x720", "1920x1080", "1024x768"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });
