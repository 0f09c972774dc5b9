/*
 * Runs a MainController inside a real engine and checks what its start-up leaves behind: the
 * settings file, the master volume and the order of the hook calls. Each test prepares the
 * language, saved files or hooks first, because the single frame that StartUp ticks is where the
 * controller reads them. Results are read back from disk or from values the hooks recorded. The
 * decibel and language tables are static functions and are tested without an engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/DataFiles.h"
#include "app/MainController.h"
#include "app/PlatformManager.h"
#include "app/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"

namespace {

// Gives each test its own engine, frame loop and data folder. The folder must be set on the
// Application before the controller starts, since the controller takes its data path from it.
class MainControllerTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side out of each other's folders.
        folder =
            std::filesystem::temp_directory_path() / ("inward_mc_" + std::to_string(::getpid()) + "_" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        engine.Use<engine::Application>().setPersistentDataPath(folder.string());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Adds the component without starting it, so a test can still change fields and hooks on the
    // returned reference before calling StartUp.
    MainController& Create() {
        auto& c = engine.scene().CreateGameObject("MainController").AddComponent<MainController>();
        c.hooks.setMasterVolume = [this](float db) { masterDb = db; };
        return c;
    }
    void StartUp() { loop.Tick(1 / 60.f); }
    std::filesystem::path Settings() const { return folder / "Saved" / "data" / "datau.json"; }
    // A missing file gives a default record, so a test then fails on the field it compares and
    // does not stop on an empty optional.
    UserData ReadSettings(const std::filesystem::path& p) {
        auto text = DataFiles::Load(p);
        return text ? UserData::Parse(*text) : UserData{};
    }

    // Must stand before loop, which is built from it: members are constructed in the order they
    // are declared.
    engine::Engine engine;
    engine::FrameLoop loop{engine};
    std::filesystem::path folder;
    // Starts at 1, above the 0 dB of full volume, so a test that reads 0 knows the hook was really
    // called.
    float masterDb = 1.0f;
};

}  // namespace

TEST_F(MainControllerTest, FirstRunPicksTheSystemLanguageAndSavesTwice) {
    engine.Use<engine::Application>().setSystemLanguage(engine::SystemLanguage::German);
    MainController& c = Create();
    StartUp();
    EXPECT_EQ(MainController::instance, &c);
    EXPECT_EQ(MainController::DATA_PATH, (folder / "Saved").string());
    EXPECT_EQ(c.userSettingsData.lang, "de");
    EXPECT_EQ(ReadSettings(Settings()).lang, "de");
    EXPECT_EQ(ReadSettings(Settings()).version, "0.9.2");
    // The first write (the fallback's fresh record) is the backup of the second.
    EXPECT_EQ(ReadSettings(DataFiles::BackupPath(Settings())).lang, "none");
    EXPECT_FLOAT_EQ(masterDb, 0.0f);
}

TEST_F(MainControllerTest, StartUpStartsThePlatformServicesOnceBeforeSilencingTheEffects) {
    std::vector<std::string> calls;
    // A static hook that refers to this test's local vector. ResetForTests has to run before the
    // vector goes, or later tests would call into a dead one.
    PlatformManager::startService = [&calls] { calls.push_back("StartPlatform"); };
    MainController& c = Create();
    c.hooks.setEffectsAndVoicesVolume = [&calls](float volume, float time) {
        calls.push_back("SetEffectsAndVoicesVolume(" + std::to_string(int(volume)) + "," + std::to_string(int(time)) +
                        ")");
    };
    StartUp();
    // A second frame would show up as repeated calls if start-up ran more than once.
    loop.Tick(1 / 60.f);
    PlatformManager::ResetForTests();
    EXPECT_EQ(calls, (std::vector<std::string>{"StartPlatform", "SetEffectsAndVoicesVolume(0,0)"}));
}

TEST_F(MainControllerTest, WithoutTheTitlePlayStartsWithTheSoundUpAndTheOpeningNarration) {
    std::vector<std::string> calls;
    MainController& c = Create();
    c.empezar_con_menu = false;
    // Completes at once, so the steps waiting for the stage run within the same frame. A hook that
    // never called onComplete would leave them waiting.
    c.hooks.initStage = [](std::function<void()> onComplete) { onComplete(); };
    c.hooks.enableGame = [&calls] { calls.push_back("EnableGame"); };
    c.hooks.setEffectsAndVoicesVolume = [&calls](float volume, float time) {
        calls.push_back("SetEffectsAndVoicesVolume(" + std::to_string(int(volume)) + "," + std::to_string(int(time)) +
                        ")");
    };
    c.hooks.initGame = [&calls] { calls.push_back("InitGame"); };
    StartUp();
    // The effects are silenced first on this path too, and come up only after the game is enabled
    // and before the narration.
    EXPECT_EQ(calls, (std::vector<std::string>{"SetEffectsAndVoicesVolume(0,0)", "EnableGame",
                                               "SetEffectsAndVoicesVolume(1,0)", "InitGame"}));
}

TEST_F(MainControllerTest, SavedSettingsAreKeptAndDamagedOnesReplaced) {
    std::filesystem::create_directories(Settings().parent_path());
    UserData saved;
    saved.lang = "ja";
    saved.volume = 55;
    // Goes through DataFiles so the file has the protected form that start-up expects; plain JSON
    // would count as damaged.
    DataFiles::Save(Settings(), saved.ToJson().dump());
    MainController& c = Create();
    StartUp();
    EXPECT_EQ(c.userSettingsData.lang, "ja");
    EXPECT_FLOAT_EQ(masterDb, -18.0f);

    // Garbage in the file and its backup: fresh settings, written at once.
    engine.scene().DestroyImmediate(&c.gameObject());
    std::ofstream(Settings(), std::ios::trunc) << "not a protected file";
    // The backup is spoiled as well, since a good one could bring the old settings back.
    std::ofstream(DataFiles::BackupPath(Settings()), std::ios::trunc) << "garbage";
    // Traditional Chinese has no translation and falls back to "en", which also differs from the
    // saved "ja".
    engine.Use<engine::Application>().setSystemLanguage(engine::SystemLanguage::ChineseTraditional);
    MainController& fresh = Create();
    StartUp();
    EXPECT_EQ(fresh.userSettingsData.lang, "en");
    EXPECT_EQ(ReadSettings(Settings()).lang, "en");
}

TEST(MainController, MasterVolumeDecibels) {
    // From 10 to 100 these values lie on a line of 0.4 dB a step: (55 - 100) * 0.4 = -18. At 9 the
    // line would give -36.4, but anything listed below 10 drops to -80.
    const std::pair<int, float> cases[] = {{0, -80}, {9, -80}, {10, -36}, {55, -18}, {100, 0}};
    for (auto [volume, db] : cases) EXPECT_FLOAT_EQ(MainController::MasterVolumeDecibels(volume), db) << volume;
}

TEST(MainController, CheckLangMapsOnlyTheGamesLanguages) {
    using L = engine::SystemLanguage;
    // Only simplified Chinese gives "zh"; the general and the traditional one get English, as does
    // a language the game lacks.
    const std::pair<L, const char*> cases[] = {
        {L::French, "fr"},  {L::German, "de"},  {L::Italian, "it"},           {L::Japanese, "ja"},
        {L::Russian, "ru"}, {L::Spanish, "es"}, {L::ChineseSimplified, "zh"}, {L::ChineseTraditional, "en"},
        {L::Chinese, "en"}, {L::English, "en"}, {L::Portuguese, "en"},        {L::Unknown, "en"},
    };
    for (auto [language, code] : cases) EXPECT_EQ(MainController::CheckLang(language), code);
}

TEST_F(MainControllerTest, LosingFocusSavesOnlyWhileTheCharacterAcceptsInput) {
    MainController& c = Create();
    bool acceptsInput = false;
    int saves = 0;
    c.hooks.characterAcceptsInput = [&] { return acceptsInput; };
    c.hooks.saveLevelState = [&] { ++saves; };
    StartUp();
    auto& app = engine.Use<engine::Application>();
    // The hook is asked at the moment focus is lost, so flipping acceptsInput later changes the
    // outcome without a restart.
    app.SetFocus(false);
    app.SetFocus(true);
    EXPECT_EQ(saves, 0);
    acceptsInput = true;
    app.SetFocus(false);
    EXPECT_EQ(saves, 1);
    // Gaining focus must not save, so the count stays at 1.
    app.SetFocus(true);
    EXPECT_EQ(saves, 1);
}
