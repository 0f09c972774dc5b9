// The contract every puzzle kind shares, seen through the lights-out puzzle: opening, placing balls,
// leaving, solving, the record and the stock, and the factory.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "PuzzleFixture.h"
#include "character/TutorialPersonaja.h"
#include "puzzles/PuzzleLightsOut.h"
#include "puzzles/PuzzleRotateBall.h"
#include "puzzles/PuzzleStopAtTime.h"

using puzzle_test::PuzzleFixture;

namespace {

// Tests of the shared contract. The record is a member rather than a local of the helper, because
// the puzzle writes its progress into it and a test may open the same record a second time.
class PuzzleBaseTest : public PuzzleFixture {
protected:
    PuzzleData data = Record(PuzzleData::TYPE::LIGHTS_OUT, 0);

    // The record and the stock are set before Open because Init already acts on them: it picks the
    // voice and decides which slots are free.
    PuzzleLightsOut& OpenLights(int ballsPositioned, int stock) {
        data.ballsPositioned = ballsPositioned;
        escenario.progreso.balls = stock;
        return Open<PuzzleLightsOut>(data);
    }
    // A slot counts as free when an object with its name exists under the puzzle camera; a slot
    // already filled at the opening has none. The names come out in the order ball1 to ball3, so
    // results can be compared with a plain list.
    std::vector<std::string> FreeSlots() const {
        std::vector<std::string> out;
        for (const char* name : {"ball1", "ball2", "ball3"})
            if (UnderCamera(name)) out.push_back(name);
        return out;
    }
};

// One row of the opening table: the record and stock going in, and what must follow. `voice` is
// the number expected right after Init; `tutorial` and `startsAfterReveal` are checked only once
// the reveal is over.
struct OpeningCase {
    const char* name;
    int ballsPositioned;
    int stock;
    int voice;
    bool tutorial;
    bool startsAfterReveal;
    std::vector<std::string> freeSlots;
};

class PuzzleOpeningTest : public PuzzleBaseTest, public testing::WithParamInterface<OpeningCase> {};

// Checks two moments. Sound, slots, camera and door flash are settled by Init itself; the start,
// the tutorial, dragging and the cursor wait for the end of the reveal. In the table, two placed
// and one in stock still gives voice 7 although that makes three balls, while three in stock gives
// 8. One ball in stock is enough for the tutorial.
TEST_P(PuzzleOpeningTest, VoiceTutorialSlotsAndStartFollowTheRecordAndStock) {
    const OpeningCase& c = GetParam();
    PuzzleLightsOut& puzzle = OpenLights(c.ballsPositioned, c.stock);
    // Fatal on purpose: the next two lines index the list and would read past its end.
    ASSERT_GE(sonido.calls.size(), 2u);
    EXPECT_EQ(sonido.calls[0], "OnPuzzle(0)");
    EXPECT_EQ(sonido.calls[1], "Voice(" + std::to_string(c.voice) + ")");
    EXPECT_EQ(FreeSlots(), c.freeSlots);
    EXPECT_TRUE(camera->enabled());
    EXPECT_NE(puzzle.Flashpuerta(), nullptr);

    // 1.9 s is 114 frames, just short of the 2 s reveal; the 12 frames that follow bring the total
    // to 2.1 s, just past it.
    Seconds(1.9f);  // nothing happens before the reveal is over
    EXPECT_FALSE(puzzle.started);
    EXPECT_TRUE(interfaz.tutos.empty());
    EXPECT_TRUE(interfaz.dragEnabled.empty());
    EXPECT_EQ(escenario.cursorOn, 0);

    Seconds(0.2f);
    EXPECT_EQ(puzzle.started, c.startsAfterReveal);
    EXPECT_EQ(interfaz.tutos, c.tutorial ? std::vector<int>{TutorialPersonaja::TUTO_RATON} : std::vector<int>{});
    // Comparing with a one-element list also proves that dragging was switched on exactly once,
    // whatever the number of balls placed.
    EXPECT_EQ(interfaz.dragEnabled, std::vector<bool>{true});
    EXPECT_EQ(escenario.cursorOn, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Records, PuzzleOpeningTest,
    testing::Values(OpeningCase{"AllPlaced", 3, 0, 8, true, true, {}},
                    OpeningCase{"NothingPlacedEmptyStock", 0, 0, 7, false, false, {"ball1", "ball2", "ball3"}},
                    OpeningCase{"NothingPlacedFullStock", 0, 3, 8, true, false, {"ball1", "ball2", "ball3"}},
                    OpeningCase{"OnePlacedOneInStock", 1, 1, 7, true, false, {"ball1", "ball2"}},
                    OpeningCase{"TwoPlacedOneInStock", 2, 1, 7, true, false, {"ball1"}},
                    OpeningCase{"NegativeCountLeavesAllFree", -1, 0, 7, false, false, {"ball1", "ball2", "ball3"}}),
    [](const testing::TestParamInfo<OpeningCase>& param) { return std::string(param.param.name); });

TEST_F(PuzzleBaseTest, RevealFadesEverySpriteInAfterOneSecondAndPlacesTheDoorFlash) {
    // With three balls placed no free slot object is built, so the sprite count below covers the
    // board and the door flash alone.
    PuzzleLightsOut& puzzle = OpenLights(3, 0);
    std::vector<engine::SpriteRenderer*> sprites;
    camaraPuzzle->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(sprites, true);
    ASSERT_EQ(sprites.size(), 27u);  // 25 balls, the grid, the door flash
    for (auto* r : sprites) EXPECT_FLOAT_EQ(r->color().a, 0.0f);
    // This kind is revealed by the alpha of its sprites, so the far plane is open from the start.
    // The kind in PuzzleFrameworkTest does it the other way round.
    EXPECT_FLOAT_EQ(camera->farClipPlane(), PuzzleBase::FAR_ABIERTO);

    engine::GameObject* flash = puzzle.Flashpuerta();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->parent(), &camaraPuzzle->gameObject());
    EXPECT_TRUE(flash->activeSelf());  // the template is off, its copy on
    EXPECT_EQ(flash->layer(), engine::RenderLayers::kPuzzles);
    EXPECT_EQ(flash->transform().localPosition(), glm::vec3(0, 0, 10));
    EXPECT_EQ(flash->transform().localScale(), glm::vec3(0.65f));

    Seconds(1.0f);
    // The fade starts after one second. The small margin leaves room for a first step of the fade
    // falling in this frame.
    for (auto* r : sprites) EXPECT_LT(r->color().a, 0.05f);
    Seconds(0.5f);
    for (auto* r : sprites) {  // half way, on the platform's default ease
        EXPECT_GT(r->color().a, 0.3f);
        EXPECT_LT(r->color().a, 0.9f);
    }
    // The total is now 2.1 s, past the one second of delay and the one second of fade.
    Seconds(0.6f);
    for (auto* r : sprites) EXPECT_FLOAT_EQ(r->color().a, 1.0f);
}

// Walks through the conditions for placing a ball: the reveal is over, a drag is on, the pointer
// is over the slot and the slot is still free. The stock starts at 4, one more than the slots
// need, so the ball left over at the end shows that one is taken per slot.
TEST_F(PuzzleBaseTest, DraggedBallsFillFreeSlotsFromTheStockAndTheLastStartsTheGame) {
    // Replaces the default logger until the end of the test, so it has to exist before the lines
    // it counts are written.
    puzzle_test::LogCapture log;
    PuzzleLightsOut& puzzle = OpenLights(0, 4);
    engine::GameObject* ball1 = UnderCamera("ball1");
    ASSERT_NE(ball1, nullptr);

    DragOver(*ball1);  // during the reveal: no slot takes it
    EXPECT_FALSE(puzzle.Colocado(1));
    PastReveal();

    PointAt(*ball1);
    Frames(1);  // hovering without a drag places nothing
    EXPECT_FALSE(puzzle.Colocado(1));

    DragOver(*ball1);
    EXPECT_TRUE(puzzle.Colocado(1));
    EXPECT_EQ(data.ballsPositioned, 1);
    EXPECT_EQ(escenario.progreso.balls, 3);
    EXPECT_EQ(interfaz.colocadas, 1);
    EXPECT_EQ(sonido.Count("OnPuzzle(4)"), 1);
    EXPECT_EQ(log.Count("Hit -> ball1"), 1);

    // The slot's object is still there after it was filled, so only the puzzle's own record of
    // filled slots can refuse this drag.
    DragOver(*ball1);  // a filled slot takes no second ball
    EXPECT_EQ(data.ballsPositioned, 1);
    EXPECT_EQ(interfaz.colocadas, 1);

    // Slots are filled here in the order 1, 3, 2. The game starts on the third ball, not when a
    // particular slot is filled.
    DragOver(*UnderCamera("ball3"));
    EXPECT_FALSE(puzzle.started);
    DragOver(*UnderCamera("ball2"));
    EXPECT_TRUE(puzzle.started);
    EXPECT_TRUE(puzzle.TodosColocados());
    EXPECT_EQ(data.ballsPositioned, 3);
    EXPECT_EQ(escenario.progreso.balls, 1);
    EXPECT_EQ(sonido.Count("OnPuzzle(4)"), 3);
}

// The stock is no condition for placing: the slot takes the ball because a drag is reported. The
// count of placed balls rises from 0 to 1, while the stock stays at 0 instead of going to -1.
TEST_F(PuzzleBaseTest, AnEmptyStockIsNeverCountedBelowZero) {
    OpenLights(0, 0);
    PastReveal();
    DragOver(*UnderCamera("ball1"));
    EXPECT_EQ(data.ballsPositioned, 1);
    EXPECT_EQ(escenario.progreso.balls, 0);
}

// Follows an unsolved visit to its end and then opens the same record again. Leaving is reported
// to the stage only when the closing fade is over, and only once.
TEST_F(PuzzleBaseTest, LeavingUnsolvedKeepsThePlacedBallForTheNextVisit) {
    PuzzleLightsOut* puzzle = &OpenLights(0, 3);
    PastReveal();
    DragOver(*UnderCamera("ball1"));

    HoldBack(1);
    // The flag is raised at once, while the stage hears of the exit later; between the two the
    // puzzle must ignore further commands.
    EXPECT_TRUE(puzzle->exiting);
    EXPECT_FALSE(puzzle->started);
    EXPECT_EQ(sonido.Count("OnPuzzle(1)"), 1);
    EXPECT_EQ(escenario.cursorOff, 1);
    // This adds 11 frames to the 2 of the first hold, about 0.22 s in all, so the closing fade is
    // still running.
    HoldBack(10);  // back held again during the fade: nothing more
    EXPECT_TRUE(escenario.exits.empty());
    Seconds(0.5f);

    // True stands for leaving by the back command; a solved visit ends with false.
    EXPECT_EQ(escenario.exits, std::vector<bool>{true});
    EXPECT_EQ(interfaz.hideBolas, 1);
    EXPECT_FALSE(camera->enabled());
    // Unsolved, so the door is not touched, no flashback is asked for and the solving sound stays
    // silent.
    EXPECT_TRUE(escenario.setObjects.empty());
    EXPECT_TRUE(interfaz.flashbacks.empty());
    EXPECT_EQ(sonido.Count("OnPuzzle(2)"), 0);
    Frames(1);  // the stage's destruction of the puzzle object takes effect
    EXPECT_EQ(camaraPuzzle->gameObject().childCount(), 0u);
    EXPECT_EQ(interfaz.tutoHides, std::vector<bool>{true});
    EXPECT_FALSE(data.solved);
    EXPECT_EQ(data.ballsPositioned, 1);
    // The ball moved from the stock (3 to 2) to the record (0 to 1) when it was placed, and
    // leaving gives nothing back.
    EXPECT_EQ(escenario.progreso.balls, 2);

    // Three more seconds, to catch a delayed step of the old visit that would report the exit
    // again.
    Seconds(3.0f);
    EXPECT_EQ(escenario.exits.size(), 1u);

    // The first puzzle was destroyed with its object, so the pointer has to be renewed before it
    // is used again.
    puzzle = &Open<PuzzleLightsOut>(data);
    // The record keeps only how many balls are placed, not where. The player filled slot 1, yet on
    // reopening the one ball sits in slot 3, because slots are filled from the last one down.
    EXPECT_TRUE(puzzle->Colocado(3));
    EXPECT_FALSE(puzzle->Colocado(1));
    EXPECT_EQ(FreeSlots(), (std::vector<std::string>{"ball1", "ball2"}));
}

// The exit of a solved visit is a timed chain: fade, door, flashback, and then the end, which
// waits for the flashback's callback. The checks come in pairs, one shortly before a step is due
// and one shortly after.
TEST_F(PuzzleBaseTest, SolvingTurnsTheDoorOnAfterTheFadeThenShowsTheFlashbackAndStays) {
    PuzzleLightsOut& puzzle = OpenLights(3, 0);
    PastReveal();
    ASSERT_TRUE(puzzle.started);
    // Drops the sounds of the opening, so the list below holds those of the solving move alone and
    // their order can be compared.
    sonido.calls.clear();
    puzzle.bolasStatus.fill(0);
    // The balls form rows of five, so the neighbours of 0 are 1 beside it and 5 below it. Only
    // these three are set to 1; the tap flips them back to 0, which leaves the whole board at 0
    // and solved.
    puzzle.bolasStatus[0] = puzzle.bolasStatus[1] = puzzle.bolasStatus[5] = 1;
    TapOn(*puzzle.bolas[0]);  // the solving move

    EXPECT_TRUE(data.solved);
    EXPECT_FALSE(puzzle.started);
    EXPECT_TRUE(puzzle.exiting);
    EXPECT_EQ(sonido.calls, (std::vector<std::string>{"Tiles", "OnPuzzle(1)", "OnPuzzle(2)", "Voice(9)"}));

    HoldBack(1);  // back during the exit changes nothing
    // With two frames of the tap and two of the back key this is about 2.47 s after the move, just
    // before the closing fade ends. That fade comes about two seconds later than when the player
    // leaves unsolved.
    Seconds(2.4f);
    EXPECT_EQ(interfaz.hideBolas, 0);
    ASSERT_NE(puzzle.Flashpuerta(), nullptr);
    Seconds(0.2f);
    EXPECT_EQ(interfaz.hideBolas, 1);
    EXPECT_EQ(puzzle.Flashpuerta(), nullptr);
    // At the end of the fade the flash and the panel's balls go, but the camera stays on; when the
    // player leaves unsolved it is switched off at this point.
    EXPECT_TRUE(camera->enabled());

    Seconds(0.85f);
    EXPECT_TRUE(escenario.setObjects.empty());
    Seconds(0.2f);  // 3.5 s after the move
    EXPECT_EQ(escenario.setObjects, (std::vector<std::pair<std::string, bool>>{{"puerta_puzzle_luces", true}}));
    Seconds(1.7f);
    EXPECT_TRUE(interfaz.flashbacks.empty());
    // The flashback comes about two seconds after the door was turned on.
    Seconds(0.2f);
    EXPECT_EQ(interfaz.flashbacks, std::vector<int>{3});
    EXPECT_TRUE(escenario.exits.empty());

    // The fake interface keeps the callback instead of running it, which shows that the visit
    // stays open until the flashback reports its end.
    ASSERT_TRUE(interfaz.flashbackDone);
    interfaz.flashbackDone();
    EXPECT_EQ(escenario.exits, std::vector<bool>{false});
    EXPECT_FALSE(camera->enabled());
    // Destroying the object takes effect in the next frame, so the child count is read only after
    // it.
    Frames(1);
    EXPECT_EQ(camaraPuzzle->gameObject().childCount(), 0u);
}

TEST_F(PuzzleBaseTest, WithoutAnInterfaceTheFlashbackIsSkippedAndTheVisitStillEnds) {
    // One without a panel from the start, and one that goes during the visit (its object destroyed
    // first at the teardown): either way the solved visit ends without a flashback.
    for (const bool vaDuranteLaVisita : {false, true}) {
        SCOPED_TRACE(vaDuranteLaVisita ? "gone during the visit" : "no panel");
        // Both rounds share one fixture, so the exits of the first round and its solved record
        // have to be cleared before the second.
        escenario.exits.clear();
        data = Record(PuzzleData::TYPE::LIGHTS_OUT, 0);
        std::unique_ptr<InterfazPuzzle> otra;
        if (vaDuranteLaVisita)
            otra = std::make_unique<puzzle_test::FakeInterfaz>();
        else
            otra = std::make_unique<InterfazPuzzle>();
        // Set before opening, because Servicios() copies this pointer into the services handed to
        // the puzzle.
        panel = otra.get();
        PuzzleLightsOut& puzzle = OpenLights(3, 0);
        PastReveal();
        // The interface dies while the visit is open. The puzzle must notice that and not call it
        // when the flashback is due.
        if (vaDuranteLaVisita) otra.reset();
        puzzle.bolasStatus.fill(0);
        // The centre ball 12 with its four neighbours: 7 above, 17 below, 11 and 13 at the sides.
        // Pressing 12 flips these five back to 0 and solves the board.
        puzzle.bolasStatus[12] = puzzle.bolasStatus[7] = puzzle.bolasStatus[11] = puzzle.bolasStatus[13] =
            puzzle.bolasStatus[17] = 1;
        puzzle.Pulsa(12);
        // Long enough for the whole chain of fade, door and flashback, which takes about 5.5 s.
        Seconds(5.6f);
        EXPECT_EQ(escenario.exits, std::vector<bool>{false});
        EXPECT_TRUE(interfaz.flashbacks.empty()) << "the fixture's interface was not handed";
        // Lets the puzzle's object be destroyed while `otra` is still alive in the round that kept
        // it.
        Frames(1);
    }
}

// Holds the back key and taps a ball during the pause, then repeats only the back key after it.
// The second half shows that the pause was what blocked the command, and that nothing was left
// stuck.
TEST_F(PuzzleBaseTest, APausedStageIgnoresTheBackCommandAndTaps) {
    PuzzleLightsOut& puzzle = OpenLights(3, 0);
    PastReveal();
    escenario.paused = true;
    HoldBack(5);
    TapOn(*puzzle.bolas[12]);
    EXPECT_FALSE(puzzle.exiting);
    // The tap would have flipped ball 12 and its neighbours, so an unchanged board proves it was
    // ignored rather than played late.
    EXPECT_EQ(puzzle.bolasStatus, PuzzleLightsOut::EstadoInicial());
    escenario.paused = false;
    HoldBack(1);
    EXPECT_TRUE(puzzle.exiting);
}

TEST_F(PuzzleBaseTest, TheBackCommandDuringTheRevealLeavesAndNoGameStarts) {
    PuzzleLightsOut& puzzle = OpenLights(3, 0);
    Seconds(0.5f);
    HoldBack(1);
    EXPECT_FALSE(puzzle.started);
    // Brings the time since the opening to about 2.5 s, past the moment the reveal would have
    // ended. Dragging, tutorial and cursor belong to that moment and must stay untouched, although
    // three placed balls would otherwise have started the game.
    Seconds(2.0f);  // the visit is gone; the reveal's end did not run
    EXPECT_TRUE(interfaz.dragEnabled.empty());
    EXPECT_TRUE(interfaz.tutos.empty());
    EXPECT_EQ(escenario.cursorOn, 0);
    EXPECT_EQ(escenario.exits, std::vector<bool>{true});
}

TEST_F(PuzzleBaseTest, DestructionReleasesThePicturesTheKindLoaded) {
    OpenLights(3, 0);
    // The lights-out kind loads five pictures; they stay cached as long as the visit lasts.
    EXPECT_GE(resources->cachedCount(), 5u);
    HoldBack(1);
    // Covers the half second of closing fade and the frame in which the object is destroyed; only
    // then are the pictures released.
    Seconds(0.6f);
    EXPECT_EQ(resources->cachedCount(), 0u);
}

TEST_F(PuzzleBaseTest, WithoutTemplateOrPrefabThePuzzleOpensWithoutADoorFlash) {
    // The fixture's asset folder holds pictures only, so with the template gone there is no prefab
    // to fall back on either.
    camaraPuzzle->templateFlashPuertaDos = nullptr;
    puzzle_test::LogCapture log;
    PuzzleLightsOut& puzzle = OpenLights(3, 0);
    EXPECT_EQ(puzzle.Flashpuerta(), nullptr);
    EXPECT_EQ(log.Count("door flash"), 1);
    PastReveal();
    // The flash is decoration: its absence is logged once and the game starts as usual.
    EXPECT_TRUE(puzzle.started);
}

struct FactoryCase {
    PuzzleData::TYPE type;
    // Opens with this fixture's resources (it has no sphere for the rotate-ball puzzle).
    bool opens;
};

class PuzzleFactoryTest : public PuzzleFixture, public testing::WithParamInterface<FactoryCase> {};

// Only adds the behaviour and never calls Init, so even the kind that cannot open with these
// resources is expected to be created.
TEST_P(PuzzleFactoryTest, EveryKindHasItsBehaviour) {
    puzzle_test::LogCapture log;
    engine::GameObject& go = engine.scene().CreateGameObject("puzzle");
    engine::Behaviour* behaviour = AddPuzzleBehaviour(go, GetParam().type, Servicios());
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(go.components().size(), 1u);
    EXPECT_EQ(log.Count("not built yet"), 0);
    switch (GetParam().type) {
        case PuzzleData::TYPE::LIGHTS_OUT:
            EXPECT_NE(dynamic_cast<PuzzleLightsOut*>(behaviour), nullptr);
            break;
        case PuzzleData::TYPE::STOP_AT_TIME:
            EXPECT_NE(dynamic_cast<PuzzleStopAtTime*>(behaviour), nullptr);
            break;
        case PuzzleData::TYPE::ROTATE_BALL:
            EXPECT_NE(dynamic_cast<PuzzleRotateBall*>(behaviour), nullptr);
            break;
        // For the remaining kinds the check above, that a behaviour was made at all, is the whole
        // test.
        default:
            break;
    }
}

// Goes through the hook that also runs Init, so a kind can fail here although the factory knows
// it. On failure the hook returns false, gives the reason in `why` and takes the component off the
// object again.
TEST_P(PuzzleFactoryTest, TheStagesStartHookBuildsAndInitsOrSaysWhyNot) {
    puzzle_test::LogCapture log;
    PuzzleData data = Record(GetParam().type, 0);
    engine::GameObject& go = engine.scene().CreateGameObject(data.id);
    std::string why;
    EXPECT_EQ(IniciaPuzzle(go, data, why, Servicios()), GetParam().opens);
    auto* puzzle = go.GetComponent<PuzzleBase>();
    EXPECT_EQ(puzzle != nullptr, GetParam().opens);
    if (puzzle) {
        // The puzzle points at the caller's record instead of copying it, which is how progress
        // gets back to the owner.
        EXPECT_EQ(puzzle->Data(), &data);
        EXPECT_TRUE(why.empty()) << why;
    } else {
        EXPECT_NE(why.find("Puzzles/RotateBall/SpherePuzz is missing"), std::string::npos) << why;
        EXPECT_TRUE(go.components().empty()) << "nothing half-built is left on the object";
    }
    // A puzzle that does not open makes no sound.
    EXPECT_EQ(sonido.Count("OnPuzzle(0)"), GetParam().opens ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Types, PuzzleFactoryTest,
                         testing::Values(FactoryCase{PuzzleData::TYPE::ROTATION, true},
                                         FactoryCase{PuzzleData::TYPE::UNRAVEL, true},
                                         FactoryCase{PuzzleData::TYPE::CONNECT_LINES, true},
                                         FactoryCase{PuzzleData::TYPE::LIGHTS_OUT, true},
                                         FactoryCase{PuzzleData::TYPE::STOP_AT_TIME, true},
                                         FactoryCase{PuzzleData::TYPE::ROTATE_BALL, false}));

class PuzzleWiringTest : public PuzzleFixture {};

// Removes one service per round and expects the hook to refuse before anything is built. The
// reason carries the name of that service, so faulty wiring can be found from the text alone.
TEST_F(PuzzleWiringTest, APuzzleMissingAServiceIsNotOpenedAndTheReasonNamesIt) {
    struct Case {
        const char* falta;
        void (*quita)(ServiciosPuzzle&);
    };
    const Case cases[] = {
        {"escenario", [](ServiciosPuzzle& s) { s.escenario = nullptr; }},
        {"interfaz", [](ServiciosPuzzle& s) { s.interfaz = nullptr; }},
        {"sonido", [](ServiciosPuzzle& s) { s.sonido = nullptr; }},
        {"camara", [](ServiciosPuzzle& s) { s.camara = nullptr; }},
        {"input", [](ServiciosPuzzle& s) { s.input = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.falta);
        // A fresh, complete set each round; otherwise the services removed earlier would add up
        // and Faltas() would name several.
        ServiciosPuzzle servicios = Servicios();
        EXPECT_TRUE(servicios.Faltas().empty()) << servicios.Faltas();
        c.quita(servicios);
        EXPECT_EQ(servicios.Faltas(), c.falta);
        PuzzleData data = Record(PuzzleData::TYPE::LIGHTS_OUT, 3);
        engine::GameObject& go = engine.scene().CreateGameObject(data.id);
        std::string why;
        EXPECT_FALSE(IniciaPuzzle(go, data, why, servicios));
        EXPECT_EQ(why, std::string("its services are not wired (") + c.falta + ")");
        EXPECT_TRUE(go.components().empty()) << "nothing half-built is left on the object";
    }
    EXPECT_TRUE(sonido.calls.empty()) << "no puzzle opened";
    EXPECT_FALSE(camera->enabled());
}

// Adds the component directly and so bypasses the hook's refusal. The puzzle still opens, logs the
// missing services in one line, separated by commas, and does without them.
TEST_F(PuzzleWiringTest, OneBuiltByHandWithoutItsServicesSaysSoAndGoesWithoutThem) {
    puzzle_test::LogCapture log;
    PuzzleData data = Record(PuzzleData::TYPE::LIGHTS_OUT, 3);
    engine::GameObject& go = engine.scene().CreateGameObject(data.id);
    ServiciosPuzzle servicios = Servicios();
    servicios.sonido = nullptr;
    servicios.camara = nullptr;
    auto& puzzle = go.AddComponent<PuzzleLightsOut>(servicios);
    puzzle.Init(data);
    EXPECT_EQ(log.Count("Wiring: puzzle puzzle_luces is opened without its sonido, camara"), 1);
    EXPECT_TRUE(sonido.calls.empty());
    // Guards against the puzzle finding a camera in the scene by itself: one exists here, but it
    // was not among the services.
    EXPECT_FALSE(camera->enabled()) << "the fixture's puzzle camera was not handed";
    EXPECT_EQ(camaraPuzzle->gameObject().childCount(), 0u) << "the board is under the puzzle's own object";
}

}  // namespace

namespace {

// A two-slot kind revealed by the far plane, as the kinds still to come are: two free slots on plain
// objects, and a model that goes at the exit.
class PuzzlePrueba : public PuzzleBase {
public:
    // The settings differ from lights-out where the base class branches: two slots, the first
    // door-flash template and a reveal by the far plane.
    static Ajustes Prueba() {
        Ajustes a;
        a.slots = 2;
        a.segundaPlantilla = false;
        a.revelado = Revelado::FAR_PLANE;
        a.flashback = 1;
        return a;
    }
    PuzzlePrueba(engine::GameObject& owner, ServiciosPuzzle servicios) : PuzzleBase(owner, Prueba(), servicios) {}
    engine::Ref<engine::GameObject> modelo;
    std::vector<int> mostrados;
    // Set at the exit; the test's own, since the puzzle is gone by the time it looks.
    bool* flashAlSalir = nullptr;

protected:
    void ConstruirTablero(engine::GameObject& parent) override {
        modelo = &parent.CreateChild("modelo");
        // Only free slots get an object. Which ones are filled is already known from the record
        // when the board is built.
        for (int k = 1; k <= 2; ++k)
            if (!Colocado(k)) {
                engine::GameObject& slot = CrearSprite("ball" + std::to_string(k), parent, nullptr, 0,
                                                       {k * 1.0f, 0.0f, 10.0f}, glm::vec3(1.0f));
                // The slot has no picture, so it gets its shape explicitly; the pointer needs one
                // to find it.
                DarForma(slot);
            }
    }
    // Records only balls placed during the visit: the test opens with slot 2 filled, yet the list
    // ends up holding just slot 1.
    void MostrarColocado(int slot, engine::GameObject&) override { mostrados.push_back(slot); }
    void AlSalir() override {
        // Looks at the door flash at the very moment of the hook, to pin the order: the kind's own
        // objects go first, the flash afterwards.
        if (flashAlSalir) *flashAlSalir = Flashpuerta() != nullptr;
        if (modelo) scene().Destroy(modelo.get());
    }
};

class PuzzleFrameworkTest : public PuzzleFixture {
protected:
    PuzzlePrueba& OpenPrueba(PuzzleData& data) {
        // The test kind is unknown to the factory, so the steps of the fixture's Open are repeated
        // by hand. `currentPuzzle` is needed for the fake stage to destroy the object on exit.
        engine::GameObject& go = engine.scene().CreateGameObject(data.id);
        auto& puzzle = go.AddComponent<PuzzlePrueba>(Servicios());
        escenario.currentPuzzle = &go;
        puzzle.Init(data);
        return puzzle;
    }
};

TEST_F(PuzzleFrameworkTest, SlotsFillFromTheLastDownAndTheFarPlaneRevealsAndHidesTheBoard) {
    engine::GameObject& plantilla1 = engine.scene().CreateGameObject("FlashPuerta");
    plantilla1.AddComponent<engine::SpriteRenderer>();
    // Has to be set before opening, since the flash is made from it while the puzzle is being set
    // up.
    camaraPuzzle->templateFlashPuerta = &plantilla1;
    PuzzleData data = Record(PuzzleData::TYPE::ROTATION, 1, 2);
    escenario.progreso.balls = 1;
    PuzzlePrueba& puzzle = OpenPrueba(data);
    // Lives in the test, not in the puzzle, so it can still be read after the exit.
    bool flashAlSalir = false;
    puzzle.flashAlSalir = &flashAlSalir;
    // One of two balls is placed, so slot 2 is filled and slot 1 stays free.
    EXPECT_TRUE(puzzle.Colocado(2));
    EXPECT_FALSE(puzzle.Colocado(1));
    EXPECT_EQ(UnderCamera("ball2"), nullptr);
    ASSERT_NE(puzzle.Flashpuerta(), nullptr);
    EXPECT_EQ(puzzle.Flashpuerta()->name(), "FlashPuerta");  // the first template, where it was made

    EXPECT_FLOAT_EQ(camera->farClipPlane(), PuzzleBase::FAR_CERRADO);
    Seconds(1.5f);
    const float halfWay = camera->farClipPlane();
    EXPECT_GT(halfWay, 1.0f);
    // After 1.5 s half of the opening second has passed. In-quad gives 1 + 49 * 0.25 = 13.25,
    // while a linear opening would stand at the bound itself, 25.5.
    EXPECT_LT(halfWay, 1.0f + 49.0f * 0.5f);  // in-quad: slow first
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), PuzzleBase::FAR_ABIERTO);

    DragOver(*UnderCamera("ball1"));
    EXPECT_EQ(puzzle.mostrados, std::vector<int>{1});
    EXPECT_TRUE(puzzle.started);
    EXPECT_EQ(data.ballsPositioned, 2);
    EXPECT_EQ(escenario.progreso.balls, 0);

    HoldBack(1);
    // 17 frames since the key went down, about 0.28 s of a half-second closing, so the plane is
    // still on its way.
    Seconds(0.25f);
    EXPECT_GT(camera->farClipPlane(), PuzzleBase::FAR_CERRADO);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), PuzzleBase::FAR_CERRADO);
    EXPECT_EQ(escenario.exits, std::vector<bool>{true});
    EXPECT_TRUE(flashAlSalir);  // the model goes before the door flash
    Frames(1);
    EXPECT_EQ(camaraPuzzle->gameObject().childCount(), 0u);
}

}  // namespace
