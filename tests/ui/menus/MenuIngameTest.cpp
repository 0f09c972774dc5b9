/*
 * Takes the pause menu from the escape key to each way out of it, with juego standing in for the
 * game and recording in calls which operations ran and in what order. Tests open the menu, press
 * its buttons or answer its popups, then compare those calls, the popups and the focus. Quitting
 * is also tried on the real engine, the pause button on the in-game interface, and the
 * achievements list on a record kept in a temporary folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "app/LocalAchievements.h"
#include "engine/ui/Text.h"

#include "engine/ui/Image.h"
#include "engine/ui/View.h"
#include "toolkit/Textos.h"
#include "ui/InGameLayout.h"
#include "ui/IntefaceJuego.h"
#include "ui/MenuIngame.h"
#include "ui/MenuPrincipal.h"
#include "ui/MenusJuego.h"
#include "ui/menus/MenusFixture.h"

using namespace menus_test;

namespace {

// The menu gets the recorded operations and the input before it is enabled. resetGame only counts,
// so confirming a new game rebuilds nothing here.
struct MenuIngameTest : MenusFixture {
    MenuIngame* menu = nullptr;
    int resets = 0;

    void SetUp() override {
        MenusFixture::SetUp();
        menu = &MenuIngame::Create(*root);
        menu->servicios = juego.Servicios();
        menu->input = &mando;
        menu->resetGame = [this] { ++resets; };
        menu->SetMenuIngameEnabled(true);
    }
    engine::Button* First() const { return menu->botones.front(); }
    // Waits 0.7 s because the focus arrives 0.6 s after opening, so tests begin with First()
    // focused. The calls made by opening are dropped, leaving a test only its own. A failed
    // ASSERT_TRUE here leaves just this helper, not the test that called it.
    void OpenMenu() {
        Key("Escape");
        Seconds(0.7f);
        ASSERT_TRUE(menu->view->visible());
        juego.calls.clear();
    }
};

}  // namespace

TEST_F(MenuIngameTest, ComesToLifeHiddenWithItsExtrasHiddenAndTheControlPicturesAsked) {
    EXPECT_EQ(MenuIngame::instance, menu);
    EXPECT_FALSE(menu->view->visible());
    EXPECT_TRUE(menu->gameObject().activeSelf()) << "the menu's own object stays on to read escape";
    EXPECT_FALSE(menu->btSaveAndExit->activeSelf());
    EXPECT_FALSE(menu->goScreenResolutionSelector->activeSelf());
    ASSERT_NE(menu->imgControlRun, nullptr);
    ASSERT_NE(menu->imgControlMemories, nullptr);
    EXPECT_EQ(menu->botones.size(), 5u);
    EXPECT_EQ(First()->gameObject().name(), "btContinuar");
}

TEST_F(MenuIngameTest, EscapeOpensOnlyWhenEnabledTheCharacterAcceptsInputAndTheStageRuns) {
    struct Case {
        const char* name;
        bool enabled, buttons, paused, opens;
    };
    // Each row after the first breaks exactly one of the three conditions, so a failing name
    // points at the condition that is not being respected.
    const Case cases[] = {
        {"free play", true, true, false, true},
        {"title screen shows", false, true, false, false},
        {"narration or teleport", true, false, false, false},
        {"already paused", true, true, true, false},
    };
    for (const Case& c : cases) {
        // The first row opens the menu and pauses the game, so every row has to set the whole
        // state again.
        menu->view->SetVisibleImmediately(false);
        menu->SetMenuIngameEnabled(c.enabled);
        juego.buttonsEnabled = c.buttons;
        juego.paused = c.paused;
        juego.calls.clear();
        Key("Escape");
        EXPECT_EQ(menu->view->visible(), c.opens) << c.name;
        EXPECT_EQ(juego.Called("pause"), c.opens) << c.name;
        EXPECT_EQ(juego.Called("save"), c.opens) << c.name;
    }
}

TEST_F(MenuIngameTest, PauseFreezesAndSavesThenFocusesTheFirstButtonAndContinueResumes) {
    Key("Escape");
    // Comparing the whole list also fixes the order: the game is paused before it is saved.
    EXPECT_EQ(juego.calls, (std::vector<std::string>{"pause", "save"}));
    EXPECT_TRUE(juego.paused);
    EXPECT_EQ(ui.focused(), nullptr);
    // The two waits bracket the delay: 0.5 s is too early, 0.7 s in all is past it.
    Seconds(0.5f);
    EXPECT_EQ(ui.focused(), nullptr) << "0.6 s of real time first";
    Seconds(0.2f);
    EXPECT_EQ(ui.focused(), First());

    // Return presses the focused Continue.
    Key("Return");
    // The game resumes on the key itself; the view is given another half second to hide.
    EXPECT_FALSE(juego.paused);
    EXPECT_EQ(juego.calls.back(), "unPause(true)");
    Seconds(0.5f);
    EXPECT_FALSE(menu->view->visible());
    EXPECT_FALSE(menu->view->gameObject().activeSelf());

    // Continue does nothing while the stage is not paused.
    juego.calls.clear();
    // A second press must not resume a game that is already running.
    menu->OnContinue();
    EXPECT_TRUE(juego.calls.empty());
}

TEST_F(MenuIngameTest, NewGameAsksFirstAndCancellingLeavesTheGamePaused) {
    OpenMenu();
    menu->OnResetPressed();
    EXPECT_EQ(ui.openPopups(), 1u);
    EXPECT_EQ(PopupMessage(), "Start a new game?");
    ASSERT_NE(PopupButton("Ok"), nullptr);
    ASSERT_NE(PopupButton("Continue"), nullptr);
    // The cancel button's object is named "Continue" and only its label says "Cancel", so look it
    // up by the object's name.
    EXPECT_EQ(PopupButton("Continue")->gameObject().Find("Label")->GetComponent<engine::Text>()->text(), "Cancel");

    // OpenMenu left First() focused. Clearing it here means the check below passes only if
    // cancelling gives the focus back.
    ui.Focus(nullptr);
    {
        LogCapture log;
        PopupButton("Continue")->Click();
        EXPECT_TRUE(log.Contains("CANCEL"));
    }
    host.Run(1);
    EXPECT_EQ(ui.openPopups(), 0u);
    EXPECT_TRUE(juego.paused);
    EXPECT_TRUE(menu->view->visible());
    EXPECT_EQ(ui.focused(), First());
    EXPECT_EQ(resets, 0);
    EXPECT_TRUE(juego.calls.empty());
}

TEST_F(MenuIngameTest, ConfirmingANewGameSwitchesButtonsOffStopsTheSoundAndResets) {
    OpenMenu();
    menu->OnResetPressed();
    {
        LogCapture log;
        PopupButton("Ok")->Click();
        EXPECT_TRUE(log.Contains("OK"));
    }
    // Clicks stay off once the reset has been handed over: the counting resetGame does not switch
    // them on again.
    EXPECT_FALSE(ui.clicksEnabled());
    EXPECT_EQ(juego.calls, std::vector<std::string>{"resetAll"});
    EXPECT_EQ(resets, 1);
    Seconds(0.5f);
    EXPECT_FALSE(menu->view->visible());
}

TEST_F(MenuIngameTest, ANewGameWithoutAResetToRunGoesBackToPlay) {
    // With no reset to run, nothing later would switch the clicks back on, so the menu has to do
    // it and resume the game itself.
    menu->resetGame = nullptr;
    OpenMenu();
    menu->OnResetPressed();
    PopupButton("Ok")->Click();
    EXPECT_TRUE(ui.clicksEnabled()) << "the buttons must not stay dead";
    EXPECT_FALSE(juego.paused);
}

TEST_F(MenuIngameTest, ExitAsksFirstSavesAndQuitsOrGoesBackToTheMenu) {
    OpenMenu();
    {
        LogCapture log;
        menu->OnExitGame();
        EXPECT_TRUE(log.Contains("SHOW EXIT POPUP"));
    }
    EXPECT_EQ(PopupMessage(), "Leave the game?");
    ASSERT_NE(PopupButton("BotonOk"), nullptr);
    // Cleared for the same reason as in the new game test: cancelling must restore the focus.
    ui.Focus(nullptr);
    PopupButton("BotonCancel")->Click();
    host.Run(1);
    EXPECT_TRUE(juego.calls.empty());
    EXPECT_TRUE(juego.paused);
    EXPECT_EQ(ui.focused(), First());

    menu->OnExitGame();
    PopupButton("BotonOk")->Click();
    // The save has to come before the quit.
    EXPECT_EQ(juego.calls, (std::vector<std::string>{"save", "quit"}));
}

TEST_F(MenuIngameTest, TheLiveGameQuitsThroughTheEngine) {
    // Replaces the quit operation alone; the others still go to the recorder. The engine notes the
    // request, which the test can read after the click.
    menu->servicios.quit = MenuServicios::Salir(engine);
    OpenMenu();
    menu->OnExitGame();
    PopupButton("BotonOk")->Click();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MenuIngameTest, ThePauseButtonOpensTheMenuAndTheTitleHidesIt) {
    IntefaceJuego& interfaz = InGameLayout::BuildIntefaceJuego(*root, nullptr);
    // The interface asks the same recorder as the menu, so both agree on whether the character
    // accepts input and the stage is paused.
    interfaz.hooks.characterButtonsEnabled = [this] { return juego.buttonsEnabled; };
    interfaz.hooks.stagePaused = [this] { return juego.paused; };
    MenusJuego menus;
    menus.menuIngame = menu;
    menus.menuPrincipal = &MenuPrincipal::Create(*root);
    ConnectMenusToInterface(menus, interfaz);
    interfaz.Init();
    host.Run(1);
    ASSERT_NE(interfaz.btPause, nullptr);
    interfaz.ShowPauseButton();
    interfaz.btPause->Click();
    EXPECT_TRUE(menu->view->visible());
    // The button must do just what escape does, in the same order.
    EXPECT_EQ(juego.calls, (std::vector<std::string>{"pause", "save"}));

    // The test gave this title no operations of its own, so the hiding has to come through
    // ConnectMenusToInterface.
    menus.menuPrincipal->StartMenu();
    EXPECT_FALSE(interfaz.btPause->gameObject().activeSelf());
}

TEST_F(MenuIngameTest, ThePauseMenuListsTheAchievementsUnlockedWithTheirDateAndTheRestLocked) {
    // Without a record of achievements the list is not shown at all.
    OpenMenu();
    engine::GameObject* panel = menu->gameObject().FindDeep("goLogros");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    menu->OnContinue();
    Seconds(0.5f);

    // The process id keeps runs going on at the same time out of each other's folder; the removal
    // clears what an earlier run with the same id may have left.
    const auto folder = std::filesystem::temp_directory_path() / ("inward_logros_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const std::int64_t when = 1'800'000'000;  // 2027-01-15 08:00 UTC
    // A local date depends on the zone: at UTC-9 this same moment is 23:00 on 2027-01-14. Fixing
    // TZ, with tzset to make the C library read it again, gives one expected date on every
    // machine.
    setenv("TZ", "UTC", 1);
    tzset();
    // The clock is passed in, so each unlock is stamped with the fixed moment and not with today.
    LocalAchievements logros(folder, [when] { return when; });
    logros.Unlock(0);
    logros.Unlock(11);
    menu->logros = &logros;
    OpenMenu();
    EXPECT_TRUE(panel->activeSelf());
    // Looks the row up again on each call and returns its text, which holds either the date or the
    // locked wording. A missing row is recorded as a failure and gives null; ASSERT_NE cannot be
    // used in a lambda that returns a value.
    auto estado = [&](int n) {
        engine::GameObject* fila = panel->FindDeep("goLogro_" + std::to_string(n));
        EXPECT_NE(fila, nullptr) << n;
        return fila ? fila->FindDeep("txtLogroBloqueado")->GetComponent<engine::Text>() : nullptr;
    };
    ASSERT_NE(estado(0), nullptr);
    EXPECT_EQ(estado(0)->text(), "2027-01-15");
    EXPECT_EQ(estado(11)->text(), "2027-01-15");
    // Taken from a row still locked, so the test does not depend on the wording in the texts.
    const std::string locked = estado(1)->text();
    EXPECT_NE(locked, "2027-01-15");
    EXPECT_FALSE(locked.empty());
    EXPECT_GT(estado(0)->color().a, estado(1)->color().a) << "locked ones are drawn dimmed";
    EXPECT_EQ(panel->FindDeep("goLogro_6"), nullptr) << "an achievement the game never reports is not listed";

    // A new unlock while the menu is open shows at once.
    logros.Unlock(1);
    Seconds(0.1f);
    EXPECT_EQ(estado(1)->text(), "2027-01-15");

    // The labels reloaded from the texts while it shows (a language chosen in the settings opened from
    // here) put "locked" over every date; the list writes the dates back on the next frame.
    Quillfen::Textos::Textos::UpdateTextos(*root);
    ASSERT_EQ(estado(0)->text(), locked);
    Seconds(0.05f);
    EXPECT_EQ(estado(0)->text(), "2027-01-15");
    EXPECT_EQ(estado(2)->text(), locked);

    // Nothing else has it written again while it shows, and showing it again writes it afresh.
    estado(0)->setText("stale");
    // Half a second is 30 frames; a list rewritten on every frame would have replaced the marker
    // text.
    Seconds(0.5f);
    EXPECT_EQ(estado(0)->text(), "stale");
    menu->OnContinue();
    Seconds(0.5f);
    OpenMenu();
    EXPECT_EQ(estado(0)->text(), "2027-01-15");
    std::filesystem::remove_all(folder);
}
