/*
 * Runs the restart sequence against a real controller, real data files in a temporary folder and
 * the recorded stage. A restart covers the game with the loader, resets the data and the stage
 * under it, waits for the stage's Init, opens the title menu and fades the loader out before it
 * lets the menu take keys. The tests step through this by time and compare the recorder's list, so
 * both the order of the calls and the moments between them are pinned. They cover the full reset,
 * the soft reset that leaves the files alone, and the start-up path that only covers and uncovers.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "app/DataFiles.h"
#include "app/MainController.h"
#include "app/UserGameData.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/MenuPrincipal.h"
#include "app/LocalAchievements.h"
#include "app/PlatformManager.h"
#include "ui/ReinicioJuego.h"
#include "ui/menus/MenusFixture.h"

using namespace menus_test;
namespace fs = std::filesystem;

namespace {

struct ReinicioJuegoTest : MenusFixture {
    fs::path folder;
    MainController* controller = nullptr;
    MenuPrincipal* menu = nullptr;
    ReinicioJuego* reinicio = nullptr;

    void SetUp() override {
        MenusFixture::SetUp();
        // The process id and the test's name keep runs in parallel apart. What an earlier process
        // of the same id left behind is removed before use.
        folder = fs::temp_directory_path() / ("inward_reinicio_" + std::to_string(::getpid()) + "_" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        controller = &root->AddComponent<MainController>();
        // Must be set before the first frame, in which the controller starts up; otherwise the
        // start-up would work on another data folder.
        controller->dataPathOverride = folder.string();
        host.Run(1);  // the controller's start-up
        ASSERT_EQ(MainController::instance, controller);
        menu = &MenuPrincipal::Create(*root);
        menu->servicios = juego.Servicios();
        reinicio = &ReinicioJuego::Create(*root);
        // A second set of services over the same recorder, so the calls of the menu and of the
        // restart end up in one list, in their true order.
        reinicio->servicios = juego.Servicios();
        reinicio->menuPrincipal = menu;
        reinicio->aplicacion = controller;

        // A game in progress: the three game files (with backups) and the settings.
        UserGameData progress;
        progress.lastZ = 42.0f;
        progress.balls = 3;
        fs::create_directories(Data());
        // Saved twice on purpose: the second save leaves the first one behind as the backup, and
        // the new-game test needs that backup to see it disappear.
        for (int i = 0; i < 2; ++i) {
            DataFiles::Save(Data() / "dataugd.json", progress.ToJson().dump());
            DataFiles::Save(Data() / "dataf.json", "{\"fondos\":[]}");
            DataFiles::Save(Data() / "datap.json", "{\"puzzles\":[]}");
        }
        // The copy in memory matches the file, so three balls in either place mean that the
        // progress was not reset.
        controller->userGameData = progress;
        controller->userSettingsData.volume = 33;
        controller->SaveUserSettingsData();
        juego.paused = true;  // the pause menu froze the stage
        juego.buttonsEnabled = false;
        // Drops what the set-up itself caused, so that each test compares its list from empty.
        juego.calls.clear();
    }
    void TearDown() override {
        fs::remove_all(folder);
        MenusFixture::TearDown();
    }
    fs::path Data() const { return folder / "data"; }
    float LoaderAlpha() const { return reinicio->loader->alpha(); }
};

}  // namespace

// Timeline: at 0.25 s the loader is half-way in and the files are still there; by 0.55 s it covers
// the game and the reset has run; at 1.65 s the fade out is still going; by 2.25 s all is over.
TEST_F(ReinicioJuegoTest, ANewGameDeletesTheGameFilesKeepsTheSettingsAndReturnsToTheTitle) {
    // With no platform service the controller keeps the achievements itself, in a file of their own.
    PlatformManager::UnlockAchievement(PlatformManager::Achievement::NEW_ACHIEVEMENT_1_0);
    ASSERT_TRUE(controller->achievements.IsUnlocked(0));
    engine.Use<engine::UISystem>().setClicksEnabled(false);  // as the pause menu's Ok leaves them
    reinicio->Reset();
    // Only the tutorial is hidden in the call itself; the rest waits for later frames.
    EXPECT_EQ(juego.calls, std::vector<std::string>{"hideTutorial"});
    EXPECT_TRUE(reinicio->loader->gameObject().activeSelf());
    Seconds(0.25f);
    EXPECT_GT(LoaderAlpha(), 0.0f);
    EXPECT_LT(LoaderAlpha(), 1.0f);
    EXPECT_TRUE(DataFiles::Exists(Data() / "dataf.json")) << "nothing is deleted before the overlay covers the game";

    Seconds(0.3f);
    for (const char* gone : {"dataf.json", "datap.json"}) EXPECT_FALSE(DataFiles::Exists(Data() / gone)) << gone;
    // The progress is written again, reset; its old backup must not survive to be loaded later.
    auto progress = DataFiles::Load(Data() / "dataugd.json");
    ASSERT_TRUE(progress);
    // The same 0.2 that is passed to resetPosition below: file and character start from one place.
    EXPECT_FLOAT_EQ(UserGameData::Parse(*progress).lastZ, 0.2f);
    EXPECT_EQ(UserGameData::Parse(*progress).balls, 0);
    EXPECT_FALSE(fs::exists(DataFiles::BackupPath(Data() / "dataugd.json")));
    EXPECT_EQ(controller->userGameData.balls, 0);
    auto settings = DataFiles::Load(Data() / "datau.json");
    ASSERT_TRUE(settings);
    EXPECT_EQ(UserData::Parse(*settings).volume, 33);
    // A fresh object that loads from the folder, so this checks the file and not what the
    // controller still holds in memory.
    LocalAchievements kept(Data());
    kept.Load();
    EXPECT_TRUE(kept.IsUnlocked(0)) << "a new game keeps the achievements";

    EXPECT_EQ(juego.calls, (std::vector<std::string>{"hideTutorial", "resetPosition(0.2)", "resetInterface",
                                                     "resetStage", "initStage", "menuMusic(on)"}))
        << "the menu's Init (and its capture) once the stage is ready";
    EXPECT_TRUE(menu->gameObject().activeSelf());
    EXPECT_FALSE(menu->buttonsEnabled);
    Seconds(0.1f);
    Seconds(1.0f);
    // 1.1 s after the reset the restart still counts as running, and the menu must not take keys
    // yet.
    EXPECT_TRUE(reinicio->EnMarcha());
    EXPECT_FALSE(menu->buttonsEnabled);
    Seconds(0.6f);
    EXPECT_FALSE(reinicio->EnMarcha());
    EXPECT_FALSE(reinicio->loader->gameObject().activeSelf());
    EXPECT_TRUE(menu->buttonsEnabled) << "StartMenu";
    EXPECT_EQ(juego.calls.back(), "unPause(false)");
    EXPECT_FALSE(juego.paused);
    EXPECT_FALSE(juego.buttonsEnabled) << "the character waits for the title screen";
    EXPECT_TRUE(engine.Use<engine::UISystem>().clicksEnabled());
}

TEST_F(ReinicioJuegoTest, TheSoftResetKeepsTheFilesWaitsForTheStageAndCallsBackAtTheEnd) {
    // The stage now keeps its completion callback back, which lets the test hold the restart at
    // that point.
    juego.initAtOnce = false;
    int done = 0;
    reinicio->SoftResetAndReload([&] { ++done; });
    reinicio->Reset();  // refused: one restart at a time
    Seconds(0.6f);
    // One "hideTutorial" shows that the refused Reset left no trace. Unlike a new game, there is
    // no resetPosition, and no menuMusic either while the stage isn't ready.
    EXPECT_EQ(juego.calls, (std::vector<std::string>{"hideTutorial", "resetInterface", "resetStage", "initStage"}));
    for (const char* kept : {"dataf.json", "datap.json", "dataugd.json"}) EXPECT_TRUE(DataFiles::Exists(Data() / kept));
    EXPECT_EQ(controller->userGameData.balls, 3);

    Seconds(2.0f);
    EXPECT_FALSE(menu->gameObject().activeSelf()) << "the menu waits for the stage";
    ASSERT_TRUE(juego.pendingInit);
    // Plays the stage's answer. The callback given to SoftResetAndReload is due only after the
    // fade out that follows: not yet at 1.0 s, but by 1.7 s.
    juego.pendingInit();
    Seconds(1.0f);
    EXPECT_EQ(done, 0);
    Seconds(0.7f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(reinicio->EnMarcha());

    // Once done, another restart may run.
    juego.calls.clear();
    reinicio->SoftResetAndReload({});
    EXPECT_EQ(juego.calls, std::vector<std::string>{"hideTutorial"});
}

// ShowLoader covers at once, with no fade in, and StartMenuAfterLoading opens the menu behind the
// cover. The pause button is hidden only when the fade has ended, so it is missing from the list
// after the first five frames.
TEST_F(ReinicioJuegoTest, StartUpCoversTheGameUntilTheTitleIsReadyThenFadesAndAcceptsKeys) {
    reinicio->ShowLoader();
    EXPECT_FLOAT_EQ(LoaderAlpha(), 1.0f);
    EXPECT_TRUE(reinicio->loader->gameObject().activeSelf());
    reinicio->StartMenuAfterLoading();
    EXPECT_TRUE(menu->gameObject().activeSelf());
    host.Run(5);
    EXPECT_EQ(juego.calls, std::vector<std::string>{"menuMusic(on)"});
    Seconds(1.0f);
    EXPECT_GT(LoaderAlpha(), 0.0f);
    EXPECT_FALSE(menu->buttonsEnabled) << "no key starts the game during the fade";
    Seconds(0.6f);
    EXPECT_FALSE(reinicio->loader->gameObject().activeSelf());
    EXPECT_TRUE(menu->buttonsEnabled);
    EXPECT_EQ(juego.calls, (std::vector<std::string>{"menuMusic(on)", "hidePauseButton"}))
        << "the stage was never paused: no UnPause";
}
