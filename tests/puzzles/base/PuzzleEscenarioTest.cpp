// A puzzle on the live stage, through the live view of it (no fakes): the stage's limit starts it
// through IniciaPuzzle, the puzzle reaches the stage and the application through EscenarioPuzzleJuego,
// and the stage gives the character back when the puzzle ends.
#include <gtest/gtest.h>

#include "character/GameInputManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "objects/ObjetoLimite.h"
#include "puzzles/EscenarioPuzzle.h"
#include "puzzles/EscenarioPuzzleJuego.h"
#include "puzzles/InterfazPuzzle.h"
#include "puzzles/PuzzleFactory.h"
#include "puzzles/PuzzleLightsOut.h"
#include "puzzles/ServiciosPuzzle.h"
#include "puzzles/SonidoPuzzle.h"
#include "stage/CameraPuzzle.h"
#include "stage/EscenarioFixture.h"

namespace {

using ACTION = ActionData::ACTION_TYPE;

// Runs the real stage, character and factory together. The first part of SetUp shapes the level's
// data, then the stage starts, and only after that are the puzzle's services put together and
// hooked in.
class PuzzleEscenarioTest : public escenario_test::EscenarioTest {
protected:
    void SetUp() override {
        EscenarioTest::SetUp();
        live_ = std::make_unique<EscenarioPuzzleJuego>(*escenario, *controller);
        engine::GameObject& cam = engine.scene().CreateGameObject("CameraPuzzle");
        cam.AddComponent<engine::Camera>().setEnabled(false);
        camaraPuzzle = &cam.AddComponent<CameraPuzzle>();

        PuzzleData puzzle;
        puzzle.id = "puzzle_luces";
        puzzle.type = PuzzleData::TYPE::LIGHTS_OUT;
        puzzle.requiredBalls = 3;
        // As many as required, so the game starts by itself after the reveal and no test has to
        // drag a ball.
        puzzle.ballsPositioned = 3;
        puzzle.puertaAsociada = "puerta_puzzle_luces";
        puzzles.push_back(puzzle);
        LimiteData limite;
        limite.posZ = 1.0f;
        limite.sentido = LimiteData::SENTIDO::DELANTE;
        ActionData start;
        start.type = ACTION::START_PUZZLE;
        start.target = "puzzle_luces";
        limite.actions = {start};
        // Must be in the level before Start, which builds the stage from this data. The limit then
        // appears in the scene as Limite_1_0: level 1, first limit.
        level[1].limites = {limite};
        Start(0.2f);
        Play();
        // The live stage and the puzzle camera; an interface without a panel and a silent sound.
        auto& mando = engine.scene().CreateGameObject("GameInputManager").AddComponent<GameInputManager>(
            engine.Use<engine::Input>(), controller->userSettingsData);
        // The character and the puzzle read the same input object, so one key event reaches both.
        personaja->input = &mando;
        servicios = {live_.get(), &sinPanel_, &silencio_, camaraPuzzle, &mando};
        // The lambda captures `this` and reads `servicios` when a puzzle starts, not now. That
        // lets a test remove a service after SetUp and still see the effect.
        escenario->iniciaPuzzle = [this](engine::GameObject& go, PuzzleData& data, std::string& why) {
            return IniciaPuzzle(go, data, why, servicios);
        };
    }

    // The character walks into the limit.
    void WalkIntoTheLimit() {
        engine::GameObject* go = escenario->gameObject().FindDeep("Limite_1_0");
        ASSERT_NE(go, nullptr);
        // Instead of walking for many frames, the limit is brought to the character's feet. Facing
        // and speed are set next because the checks that follow depend on the character moving
        // into the limit.
        go->transform().setPosition({0.0f, personaja->GetFeetBounds().center.y - 0.5f, 0.0f});
        personaja->SetPosicion(Personaja::ESPALDAS);
        personaja->SetSpeed(1.0f);
        escenario->CheckCanMove();
        escenario->CheckLimites();
    }
    void OpenThePuzzle() {
        // A fatal assertion inside a helper only leaves that helper. This wrapper passes the
        // failure on, so the lines below don't run without an open puzzle.
        ASSERT_NO_FATAL_FAILURE(WalkIntoTheLimit());
        ASSERT_TRUE(escenario->InPuzzle());
        puzzle_ = escenario->CurrentPuzzle()->GetComponent<PuzzleLightsOut>();
        ASSERT_NE(puzzle_, nullptr);
    }

    std::unique_ptr<EscenarioPuzzleJuego> live_;
    InterfazPuzzle sinPanel_;
    SonidoPuzzle silencio_;
    ServiciosPuzzle servicios;
    CameraPuzzle* camaraPuzzle = nullptr;
    PuzzleLightsOut* puzzle_ = nullptr;
};

TEST_F(PuzzleEscenarioTest, SolvedTheDoorTurnsOnAndTheCharacterStaysWithItsControlsBack) {
    ASSERT_NO_FATAL_FAILURE(OpenThePuzzle());
    EXPECT_FALSE(personaja->ButtonsEnabled());
    // Compares addresses, not text: what the puzzle writes has to land in the stage's record,
    // because the stage reads it after the puzzle is gone.
    EXPECT_EQ(&puzzle_->Data()->id, &escenario->PuzzlesData()[0].id);  // the stage's own record
    // 125 frames are about 2.08 s, just past the 2 s reveal.
    Frames(125);
    ASSERT_TRUE(puzzle_->started);
    // Solves the initial board: the whole second row (5 to 9), the whole fourth (15 to 19) and
    // both ends of the middle row (10 and 14).
    for (int p : {5, 6, 7, 8, 9, 15, 16, 17, 18, 19, 10, 14}) puzzle_->Pulsa(p);
    EXPECT_TRUE(escenario->PuzzlesData()[0].solved);
    Frames(60 * 6);  // fade, door, and the flashback the interface without a panel skips
    EXPECT_FALSE(escenario->InPuzzle());
    EXPECT_TRUE(escenario->GetObjectState("puerta_puzzle_luces"));
    EXPECT_TRUE(personaja->ButtonsEnabled());
    // Still facing the way it walked in, unlike after leaving unsolved, when it turns round.
    EXPECT_EQ(personaja->Posicion(), Personaja::ESPALDAS);
    EXPECT_EQ(camaraPuzzle->gameObject().childCount(), 0u);
}

TEST_F(PuzzleEscenarioTest, LeftTheCharacterWalksBackOutAndAPausedStageHoldsThePuzzleOpen) {
    ASSERT_NO_FATAL_FAILURE(OpenThePuzzle());
    engine::Input& input = engine.Use<engine::Input>();
    Frames(125);
    escenario->Pause();
    // The key goes down during the pause and is not released until the end, so the same press is
    // first ignored and then obeyed.
    input.Push(engine::InputEvent::Key(true, "Down"));  // the back command
    // 40 frames are about 0.67 s, more than the closing fade needs. Without the pause the puzzle
    // would be gone by now.
    Frames(40);
    EXPECT_TRUE(escenario->InPuzzle());
    EXPECT_FALSE(puzzle_->exiting);
    escenario->UnPause(false);
    // The held key counts as soon as the pause ends; no new press is needed. The same 40 frames
    // now cover the fade and the stage's return to play.
    Frames(40);
    input.Push(engine::InputEvent::Key(false, "Down"));
    EXPECT_FALSE(escenario->InPuzzle());
    // The character has turned to the front to walk back out, whereas solving leaves it with its
    // back to us.
    EXPECT_EQ(personaja->Posicion(), Personaja::FRENTE);
    EXPECT_TRUE(personaja->ButtonsEnabled());
    EXPECT_FALSE(escenario->PuzzlesData()[0].solved);
}

TEST_F(PuzzleEscenarioTest, AStageWhosePuzzlesLackAServiceKeepsTheLimitBlockingAndSaysWhich) {
    stage_test::LogCapture log;
    // Takes effect because the hook reads the services only when the limit is reached.
    servicios.camara = nullptr;
    ASSERT_NO_FATAL_FAILURE(WalkIntoTheLimit());
    // The refusal must leave no trace on the stage: no current puzzle, no object with its name,
    // and the character's controls still on.
    EXPECT_FALSE(escenario->InPuzzle());
    EXPECT_TRUE(
        log.Contains("Puzzle puzzle_luces cannot start: its services are not wired (camara); its limit keeps blocking"))
        << log.All();
    EXPECT_TRUE(personaja->ButtonsEnabled()) << "the character is left as it was";
    EXPECT_EQ(engine.scene().Find("puzzle_luces"), nullptr) << "no half-built puzzle object is left";
}

}  // namespace
