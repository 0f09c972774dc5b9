// The menus on a live stage, through the operations the bootstrap gives them (MenuServicios::Juego).
#include <gtest/gtest.h>

#include "app/DataFiles.h"
#include "audio/SoundManager.h"
#include "character/GameInputManager.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/View.h"
#include "stage/EscenarioFixture.h"
#include "ui/MenuIngame.h"
#include "ui/MenuPrincipal.h"
#include "ui/MenusJuego.h"
#include "ui/ReinicioJuego.h"
#include "ui/UISettings.h"

namespace {

// Puts the real menus, sound and input on top of the stage from the base fixture. Each test calls
// Start before ConnectMenusToStage, which takes the stage by reference.
class MenusEscenarioTest : public escenario_test::EscenarioTest {
protected:
    // Initialised when the fixture is built, after the base class that owns engine, so the input
    // exists before SetUp runs.
    engine::Input& input = engine.Use<engine::Input>();
    MenusJuego menus;
    SoundManager* sound = nullptr;

    void SetUp() override {
        // Has to run first: controller and personaja, used further down, belong to the base.
        EscenarioTest::SetUp();
        sound = &engine.scene().CreateGameObject("SoundManager").AddComponent<SoundManager>();
        engine.Use<engine::UISystem>();
        auto& uiRoot = engine.scene().CreateGameObject("UI");
        uiRoot.AddComponent<engine::RectTransform>().setSizeDelta({1920.0f, 1080.0f});
        menus = CreateMenus(uiRoot);
        // As the bootstrap hands it: the title keeps the pause menu off while it shows.
        menus.menuPrincipal->menuIngame = menus.menuIngame;
        // The restart and the settings work on the same controller whose user data the tests read.
        menus.reinicio->aplicacion = controller;
        menus.settings->aplicacion = controller;
        auto& mando = engine.scene().CreateGameObject("GameInputManager").AddComponent<GameInputManager>(
            input, controller->userSettingsData);
        // The character and the menus listen to one input manager, so a key pushed by Key reaches
        // both.
        personaja->input = &mando;
        ConnectMenusToInput(menus, mando);
    }
    // Press and release get a frame each, so the press is processed before the release arrives.
    void Key(const char* name) {
        input.Push(engine::InputEvent::Key(true, name));
        Frames(1);
        input.Push(engine::InputEvent::Key(false, name));
        Frames(1);
    }
};

}  // namespace

TEST_F(MenusEscenarioTest, EscapeFreezesAndSavesTheLiveStageAndContinueGivesControlBack) {
    Start(0.2f);
    ConnectMenusToStage(menus, *escenario, *sound, nullptr);
    MenuIngame& pausa = *menus.menuIngame;
    // Connecting the menus is not enough to enable the pause menu; that waits for play to begin.
    EXPECT_FALSE(pausa.MenuIngameEnabled());
    Play();
    EXPECT_TRUE(pausa.MenuIngameEnabled()) << "the stage's EnableGame enables the pause menu";
    ASSERT_TRUE(personaja->ButtonsEnabled());
    // Removed so that finding the file after escape proves the pause wrote it.
    DataFiles::Remove(DataFolder() / "dataf.json");

    // Something the stage has running, to see it freeze.
    auto& marker = engine.scene().CreateGameObject("marker");
    // Ten seconds long, so it is still under way at the last check, little more than a second from
    // here.
    engine.Use<engine::Tweener>().MoveLocal(marker.transform(), {10.0f, 0.0f, 0.0f}, 10.0f);
    Frames(6);
    Key("Escape");
    EXPECT_TRUE(escenario->Paused());
    EXPECT_FALSE(personaja->ButtonsEnabled());
    EXPECT_TRUE(pausa.view->visible());
    EXPECT_TRUE(DataFiles::Exists(DataFolder() / "dataf.json")) << "the pause saves the level state";
    // Read once the pause is in force; the 60 frames that follow must leave it unchanged.
    const float x = marker.transform().localPosition().x;
    Frames(60);
    EXPECT_FLOAT_EQ(marker.transform().localPosition().x, x) << "the stage's tweens are paused";

    pausa.OnContinue();
    EXPECT_FALSE(escenario->Paused());
    EXPECT_TRUE(personaja->ButtonsEnabled());
    Frames(6);
    EXPECT_GT(marker.transform().localPosition().x, x);
}

TEST_F(MenusEscenarioTest, TheTitleHandsOverToTheLiveStage) {
    Start(0.2f);
    ConnectMenusToStage(menus, *escenario, *sound, nullptr);
    MenuPrincipal& titulo = *menus.menuPrincipal;
    // The hand-over has to reach its end with this operation unset, so the title must allow for an
    // empty one.
    titulo.servicios.setMenuMusic = nullptr;
    bool ready = false;
    titulo.Init([&] { ready = true; });
    Frames(5);
    ASSERT_TRUE(ready);
    titulo.StartMenu();
    EXPECT_FALSE(personaja->ButtonsEnabled());
    Key("Space");
    // Seven seconds for the 5 s and 2 s zooms, plus ten frames of margin.
    Frames(60 * 7 + 10);
    EXPECT_FALSE(titulo.gameObject().activeSelf());
    EXPECT_TRUE(personaja->ButtonsEnabled()) << "CheckInit and EnableGame ran on the stage";
    EXPECT_TRUE(menus.menuIngame->MenuIngameEnabled());
    EXPECT_FALSE(escenario->Paused());
}

TEST_F(MenusEscenarioTest, ANewGameFromThePauseMenuRebuildsTheLiveStageAtTheStartAndShowsTheTitle) {
    // Begins well away from the 0.2 of a new game, so the return to the start can be seen.
    Start(3.0f);
    ConnectMenusToStage(menus, *escenario, *sound, nullptr);
    Play();
    ASSERT_NEAR(escenario->Z(), 3.0f, 0.1f);
    menus.menuPrincipal->servicios.setMenuMusic = nullptr;
    menus.reinicio->servicios.setMenuMusic = nullptr;
    Key("Escape");
    ASSERT_TRUE(escenario->Paused());
    ASSERT_TRUE(DataFiles::Exists(DataFolder() / "dataf.json"));

    menus.menuIngame->OnResetPressed();
    engine::GameObject* ok = nullptr;
    // The popup is a root of the scene and not a child of the menus, so the roots are searched;
    // rfind with position 0 matches only names that begin with "Popup_".
    for (const auto& r : engine.scene().roots())
        if (r->name().rfind("Popup_", 0) == 0) ok = r->FindDeep("Ok");
    ASSERT_NE(ok, nullptr);
    ok->GetComponent<engine::Button>()->Click();
    // The restart is spread over frames; three seconds let it finish, which EnMarcha confirms.
    Frames(60 * 3);

    EXPECT_FALSE(menus.reinicio->EnMarcha());
    EXPECT_NEAR(escenario->Z(), 0.2f, 1e-4f) << "a new game starts at the beginning";
    // The saved position must go back along with the live one, or the next load would return to
    // the old place.
    EXPECT_FLOAT_EQ(controller->userGameData.lastZ, 0.2f);
    EXPECT_TRUE(escenario->Ready());
    EXPECT_FALSE(escenario->Paused());
    EXPECT_FALSE(personaja->ButtonsEnabled()) << "the character waits for the title";
    EXPECT_TRUE(menus.menuPrincipal->gameObject().activeSelf());
    // Shown is not enough: the title must already accept a key, without the test calling
    // StartMenu.
    EXPECT_TRUE(menus.menuPrincipal->buttonsEnabled);
    EXPECT_FALSE(menus.menuIngame->MenuIngameEnabled());
    // Confirming the popup switched the clicks off; the finished restart has to give them back.
    EXPECT_TRUE(engine.Use<engine::UISystem>().clicksEnabled());
}
