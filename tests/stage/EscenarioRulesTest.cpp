// The movement rules (level ends, limits, the closed door ahead, buttons under the feet) and the
// objects a panel builds.
#include "engine/render/SpriteMask.h"
#include "objects/ObjetoBoton.h"
#include "objects/ObjetoLimite.h"
#include "objects/ObjetoPuerta.h"
#include "stage/AccionesEscenario.h"
#include "stage/CameraController.h"
#include "stage/EscenarioFixture.h"

namespace escenario_test {
namespace {

using ACTION = ActionData::ACTION_TYPE;
using REPEAT = ActionData::REPEAT_TYPE;

// Builds a limit record at posZ 1.0, with no actions unless some are passed. The record carries no
// name; the built object is looked up as Limite_ plus the panel's index and the limit's index,
// both from zero, so Limite_1_0 is the first limit of level[1].
LimiteData Limite(LimiteData::SENTIDO sentido, std::vector<ActionData> actions = {}) {
    LimiteData limite;
    limite.posZ = 1.0f;
    limite.sentido = sentido;
    limite.actions = std::move(actions);
    return limite;
}

BotonData Boton(const std::string& name, BotonData::TIPO tipo) {
    BotonData boton;
    boton.name = name;
    boton.tipo = tipo;
    boton.posZ = 1.0f;
    return boton;
}

// Shared ground for the rule tests. A test fills level and puzzles first, since Start builds the
// stage from them, and only then places objects, sets the character's walk and runs the rules by
// hand. Panel orders count from one while level and Fondos() count from zero, so GetDataAtOrder(2)
// is the stage's record for level[1].
class EscenarioRulesTest : public EscenarioTest {
protected:
    std::vector<int> voices;  // narrator lines the actions asked for

    void SetUp() override {
        EscenarioTest::SetUp();
        // Catches the lines spoken by limit actions. The closed door speaks through
        // escenario->hooks.playVoiceOff instead, so its line has to be caught separately.
        escenario->Acciones().sonido.playVoiceOff = [this](int voice, bool) { voices.push_back(voice); };
    }

    // Character facing and walking speed, as its controller leaves them.
    void Walk(Personaja::POSICION facing, float speed) {
        personaja->SetPosicion(facing);
        personaja->SetSpeed(speed);
    }

    engine::GameObject& Object(const std::string& name) {
        engine::GameObject* go = escenario->gameObject().FindDeep(name);
        // A misspelt name, or a call before Start has built the object, ends the test with that
        // name in the message instead of dereferencing null.
        if (!go) throw std::runtime_error("no object " + name);
        return *go;
    }

    // Puts an object where its box meets the character's feet (or far from them).
    void PlaceLimite(const std::string& name, bool touching) {
        engine::GameObject& go = Object(name);
        const auto* limite = go.GetComponent<ObjetoLimite>();
        // A DELANTE box sits half a unit above its object, a DETRAS box half a unit below.
        float offset = 0.0f;
        // The object is moved the opposite way to its box's offset, so the box's centre lands on
        // the feet: with feet at y 2.0, a DELANTE object goes to 1.5 and its box is centred on
        // 2.0. A NONE limit needs no shift.
        if (limite->GetData()->sentido == LimiteData::SENTIDO::DELANTE) offset = -0.5f;
        if (limite->GetData()->sentido == LimiteData::SENTIDO::DETRAS) offset = 0.5f;
        const float feet = personaja->GetFeetBounds().center.y;
        go.transform().setPosition({0.0f, touching ? feet + offset : 20.0f, 0.0f});
    }
    void PlaceBoton(const std::string& name, bool touching) {
        const float feet = personaja->GetFeetBounds().center.y;
        Object(name).transform().setPosition({0.0f, touching ? feet : 20.0f, 0.0f});
    }

    // One pass of the movement rules. CheckCanMove comes first because it gives both direction
    // flags their value from the depth; the limits and the door then take a direction away, and a
    // later CheckCanMove could hand it back. A block also sets the speed to zero, so tests call
    // Walk again before each pass that should see a moving character.
    void Rules() {
        escenario->CheckCanMove();
        escenario->CheckLimites();
        escenario->CheckPuerta();
        escenario->CheckBotonesCercanos();
    }

    // Turns the stage and lets the rotation cache see it.
    void TurnStage(float degrees) {
        SetStageAngle(degrees);
        for (int i = 0; i < 10; ++i) escenario->CheckRotationCalculo();
    }
};

TEST_F(EscenarioRulesTest, LevelEndsClampTheDepth) {
    level = Panels(30);
    Start(0.2f);
    struct Case {
        float z, clamped;
        bool forward, backwards;
    };
    // The ends are 0.1 and 50.0. The last case stands exactly on the lower end and must already
    // refuse to go backwards, so the comparison includes the end itself. The 20.0 case follows a
    // blocked one to show that both directions open again.
    for (const Case& c : {Case{0.05f, 0.1f, true, false}, Case{51.0f, 50.0f, false, true},
                          Case{20.0f, 20.0f, true, true}, Case{0.1f, 0.1f, true, false}}) {
        Jump(c.z);
        escenario->CheckCanMove();
        EXPECT_FLOAT_EQ(escenario->Z(), c.clamped) << c.z;
        EXPECT_EQ(escenario->CanMoveForward(), c.forward) << c.z;
        EXPECT_EQ(escenario->CanMoveBackwards(), c.backwards) << c.z;
    }
}

TEST_F(EscenarioRulesTest, BlockingLimitStopsEvenWhenAnotherOnlySpeaks) {
    // The first limit has no actions and simply blocks; the second has no direction and only
    // speaks. Both are touched in the same pass, so the later, harmless one must not undo the
    // block of the earlier one.
    level[1].limites = {Limite(LimiteData::SENTIDO::DELANTE),
                        Limite(LimiteData::SENTIDO::NONE, {Action(ACTION::PLAY_OFF_VOICE, "3", REPEAT::ONCE)})};
    Start(0.2f);
    PlaceLimite("Limite_1_0", true);
    PlaceLimite("Limite_1_1", true);
    Walk(Personaja::ESPALDAS, 1.0f);
    Rules();
    EXPECT_FALSE(escenario->CanMoveForward());
    EXPECT_TRUE(escenario->CanMoveBackwards());
    EXPECT_FLOAT_EQ(personaja->Speed(), 0.0f);
    EXPECT_EQ(voices, std::vector<int>{3});
    // The ONCE mark is kept in the stage's own record of the action, which is why the next pass
    // stays silent.
    EXPECT_TRUE(escenario->GetDataAtOrder(2)->limites[1].actions[0].triggered);

    // ONCE: standing there again says nothing more.
    Walk(Personaja::ESPALDAS, 1.0f);
    Rules();
    EXPECT_EQ(voices, std::vector<int>{3});
    EXPECT_FLOAT_EQ(personaja->Speed(), 0.0f);
}

TEST_F(EscenarioRulesTest, LimitsActOnlyForTheirFacingAndWhileTouching) {
    level[1].limites = {Limite(LimiteData::SENTIDO::DELANTE, {Action(ACTION::PLAY_OFF_VOICE, "1")}),
                        Limite(LimiteData::SENTIDO::NONE, {Action(ACTION::PLAY_OFF_VOICE, "2")}),
                        Limite(LimiteData::SENTIDO::DETRAS, {Action(ACTION::PLAY_OFF_VOICE, "4")})};
    Start(0.2f);
    for (const char* name : {"Limite_1_0", "Limite_1_1", "Limite_1_2"}) PlaceLimite(name, true);

    Walk(Personaja::FRENTE, -1.0f);
    Rules();
    // Facing FRENTE, the DELANTE limit is skipped although it touches the feet. The DETRAS one
    // speaks and also closes the way back, so having a voice action does not stop a directed limit
    // from blocking.
    EXPECT_EQ(voices, (std::vector<int>{2, 4}));
    EXPECT_TRUE(escenario->CanMoveForward());
    EXPECT_FALSE(escenario->CanMoveBackwards());

    voices.clear();
    Walk(Personaja::ESPALDAS, 1.0f);
    Rules();
    EXPECT_EQ(voices, (std::vector<int>{1, 2}));
    EXPECT_FALSE(escenario->CanMoveForward());
    EXPECT_TRUE(escenario->CanMoveBackwards());

    // Away from the feet, or on an edge that is not down, nothing happens.
    voices.clear();
    // Limite_1_2 can stay where it is, because a DETRAS limit is ignored while the character faces
    // ESPALDAS.
    PlaceLimite("Limite_1_0", false);
    TurnStage(90.0f);
    // Placed at the feet again after the turn, so that the edge the stage stands on, and not a
    // lost contact, is what keeps this limit silent.
    PlaceLimite("Limite_1_1", true);
    Walk(Personaja::ESPALDAS, 1.0f);
    Rules();
    EXPECT_TRUE(voices.empty());
    EXPECT_TRUE(escenario->CanMoveForward());
    EXPECT_FLOAT_EQ(personaja->Speed(), 1.0f);
}

TEST_F(EscenarioRulesTest, PuzzleLimitLetsThroughOnlyOnceSolved) {
    PuzzleData puzzle;
    puzzle.id = "puz1";
    puzzles.push_back(puzzle);
    level[1].limites = {Limite(LimiteData::SENTIDO::DELANTE, {Action(ACTION::START_PUZZLE, "puz1")})};
    Start(0.2f);
    PlaceLimite("Limite_1_0", true);

    stage_test::LogCapture log;
    Walk(Personaja::ESPALDAS, 1.0f);
    Rules();
    // No puzzle can run yet: the limit keeps blocking, and says why once.
    EXPECT_FALSE(escenario->CanMoveForward());
    EXPECT_FLOAT_EQ(personaja->Speed(), 0.0f);
    EXPECT_FALSE(escenario->InPuzzle());
    EXPECT_TRUE(log.Contains("Puzzle puz1 cannot start"));

    // Set on the stage's own record, because the local puzzle was copied into puzzles and changing
    // it now would reach nothing. The limit looks at the flag on each pass, so no rebuild is
    // needed.
    escenario->GetPuzzleData("puz1")->solved = true;
    Walk(Personaja::ESPALDAS, 1.0f);
    Rules();
    EXPECT_TRUE(escenario->CanMoveForward());
    EXPECT_TRUE(escenario->CanMoveBackwards());
    EXPECT_FLOAT_EQ(personaja->Speed(), 1.0f);
}

TEST_F(EscenarioRulesTest, PuzzleLimitStartsThePuzzleAndExitGivesControlBack) {
    PuzzleData puzzle;
    puzzle.id = "puz1";
    puzzle.type = PuzzleData::TYPE::LIGHTS_OUT;
    puzzles.push_back(puzzle);
    // The order of the actions matters: the voice comes after the puzzle start, so its silence
    // later shows that a successful start ends the pass before the remaining actions.
    level[1].limites = {Limite(LimiteData::SENTIDO::DELANTE,
                               {Action(ACTION::START_PUZZLE, "puz1"), Action(ACTION::PLAY_OFF_VOICE, "5")})};
    Start(0.2f);
    Play();
    PlaceLimite("Limite_1_0", true);
    std::vector<std::string> started;
    bool built = false;
    // Stands in for the code that opens a puzzle. It gets a game object named after the puzzle,
    // and on refusal returns false with the reason in why, which ends up in the log line checked
    // below.
    escenario->iniciaPuzzle = [&](engine::GameObject& go, PuzzleData& data, std::string& why) {
        started.push_back(go.name() + ":" + data.id);
        if (!built) why = "its sphere is missing";
        return built;
    };

    // A puzzle that cannot be opened: nothing starts, nothing is left behind, the limit blocks, and
    // the reason is logged once however long the character pushes against it.
    {
        stage_test::LogCapture log;
        for (int step = 0; step < 3; ++step) {
            Walk(Personaja::ESPALDAS, 1.0f);
            Rules();
        }
        // The opener is asked again on each of the three passes; only the log line is held back
        // after the first. This is what lets the puzzle start later, once it can be opened.
        EXPECT_EQ(started.size(), 3u);
        EXPECT_FALSE(escenario->InPuzzle());
        EXPECT_FALSE(engine.scene().Find("puz1"));
        EXPECT_TRUE(personaja->ButtonsEnabled());
        EXPECT_FALSE(escenario->CanMoveForward());
        const std::string all = log.All();
        const std::string line = "Puzzle puz1 cannot start: its sphere is missing; its limit keeps blocking";
        ASSERT_NE(all.find(line), std::string::npos) << all;
        // Searches again from one character past the first hit, so finding nothing proves that the
        // line occurs a single time.
        EXPECT_EQ(all.find(line, all.find(line) + 1), std::string::npos) << "logged once: " << all;
    }

    built = true;
    // Emptied so that a line spoken during the refused passes cannot be mistaken for one from the
    // pass that starts the puzzle.
    voices.clear();
    Walk(Personaja::ESPALDAS, 1.0f);
    Rules();
    ASSERT_TRUE(escenario->InPuzzle());
    EXPECT_EQ(started.back(), "puz1:puz1");
    EXPECT_FALSE(personaja->ButtonsEnabled());
    EXPECT_TRUE(voices.empty());  // the pass ended with the start

    // While it runs, touching the limit starts nothing more.
    Rules();
    // Three refused attempts and one start make four; a running puzzle must not add a fifth.
    EXPECT_EQ(started.size(), 4u);

    // Left unsolved: the character turns and walks back out, so the limit does not restart it.
    escenario->ExitPuzzle(true);
    EXPECT_FALSE(escenario->InPuzzle());
    // FRENTE is the facing that a DELANTE limit ignores, so the character can still be touching it
    // without setting the puzzle off again.
    EXPECT_EQ(personaja->Posicion(), Personaja::FRENTE);
    EXPECT_TRUE(personaja->ButtonsEnabled());
    escenario->ExitPuzzle(true);  // a second exit does nothing
    EXPECT_EQ(started.size(), 4u);
}

TEST_F(EscenarioRulesTest, ClosedEyeDoorSpeaksOncePerApproach) {
    PuertaData door;
    door.name = "Puerta_Ojo";
    door.posZ = 0.5f;  // GlobalZ 1.0 on panel 2
    door.cerrada = true;
    level[1].puerta = {door};
    Start(0.2f);
    std::vector<int> lines;
    escenario->hooks.playVoiceOff = [&lines](int voice, bool force) {
        EXPECT_FALSE(force);
        lines.push_back(voice);
    };
    ObjetoPuerta* puerta = escenario->Fondos()[1]->puerta;
    ASSERT_TRUE(puerta);
    ASSERT_FLOAT_EQ(puerta->GlobalZ(), 1.0f);

    // With the door at 1.0, depth 1.05 counts as being at it and 0.9, used further down, does not.
    Jump(1.05f);
    Walk(Personaja::ESPALDAS, 1.0f);
    Rules();
    EXPECT_EQ(lines, std::vector<int>{6});
    EXPECT_TRUE(puerta->enPuerta);
    EXPECT_FALSE(escenario->CanMoveForward());
    EXPECT_FLOAT_EQ(personaja->Speed(), 0.0f);

    Walk(Personaja::ESPALDAS, 1.0f);
    Rules();
    EXPECT_EQ(lines, std::vector<int>{6});

    // Stepping back clears the mark; the next approach speaks again.
    Jump(0.9f);
    Rules();
    EXPECT_FALSE(puerta->enPuerta);
    EXPECT_TRUE(escenario->CanMoveForward());
    Jump(1.05f);
    Walk(Personaja::ESPALDAS, 1.0f);
    Rules();
    EXPECT_EQ(lines, (std::vector<int>{6, 6}));

    // An open door stops nobody.
    escenario->GetDataAtOrder(2)->puerta[0].cerrada = false;
    Rules();
    EXPECT_TRUE(escenario->CanMoveForward());
    EXPECT_FALSE(puerta->enPuerta);
}

TEST_F(EscenarioRulesTest, StageTurnReleasesAPushButtonButNotASwitch) {
    level[0].objetos = {Boton("pulsador", BotonData::TIPO::PULSADOR),
                        Boton("interruptor", BotonData::TIPO::INTERRUPTOR), Boton("loseta", BotonData::TIPO::LOSETA)};
    Start(0.2f);
    for (const char* name : {"pulsador", "interruptor", "loseta"}) PlaceBoton(name, true);
    // Speed zero: standing on a button is enough to press it.
    Walk(Personaja::ESPALDAS, 0.0f);
    Rules();
    // A reference into the stage's records, so the checks after each pass read the current state.
    // Across the three passes the push button goes pressed, released, released; the switch stays
    // pressed throughout; the tile goes pressed, pressed, released.
    std::vector<BotonData>& records = escenario->GetDataAtOrder(1)->objetos;
    EXPECT_TRUE(records[0].pulsado);
    EXPECT_TRUE(records[1].pulsado);
    EXPECT_TRUE(records[2].pulsado);

    TurnStage(90.0f);
    Rules();
    EXPECT_FALSE(records[0].pulsado);
    EXPECT_TRUE(records[1].pulsado);
    EXPECT_TRUE(records[2].pulsado);  // a tile is left alone on another edge

    // Back on the floor edge but off the buttons: the tile lifts, the switch stays.
    TurnStage(0.0f);
    for (const char* name : {"pulsador", "interruptor", "loseta"}) PlaceBoton(name, false);
    Rules();
    EXPECT_FALSE(records[0].pulsado);
    EXPECT_TRUE(records[1].pulsado);
    EXPECT_FALSE(records[2].pulsado);
}

TEST_F(EscenarioRulesTest, PanelBuildsItsObjectsWithTheirNames) {
    level[4].id = "sala_a";
    level[4].objetos = {Boton("b1", BotonData::TIPO::PULSADOR), Boton("b2", BotonData::TIPO::NOTA_MUSICA)};
    level[4].limites = {Limite(LimiteData::SENTIDO::DELANTE), Limite(LimiteData::SENTIDO::NONE)};
    PuertaData door;
    door.name = "PUERTA_5";
    level[4].puerta = {door};
    Start(0.2f);
    // The fifth panel already exists here because the window built at depth 0.2 reaches past it.
    const FondoEscenario& sala = *escenario->Fondos()[4];
    EXPECT_EQ(sala.gameObject().name(), "Escenario_(4)_Fondo_(sala_a)");
    ASSERT_EQ(sala.Limites().size(), 2u);
    EXPECT_EQ(sala.Limites()[1]->gameObject().name(), "Limite_4_1");
    EXPECT_EQ(sala.Limites()[1]->gameObject().parent(), &sala.gameObject());
    ASSERT_EQ(sala.GetBotones().size(), 2u);
    EXPECT_EQ(sala.GetBotones()[0]->gameObject().name(), "b1");
    ASSERT_TRUE(sala.puerta);
    EXPECT_EQ(sala.puerta->gameObject().parent(), &sala.gameObject());
    EXPECT_TRUE(sala.gameObject().GetComponent<engine::SpriteMask>());
    EXPECT_EQ(escenario->GetLimitesCercanos().size(), 2u);
}

TEST_F(EscenarioRulesTest, CloneCarriesOnlyButtonsAndResetReturnsThemToThePools) {
    level[1].objetos = {Boton("b1", BotonData::TIPO::PULSADOR)};
    level[1].limites = {Limite(LimiteData::SENTIDO::DELANTE)};
    PuertaData door;
    door.name = "PUERTA_2";
    level[1].puerta = {door};
    Start(0.2f);
    // Counted after Start, when the window's own panel has already taken its button and limit. The
    // differences below therefore belong to the clone alone.
    const int botonesLibres = pool->CountObjetoBoton();
    const int limitesLibres = pool->CountObjetoLimite();

    auto& go = escenario->gameObject().CreateChild("fondo");
    go.AddComponent<engine::SpriteRenderer>();
    auto& clone = go.AddComponent<FondoEscenario>();
    // The last argument marks the panel as a clone: from the same record it builds the button but
    // leaves out the door and the limit. The window's own panel passes false further down and gets
    // all of them.
    clone.Init(*escenario, 2, 90.0f, escenario->GetDataAtOrder(2), true);
    EXPECT_EQ(clone.puerta, nullptr);
    EXPECT_TRUE(clone.Limites().empty());
    EXPECT_EQ(clone.GetBotones().size(), 1u);
    EXPECT_EQ(pool->CountObjetoBoton(), botonesLibres - 1);
    EXPECT_EQ(pool->CountObjetoLimite(), limitesLibres);

    clone.DoReset();
    EXPECT_TRUE(clone.GetBotones().empty());
    EXPECT_EQ(pool->CountObjetoBoton(), botonesLibres);
    // The renderer component survives the reset; only its sprite is cleared.
    EXPECT_FALSE(go.GetComponent<engine::SpriteRenderer>()->sprite());

    // The window's own panel gives its door and limit back too, and builds them again on Init.
    FondoEscenario& panel = *escenario->Fondos()[1];
    panel.DoReset();
    EXPECT_EQ(panel.puerta, nullptr);
    EXPECT_FALSE(panel.gameObject().GetComponent<engine::SpriteMask>());
    // One above the starting count, because that count was taken while this panel was holding its
    // limit.
    EXPECT_EQ(pool->CountObjetoLimite(), limitesLibres + 1);
    panel.Init(*escenario, 2, 10.0f, escenario->GetDataAtOrder(2), false);
    EXPECT_TRUE(panel.puerta);
    EXPECT_EQ(panel.Limites().size(), 1u);
}

TEST_F(EscenarioRulesTest, PanelWithoutRecordStaysEmpty) {
    Start(0.2f);
    stage_test::LogCapture log;
    auto& go = escenario->gameObject().CreateChild("fondo");
    auto& fondo = go.AddComponent<FondoEscenario>();
    fondo.Init(*escenario, 3, 0.0f, nullptr, false);
    EXPECT_TRUE(log.Contains("INIT WITH DATA NULL"));
    EXPECT_TRUE(fondo.GetBotones().empty());
    EXPECT_EQ(fondo.Id(), "");
    // Nothing is checked afterwards: the point is that resetting a panel that never got a record
    // returns normally.
    fondo.DoReset();
}

TEST_F(EscenarioRulesTest, PhysicsStepsWalkTheCharacterThroughTheWindow) {
    Start(0.2f);
    Play();
    const std::vector<int> before = escenario->WindowOrders();
    // The controller sets the speed every frame from input; here the stage alone integrates it.
    for (int i = 0; i < 50; ++i) {
        // Fifty ticks of 0.02 make one second, so speed 2.0 carries the character from 0.2 to
        // about 2.2. That is far enough for the window to drop panel 1 and begin at panel 2.
        Walk(Personaja::ESPALDAS, 2.0f);
        loop.Tick(0.02f);
    }
    EXPECT_NEAR(escenario->Z(), 0.2f + 2.0f, 0.1f);
    EXPECT_EQ(escenario->WindowOrders().front(), 2);
    EXPECT_NE(escenario->WindowOrders(), before);
}

}  // namespace
}  // namespace escenario_test

namespace escenario_test {
namespace {

TEST_F(EscenarioRulesTest, PhysicsStepAsksTheCameraForTheWalkingZoom) {
    auto& camera = engine.scene().CreateGameObject("Main Camera").AddComponent<CameraController>();
    // The camera is attached before the stage starts and steps, since the physics step is what
    // passes it the zoom.
    escenario->camara = &camera;
    Start(5.0f);
    Play();
    struct Case {
        Personaja::POSICION facing;
        float speed;
        float zoom;
    };
    // Far at full walking speed, near otherwise (slowing down, a jump's take-off); always far facing
    // the viewer.
    for (const Case& c : {Case{Personaja::ESPALDAS, 1.1f, 7.0f}, Case{Personaja::ESPALDAS, 1.0f, 5.0f},
                          Case{Personaja::ESPALDAS, 0.66f, 5.0f}, Case{Personaja::ESPALDAS, 1.65f, 5.0f},
                          Case{Personaja::ESPALDAS, 0.0f, 5.0f}, Case{Personaja::FRENTE, -1.1f, 7.0f},
                          Case{Personaja::FRENTE, -0.5f, 7.0f}}) {
        // Facing ESPALDAS the far zoom is not a simple threshold: 1.1 gives 7, but both the slower
        // 1.0 and the faster 1.65 give 5. The value read is the size the camera is heading for, so
        // one tick is enough to see it.
        Walk(c.facing, c.speed);
        loop.Tick(0.02f);
        EXPECT_FLOAT_EQ(camera.destOrtoSize(), c.zoom) << c.facing << " " << c.speed;
    }
    // With zoom off the target stays at the 7 left by the last case. Walking at 1.1 would ask for
    // 7 anyway, so the proof is the second check: speed 0 would otherwise bring it down to 5.
    camera.zoomEnabled = false;
    Walk(Personaja::ESPALDAS, 1.1f);
    loop.Tick(0.02f);
    EXPECT_FLOAT_EQ(camera.destOrtoSize(), 7.0f);
    Walk(Personaja::ESPALDAS, 0.0f);
    loop.Tick(0.02f);
    EXPECT_FLOAT_EQ(camera.destOrtoSize(), 7.0f);
}

}  // namespace
}  // namespace escenario_test
