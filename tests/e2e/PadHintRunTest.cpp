// The tutorials with a game controller, in the game built by the real bootstrap on the asset build:
// the walking tutorial's pictures show the keyboard's keys, and while a pad is in use the line under
// them names that pad's own buttons.
#include <gtest/gtest.h>

#include "GameRunFixture.h"
#include "app/MainController.h"
#include "engine/ui/Text.h"
#include "ui/TutorialBase.h"

using namespace e2e;

TEST_F(GameRun, WhileAPadIsInUseTheTutorialNamesItsButtons) {
    LiveGame game(Data());
    game.Seconds(2.0f);
    TutorialBase* tutorial = TutorialBase::instance;
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(tutorial->txtMando, nullptr);
    ASSERT_GE(game.Until([&] { return tutorial->CurrentTutorial() == TutorialBase::TUTO_AVANZAR_RETROCEDER; }, 40 * 60),
              0);
    engine::Text& pista = *tutorial->txtMando;
    EXPECT_FALSE(pista.gameObject().activeInHierarchy()) << "no pad in use: the pictures say it all";

    // A PlayStation pad connects and a shoulder button (which does nothing in play) is pressed.
    game.PadInUse(0, "playstation");
    EXPECT_EQ(tutorial->CurrentTutorial(), TutorialBase::TUTO_AVANZAR_RETROCEDER);
    EXPECT_TRUE(pista.gameObject().activeInHierarchy());
    EXPECT_EQ(pista.text(), "Walk: D-pad / left stick");

    // A key again: the line goes.
    game.Key("Left", true);
    game.Frames(2);
    game.Key("Left", false);
    game.Frames(2);
    EXPECT_FALSE(pista.gameObject().activeInHierarchy());
    MainController::instance->OnRunEnded();
}

// The pad's names come from the shipped text tables in the language the game runs in.
TEST_F(GameRun, ThePadLineIsInTheGamesLanguage) {
    const struct {
        const char* lang;
        const char* family;
        const char* line;
    } cases[] = {
        {"de", "xbox", "Gehen: Steuerkreuz / linker Stick"},
        {"ja", "playstation", "歩く: 方向パッド / 左スティック"},
        {"fr", "nintendo", "Marcher: Boutons directionnels / joystick L"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        fs::remove_all(Data());
        LiveGame game(Data(), true, c.lang);
        TutorialBase* tutorial = TutorialBase::instance;
        ASSERT_NE(tutorial, nullptr);
        ASSERT_GE(game.Until([&] { return tutorial->CurrentTutorial() == TutorialBase::TUTO_AVANZAR_RETROCEDER; }, 40 * 60),
                  0);
        game.PadInUse(0, c.family);
        ASSERT_TRUE(tutorial->txtMando->gameObject().activeInHierarchy());
        EXPECT_EQ(tutorial->txtMando->text(), c.line);
        // The jump's south button by its own name or letter.
        EXPECT_EQ(TutorialBase::BotonesMando(TutorialBase::TUTO_SALTO, c.family),
                  std::string(c.family) == "playstation" ? "×ボタン" : std::string(c.family) == "nintendo" ? "B" : "A");
        MainController::instance->OnRunEnded();
    }
}
