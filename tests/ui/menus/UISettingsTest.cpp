/*
 * Drives the settings view through its public methods, its buttons, the pointer and the keys, with
 * a made-up screen that lists modes and records the switches asked for. A change goes into the
 * controller's settings and takes effect at once, while the file is written when the view closes,
 * so tests look at the controller after each step and call Saved only after Close. Stored values
 * must be put into the controller before Open, which is when the view picks them up. The two pure
 * conversions, from platform modes to offered ones and from slider to volume, are tested without
 * an engine.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/DataFiles.h"
#include "app/MainController.h"
#include "engine/ui/View.h"
#include "engine/window/Screen.h"
#include "ui/MenusJuego.h"
#include "ui/UISettings.h"
#include "ui/UISlider.h"
#include "ui/UISliderCustom.h"
#include "ui/menus/MenusFixture.h"

using namespace menus_test;
namespace fs = std::filesystem;
using engine::DisplayMode;

namespace {

struct UISettingsTest : MenusFixture {
    fs::path folder;
    MainController* controller = nullptr;
    UISettings* settings = nullptr;
    engine::Text* label = nullptr;  // a keyed label under the controller, refreshed with the language
    // Starts at 1, a level that none of the volumes tested here gives, as full volume is 0 dB.
    // Reading 1 later therefore means that the hook was not called.
    float masterDb = 1.0f;
    // Each switch asked of the screen, in order, with its full-screen flag.
    std::vector<std::pair<DisplayMode, bool>> switches;
    // Of these the view offers two, 1280x720 and 1920x1080 at 60 Hz: 640 is too narrow, and the
    // two refresh rates of the last size become one entry. Indexes in the tests count in that
    // shorter list.
    std::vector<DisplayMode> modes = {{640, 480, 60}, {1280, 720, 60}, {1920, 1080, 50}, {1920, 1080, 60}};

    void SetUp() override {
        MenusFixture::SetUp();
        folder = fs::temp_directory_path() / ("inward_settings_" + std::to_string(::getpid()) + "_" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        auto& screen = engine.Use<engine::Screen>();
        // Reads the member at each call, so a test may still change the list after SetUp, as long
        // as it does so before Open.
        screen.backend.modes = [this] { return modes; };
        // Reports success without touching a window; a test sees the switch only through the
        // recorded list.
        screen.backend.setMode = [this](const DisplayMode& m, bool full) {
            switches.push_back({m, full});
            return true;
        };
        controller = &root->AddComponent<MainController>();
        // The folder and the volume hook must be in place before the frame below, because start-up
        // already reads the settings and applies the volume.
        controller->dataPathOverride = folder.string();
        controller->hooks.setMasterVolume = [this](float db) { masterDb = db; };
        host.Run(1);
        masterDb = 1.0f;  // start-up applied the stored volume
        settings = &UISettings::Create(*root);
        settings->aplicacion = controller;
        // Without this link the key presses that the tests push would not reach the settings view.
        ConnectMenusToInput(MenusJuego{.settings = settings}, mando);
        label = &root->CreateChild("txtJugar").AddComponent<engine::Text>();
    }
    void TearDown() override {
        fs::remove_all(folder);
        MenusFixture::TearDown();
    }
    // Half a second lets the view finish opening before a test reads or presses something.
    void Open() {
        settings->view->Show();
        Seconds(0.5f);
    }
    void Close() {
        settings->view->Hide();
        Seconds(0.5f);
    }
    // Reads the file and not the controller, so it shows what a later start would find. Without a
    // file it gives default settings, which makes a missing save look like an unchanged one.
    UserData Saved() const {
        auto text = DataFiles::Load(folder / "data" / "datau.json");
        return text ? UserData::Parse(*text) : UserData{};
    }
    std::string Shown(const engine::Text* t) const { return t->text(); }
};

}  // namespace

// Repeated sizes are merged whichever rate comes first. A higher rate doesn't save a narrow size
// (640 at 75 Hz is still dropped), while 800 is wide enough.
TEST(UISettingsModes, EachWideEnoughSizeOnceWithItsHighestAdjacentRefreshRate) {
    struct Case {
        const char* name;
        std::vector<DisplayMode> modes, offered;
    };
    const Case cases[] = {
        {"50 then 60 Hz", {{1920, 1080, 50}, {1920, 1080, 60}}, {{1920, 1080, 60}}},
        {"60 then 50 Hz", {{1920, 1080, 60}, {1920, 1080, 50}}, {{1920, 1080, 60}}},
        {"narrow modes never", {{640, 480, 60}, {640, 480, 75}, {1280, 720, 60}}, {{1280, 720, 60}}},
        {"sizes in the platform's order",
         {{800, 600, 60}, {1280, 720, 30}, {1280, 720, 60}, {1920, 1080, 60}},
         {{800, 600, 60}, {1280, 720, 60}, {1920, 1080, 60}}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(UISettings::OfferedModes(c.modes), c.offered) << c.name;
}

// The value is cut, not rounded: 0.095 is 9.5 percent and gives 9. Float error must not cost a
// unit, though: three added steps of 0.1 have to give 30 and not 29.
TEST(UISettingsVolume, SliderToStoredVolume) {
    const std::pair<float, int> cases[] = {{0.0f, 0},  {0.095f, 9}, {0.1f, 10}, {0.1f + 0.1f + 0.1f, 30},
                                           {0.5f, 50}, {1.0f, 100}};
    for (auto [value, volume] : cases) EXPECT_EQ(UISettings::VolumeFromSlider(value), volume) << value;
}

TEST_F(UISettingsTest, OpeningShowsTheStoredLanguageModeAndVolume) {
    controller->userSettingsData.lang = "es";
    controller->userSettingsData.screenWidth = 1280;
    controller->userSettingsData.screenHeight = 720;
    controller->userSettingsData.refresh = 60;
    controller->userSettingsData.volume = 40;
    Open();
    // Languages count from 0 in the view's own order, which begins en, de, es.
    EXPECT_EQ(settings->currentIndex, 2);
    EXPECT_EQ(Shown(settings->txtLang), "Español");
    EXPECT_EQ(settings->resolutionsStrings, (std::vector<std::string>{"1280x720", "1920x1080"}));
    // 1280x720 is second in the platform's list but first among those offered, hence index 0.
    EXPECT_EQ(settings->currentIndexResolutions, 0);
    EXPECT_EQ(Shown(settings->txtRes), "1280x720");
    EXPECT_FLOAT_EQ(settings->sliderVolume->value(), 0.4f);
    EXPECT_FLOAT_EQ(masterDb, 1.0f) << "showing the stored volume changes nothing";
}

// Russian is last in the list, so one step forward wraps to English and one step back returns. The
// three further steps then pass en and de and stop at es.
TEST_F(UISettingsTest, LanguagesWrapApplyAtOnceAndAreSavedWhenTheViewCloses) {
    controller->userSettingsData.lang = "ru";
    Open();
    settings->IncreaseLanguage();
    EXPECT_EQ(controller->userSettingsData.lang, "en");
    EXPECT_EQ(Shown(settings->txtLang), "English");
    settings->DecreaseLanguage();
    EXPECT_EQ(controller->userSettingsData.lang, "ru");
    EXPECT_EQ(Shown(label), "Играть") << "the text table is reloaded and the labels refreshed";
    settings->IncreaseLanguage();
    settings->IncreaseLanguage();
    settings->IncreaseLanguage();
    EXPECT_EQ(controller->userSettingsData.lang, "es");
    EXPECT_EQ(Shown(label), "Jugar");
    EXPECT_NE(Saved().lang, "es") << "written only when the view closes";

    // Opened only now, so the message it finds can come from nothing but the closing.
    LogCapture log;
    Close();
    EXPECT_TRUE(log.Contains("OnEndUISettings"));
    EXPECT_EQ(Saved().lang, "es");
}

TEST_F(UISettingsTest, TheLanguageShownIsTheCommandLinesUntilOneIsChosenHereWhichThenOutranksIt) {
    controller->langOverride = "ru";
    controller->userSettingsData.lang = "en";
    // Loads the texts again under the override, so that the game really runs in Russian while the
    // saved language is English.
    controller->UpdateTextos();
    Open();
    EXPECT_EQ(settings->currentIndex, 7);
    EXPECT_EQ(Shown(settings->txtLang), "Русский") << "the language the game runs in, not the saved one";
    settings->IncreaseLanguage();  // from the one shown: wraps to the first
    EXPECT_EQ(controller->userSettingsData.lang, "en");
    EXPECT_EQ(Shown(settings->txtLang), "English");
    // The saved language was English before the press as well, so it is this label that proves the
    // override no longer decides.
    EXPECT_EQ(Shown(label), "Play") << "the choice outranks --lang";
    settings->IncreaseLanguage();  // de has no texts here: the table keeps the last one that loaded
    settings->IncreaseLanguage();
    EXPECT_EQ(Shown(label), "Jugar");
    Close();
    // Reopening reads the language afresh, so this also checks that the override doesn't come
    // back.
    Open();
    EXPECT_EQ(Shown(settings->txtLang), "Español") << "once chosen, the saved language is the one in use";
}

TEST_F(UISettingsTest, AModeNoLongerOfferedShowsTheScreenAndTheNextPressPicksTheFirst) {
    controller->userSettingsData.screenWidth = 2560;
    controller->userSettingsData.screenHeight = 1440;
    controller->userSettingsData.refresh = 144;
    Open();
    // -1 stands for "not among the offered". From there a step forward goes to index 0 and a step
    // back to the last one, as if the list were entered from its ends.
    EXPECT_EQ(settings->currentIndexResolutions, -1);
    EXPECT_EQ(Shown(settings->txtRes), "1920x1080") << "the current screen";
    {
        LogCapture log;
        settings->IncreaseResolution();
        EXPECT_TRUE(log.Contains("IncreaseResolution"));
    }
    // One press must ask for exactly one switch; the check also guards the access to the first
    // element below.
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].first, (DisplayMode{1280, 720, 60}));
    EXPECT_TRUE(switches[0].second) << "full screen";
    EXPECT_EQ(Shown(settings->txtRes), "1280x720");
    // The first of these presses goes to 1920x1080, the second past the end and back to 1280x720.
    settings->IncreaseResolution();
    settings->IncreaseResolution();  // wraps
    EXPECT_EQ(switches.back().first, (DisplayMode{1280, 720, 60}));
    settings->DecreaseResolution();  // from the first to the last
    EXPECT_EQ(switches.back().first, (DisplayMode{1920, 1080, 60}));
    EXPECT_EQ(controller->userSettingsData.screenWidth, 1920);
    EXPECT_EQ(controller->userSettingsData.refresh, 60);

    // From "not offered", previous goes to the last mode too.
    Close();
    // A width that no mode has is enough to make the stored mode "not offered" again, though
    // height and rate still fit.
    controller->userSettingsData.screenWidth = 1;
    Open();
    settings->DecreaseResolution();
    EXPECT_EQ(switches.back().first, (DisplayMode{1920, 1080, 60}));
    Close();
    EXPECT_EQ(Saved().screenWidth, 1920);
    EXPECT_EQ(Saved().screenHeight, 1080);
}

// With an empty list there is no index to wrap to, so neither button may ask the screen for
// anything.
TEST_F(UISettingsTest, WithNoModesTheResolutionButtonsDoNothing) {
    modes.clear();
    Open();
    settings->IncreaseResolution();
    settings->DecreaseResolution();
    EXPECT_TRUE(switches.empty());
}

// From volume 10 up the level is 0.4 dB a unit below 0 dB at 100: 50 gives -20 and 70 gives -12.
// Below 10 it drops to -80, where the line alone would give -36.4 for 9.
TEST_F(UISettingsTest, TheVolumeAppliesInDecibelsAtOnceFromTheSliderAndItsSteps) {
    Open();
    struct Case {
        float slider;
        int volume;
        float db;
    };
    for (const Case& c :
         {Case{0.095f, 9, -80.0f}, Case{0.1f, 10, -36.0f}, Case{0.5f, 50, -20.0f}, Case{1.0f, 100, 0.0f}}) {
        // Sets the slider from code, which must report the change just as a drag does. The cases
        // end at 1.0, where the steps below begin.
        settings->sliderVolume->setValue(c.slider);
        EXPECT_EQ(controller->userSettingsData.volume, c.volume) << c.slider;
        EXPECT_FLOAT_EQ(masterDb, c.db) << c.slider;
    }
    auto* steps = settings->sliderVolume->gameObject().GetComponent<UISliderCustom>();
    ASSERT_NE(steps, nullptr);
    steps->Increase();  // clamps at the top: no change to report
    EXPECT_EQ(controller->userSettingsData.volume, 100);
    // Each step takes a tenth off the slider, so three of them go from 100 to 70 without losing a
    // unit to float error.
    for (int i = 0; i < 3; ++i) steps->Decrease();
    EXPECT_EQ(controller->userSettingsData.volume, 70);
    EXPECT_FLOAT_EQ(masterDb, -12.0f);
    Close();
    EXPECT_EQ(Saved().volume, 70);
}

TEST_F(UISettingsTest, DraggingTheSliderSetsTheVolume) {
    Open();
    // The rectangle read next is only valid once a layout has run.
    ui.Layout();
    // x and y are the lower left corner, z the width and w the height, all counted from the bottom
    // of the screen.
    const glm::vec4 r = settings->sliderVolume->gameObject().GetComponent<engine::RectTransform>()->screenRect();
    ASSERT_GT(r.z, 0.0f);
    const float y = 1080.0f - (r.y + r.w * 0.5f);  // the script's pointer is from the top
    input.Push(engine::InputEvent::PointerAt(r.x + r.z * 0.25f, y));
    input.Push(engine::InputEvent::Pointer(true));
    host.Run(1);
    // Moves with the button still held. The extra half percent keeps the result clear of the edge:
    // 75.5 is cut to 75, where exactly 0.75 could fall to 74 through float error.
    input.Push(engine::InputEvent::PointerAt(r.x + r.z * 0.755f, y));
    host.Run(1);
    input.Push(engine::InputEvent::Pointer(false));
    host.Run(1);
    EXPECT_EQ(controller->userSettingsData.volume, 75);
    input.Push(engine::InputEvent::PointerAt(r.x + r.z * 0.1f, y));
    host.Run(1);
    EXPECT_EQ(controller->userSettingsData.volume, 75) << "released: the slider no longer follows";
}

// The arrow that holds the focus turns the key into its own press: Right on the next arrow steps
// from en to de, Left on the previous one steps back.
TEST_F(UISettingsTest, TheFocusedArrowAnswersTheLeftAndRightKeys) {
    controller->userSettingsData.lang = "en";
    Open();
    auto* next = settings->gameObject().FindDeep("btNextLang")->GetComponent<engine::Button>();
    ui.Focus(next);
    host.Run(1);
    Key("Right");
    EXPECT_EQ(controller->userSettingsData.lang, "de");
    auto* prev = settings->gameObject().FindDeep("btPrevLang")->GetComponent<engine::Button>();
    ui.Focus(prev);
    host.Run(1);
    Key("Left");
    EXPECT_EQ(controller->userSettingsData.lang, "en");
}

TEST_F(UISettingsTest, TheRightColumnTogglesTheOptionsAndRebindsAKeyWithTheNextKeyPressed) {
    Open();
    // Calls the handler directly, without pointer or focus. An ASSERT in a lambda leaves only the
    // lambda, so a missing button fails the test but doesn't end it at that point.
    auto click = [this](const char* name) {
        auto* b = root->FindDeep(name)->GetComponent<engine::Button>();
        ASSERT_TRUE(b && b->onClick) << name;
        b->onClick();
    };
    EXPECT_EQ(Shown(settings->txtSubtitleSize), "Normal");
    // The sizes are stored as 0 to 2 and Normal is 1, so two presses go 1, 2, 0 and end at Small.
    click("btTamanoSubtitulos");
    click("btTamanoSubtitulos");
    EXPECT_EQ(Shown(settings->txtSubtitleSize), "Small") << "three sizes, wrapping round";
    click("btBandaSubtitulos");
    click("btReducirDestellos");
    click("btTemblorCamara");
    EXPECT_EQ(Shown(settings->txtCameraShake), "Off");

    // The key that pressed the row in its frame is not taken: the wait starts with the next frame.
    input.Push(engine::InputEvent::Key(true, "Return"));
    host.Run(1);
    click("btTeclaSalto");
    host.Run(1);
    EXPECT_TRUE(settings->Rebinding());
    EXPECT_EQ(Shown(settings->txtKeys[MapaTeclas::SALTO]), "Press a key");
    // The release of Return arrives while the row is waiting and must not be taken as the new key;
    // only the next press counts.
    input.Push(engine::InputEvent::Key(false, "Return"));
    Key("Left Shift");
    EXPECT_FALSE(settings->Rebinding());
    EXPECT_EQ(Shown(settings->txtKeys[MapaTeclas::SALTO]), "Left Shift");
    // Escape only cancels; a key of another action swaps with it.
    click("btTeclaPausa");
    host.Run(1);
    Key("Escape");
    EXPECT_EQ(Shown(settings->txtKeys[MapaTeclas::PAUSA]), "P");
    click("btTeclaAdelante");
    host.Run(1);
    // Down belonged to the backward action, so that action receives Up, the key which the forward
    // one gives away. No key ends up on two actions.
    Key("Down");
    EXPECT_EQ(Shown(settings->txtKeys[MapaTeclas::ATRAS]), "Up");
    Close();

    // Keys are stored in lower case, whereas the rows show them capitalised.
    const UserData saved = Saved();
    EXPECT_EQ(saved.subtitleSize, 0);
    EXPECT_TRUE(saved.subtitleBand);
    EXPECT_TRUE(saved.reduceFlashing);
    EXPECT_FALSE(saved.cameraShake);
    EXPECT_EQ(saved.keys.Tecla(MapaTeclas::SALTO), "left shift");
    EXPECT_EQ(saved.keys.Tecla(MapaTeclas::ADELANTE), "down");
    EXPECT_EQ(saved.keys.Tecla(MapaTeclas::ATRAS), "up");
    EXPECT_EQ(saved.keys.Tecla(MapaTeclas::PAUSA), "p");
}
