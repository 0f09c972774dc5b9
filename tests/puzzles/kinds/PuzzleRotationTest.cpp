// Rotation and unravel: the angle test within 5 degrees of either solution, the two halves and their
// door marks, the slots of the model's first two balls, the drag and the glide after it, and the
// one difference of the unravel puzzle (its door flash stays where its template puts it).
#include <gtest/gtest.h>

#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "KindsFixture.h"
#include "engine/core/Transform.h"
#include "puzzles/PuzzleRotation.h"
#include "puzzles/PuzzleUnravel.h"

using puzzle_test::KindsFixture;

namespace {

// The axis is normalized here, so callers can write {1, 1, 0} and still get a turn of exactly the
// given angle.
glm::quat Eje(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}
// glm takes w first, so this is the identity: the model unturned, which is the first half's
// solution.
const glm::quat kHome(1.0f, 0.0f, 0.0f, 0.0f);

// A small model in the asset build's form: two sticks, three balls and a child that is neither.
nlohmann::json Modelo(const std::string& id) {
    // Makes one child of the model. The mesh name decides whether it becomes a stick or a ball,
    // and only balls get a collider, since only they are targets for the pointer. The mesh is
    // wrapped in std::string because == on two char pointers would compare addresses.
    auto hijo = [](const std::string& name, const char* mesh, float x, float y) {
        nlohmann::json j = {{"name", name}, {"mesh", mesh}, {"localPosition", {{"x", x}, {"y", y}, {"z", 0.0}}}};
        if (std::string(mesh) == "sphere") {
            j["material"] = "materialBolaBien";
            j["collider"] = {{"type", "sphere"}, {"radius", 0.5}};
            j["localScale"] = {{"x", 0.4}, {"y", 0.4}, {"z", 0.4}};
        } else {
            j["material"] = "materialPaloMal";
        }
        return j;
    };
    // Sticks and balls alternate under "grupo", so a test can see that each kind is gathered into
    // its own list in file order. The Euler angles are more than 5 degrees from both solutions,
    // and "Luz", with no mesh, must end up in neither list.
    return {{"name", id},
            {"layer", "PUZZLES"},
            {"localPosition", {{"x", 0.0}, {"y", 0.0}, {"z", 6.0}}},
            {"localEulerAngles", {{"x", 38.0}, {"y", 52.0}, {"z", 17.0}}},
            {"children",
             {{{"name", "grupo"},
               {"children",
                {hijo("Cylinder.000", "cylinder", -0.5, 0.4),
                 hijo("Sphere.000", "sphere", -1.0, 0.8),
                 hijo("Cylinder.001", "cylinder", 0.5, -0.4),
                 hijo("Sphere.001", "sphere", 1.0, -0.8),
                 hijo("Sphere.002", "sphere", 0.0, 0.0),
                 {{"name", "Luz"}}}}}}}};
}

class RotationTest : public KindsFixture {
protected:
    // The model files are written in the constructor, before any test body can open a puzzle. A
    // model exists for these two ids only, which the test of the missing model relies on.
    RotationTest() {
        for (const char* id : {"puzzle_pulpo", "puzzle_desenredo"}) {
            std::filesystem::create_directories(assets / "Puzzles/Rotation");
            // The stream is a temporary and closes at the end of the statement, so the file is
            // complete before anything reads it.
            std::ofstream(assets / "Puzzles/Rotation" / (std::string(id) + ".json")) << Modelo(id).dump();
        }
    }

    // Both balls are placed, so the puzzle starts by itself after the reveal. Tests about slots
    // lower ballsPositioned before they open it.
    PuzzleData data = Registro(PuzzleData::TYPE::ROTATION, "puzzle_pulpo", 2);

    // Open with both balls placed and wait for the reveal: the model turns from then on.
    PuzzleRotation& Jugando() {
        PuzzleRotation& puzzle = Abrir<PuzzleRotation>(data);
        PastReveal();
        EXPECT_TRUE(puzzle.started);
        return puzzle;
    }
    // Holds the model at q (relative to the unrotated puzzle camera) for one frame.
    void Sostener(PuzzleRotation& puzzle, const glm::quat& q) {
        puzzle.puzzOg->transform().setRotation(q);
        // One frame is enough for the puzzle to check the new orientation.
        Frames(1);
    }
    std::vector<std::string> MaterialesPalos(const PuzzleRotation& puzzle) const {
        std::vector<std::string> out;
        for (const engine::GameObject* palo : puzzle.palos) out.push_back(MaterialName(*palo));
        return out;
    }
};

TEST(RotationAngles, SolutionsAndTheAngleBetweenOrientations) {
    EXPECT_NEAR(PuzzleRotation::Angulo(kHome, Eje(30.0f, {1, 0, 0})), 30.0f, 1e-3f);
    // q and -q are the same rotation, so the angle between them has to be 0 and not a full turn.
    EXPECT_NEAR(PuzzleRotation::Angulo(Eje(30.0f, {0, 1, 0}), -Eje(30.0f, {0, 1, 0})), 0.0f, 1e-6f);  // either sign
    EXPECT_NEAR(PuzzleRotation::Angulo(PuzzleRotation::MediaVuelta(), Eje(180.0f, {0, 0, 1})), 0.0f, 1e-3f);
    // The start of every visit: 215 about x, then 200 about y.
    const glm::quat inicio = PuzzleRotation::Orientacion(PuzzleRotation::X_DEG_INICIAL, PuzzleRotation::Y_DEG_INICIAL);
    // The names are crossed: the x value is the turn about the y axis and the y value the turn
    // about the x axis, as a drag along x swings the model about the upright axis. In a quaternion
    // product the right factor acts first, so 215 about x comes before 200 about y.
    EXPECT_NEAR(PuzzleRotation::Angulo(inicio, Eje(200.0f, {0, 1, 0}) * Eje(215.0f, {1, 0, 0})), 0.0f, 1e-3f);
}

// One orientation to hold, the halves already solved before it, and the half it is expected to
// solve.
struct CheckCase {
    const char* name;
    glm::quat orientation;
    bool solved1Before, solved2Before;
    // 0 nothing, 1 or 2 the half solved.
    int half;
};

class RotationCheckTest : public RotationTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(RotationCheckTest, SolvesTheHalfWithinFiveDegreesOfItsOrientationOnce) {
    const CheckCase& c = GetParam();
    // The flags go into the record before the puzzle opens, as if the half had been found on an
    // earlier visit.
    data.solved1 = c.solved1Before;
    data.solved2 = c.solved2Before;
    PuzzleRotation& puzzle = Jugando();
    Sostener(puzzle, c.orientation);
    // A half that was solved before stays solved whatever the model is held at; only the half
    // named by the case may be added.
    EXPECT_EQ(data.solved1, c.solved1Before || c.half == 1);
    EXPECT_EQ(data.solved2, c.solved2Before || c.half == 2);
    // Even the cases with one half done on record stay unsolved here, since each of them holds the
    // model at that same half again or at neither.
    EXPECT_FALSE(data.solved);
    // Where no half is won nothing may be noticed from outside: no message, no sound, no change of
    // the sticks and no pause.
    if (c.half == 0) {
        EXPECT_TRUE(difusor.broadcasts.empty());
        EXPECT_TRUE(puzzle.started);
        EXPECT_EQ(MaterialesPalos(puzzle), std::vector<std::string>(2, "materialPaloMal"));
        EXPECT_EQ(sonido.Count("OnPuzzle(3)"), 0);
        return;
    }
    const std::string message = c.half == 1 ? "Puzzle1On" : "Puzzle2On";
    // The message names the half and its argument names the puzzle, so the stage's objects can
    // tell which door mark is meant.
    ASSERT_EQ(difusor.broadcasts.size(), 1u);
    EXPECT_EQ(difusor.broadcasts[0], std::make_pair(message, std::string("puzzle_pulpo")));
    EXPECT_EQ(sonido.Count("OnPuzzle(3)"), 1);
    // The puzzle stops for the pause after a half, and the sticks wear the good material during
    // that time.
    EXPECT_FALSE(puzzle.started);
    EXPECT_EQ(MaterialesPalos(puzzle), std::vector<std::string>(2, "materialBolaBien"));
    Seconds(0.5f);  // the pause: the same orientation counts no second time
    EXPECT_EQ(difusor.broadcasts.size(), 1u);
    // Together with the 0.5 s above this makes 1.1 s, just past the one-second pause.
    Seconds(0.6f);
    EXPECT_TRUE(puzzle.started);
    Sostener(puzzle, c.orientation);  // held there after the pause: the sticks go back
    EXPECT_EQ(difusor.broadcasts.size(), 1u);
    EXPECT_EQ(MaterialesPalos(puzzle), std::vector<std::string>(2, "materialPaloMal"));
}

// The second half's solution, half a turn about the line of sight, as MediaVuelta gives it.
const glm::quat kHalf = Eje(180.0f, {0, 0, 1});

// Pairs such as 4.9 and 5.2 close in on the 5 degree limit from both sides. Multiplying kHalf by a
// small turn gives an orientation exactly that far from it. Half a turn about x is 180 degrees
// from both solutions and wins nothing. The last argument names the tests after the cases, so each
// name must be unique and made of characters gtest allows.
INSTANTIATE_TEST_SUITE_P(Orientations, RotationCheckTest,
                         testing::Values(CheckCase{"Home", kHome, false, false, 1},
                                         CheckCase{"HomeWithin5", Eje(4.9f, {1, 1, 0}), false, false, 1},
                                         CheckCase{"HomePast5", Eje(5.2f, {1, 1, 0}), false, false, 0},
                                         CheckCase{"HalfTurn", kHalf, false, false, 2},
                                         CheckCase{"HalfTurnWithin5", kHalf* Eje(4.8f, {0, 1, 0}), false, false, 2},
                                         CheckCase{"HalfTurnPast5", kHalf* Eje(5.3f, {0, 1, 0}), false, false, 0},
                                         CheckCase{"HalfTurnAboutXIsNoSolution", Eje(180.0f, {1, 0, 0}), false, false,
                                                   0},
                                         CheckCase{"HomeAlreadySolved", kHome, true, false, 0},
                                         CheckCase{"HalfTurnAlreadySolved", kHalf, false, true, 0}),
                         [](const testing::TestParamInfo<CheckCase>& caso) { return std::string(caso.param.name); });

TEST_F(RotationTest, BothHalvesSolveThePuzzleOneSecondAfterTheSecondLights) {
    PuzzleRotation& puzzle = Jugando();
    // Three degrees off the solution, so the half is won without an exact match.
    Sostener(puzzle, Eje(3.0f, {0, 1, 1}));
    ASSERT_TRUE(data.solved1);
    // Waits out the pause after the first half; the second orientation would not be checked while
    // it lasts.
    Seconds(1.1f);
    Sostener(puzzle, kHalf * Eje(2.0f, {1, 0, 0}));
    ASSERT_TRUE(data.solved2);
    EXPECT_FALSE(data.solved);
    // Waits of 0.9 s and then 0.2 s bracket the one second between the second half and the solve:
    // still open at 0.9, solved by 1.1.
    Seconds(0.9f);
    EXPECT_FALSE(data.solved);
    Seconds(0.2f);
    EXPECT_TRUE(data.solved);
    EXPECT_TRUE(puzzle.exiting);
    EXPECT_EQ(sonido.Count("OnPuzzle(2)"), 1);
    EXPECT_EQ(difusor.broadcasts.size(), 2u);

    // The far-plane hide, then the model goes with the door flash.
    Seconds(PuzzleBase::SALIDA_RESUELTO + 0.1f);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), PuzzleBase::FAR_CERRADO);
    Frames(1);
    EXPECT_EQ(UnderCamera("puzzle_pulpo"), nullptr);
    Seconds(PuzzleBase::RETARDO_PUERTA + 0.1f);
    // The door's name comes from puertaAsociada in the record, and true switches it on.
    ASSERT_EQ(difusor.setObjects.size(), 1u);
    EXPECT_EQ(difusor.setObjects[0], std::make_pair(std::string("puerta_puzzle_pulpo"), true));
    Seconds(PuzzleBase::RETARDO_FLASHBACK + 0.1f);
    // Flashback 1 belongs to this kind; connect-lines shows 2.
    EXPECT_EQ(interfaz.flashbacks, std::vector<int>{1});
}

TEST_F(RotationTest, ARecordWithTheFirstHalfDoneIsSolvedByTheHalfTurnAlone) {
    data.solved1 = true;
    PuzzleRotation& puzzle = Jugando();
    Sostener(puzzle, kHalf);
    // Only the half found on this visit is sent; the one already on record is not announced again.
    EXPECT_EQ(difusor.broadcasts.size(), 1u);
    Seconds(1.1f);
    EXPECT_TRUE(data.solved);
    EXPECT_TRUE(puzzle.exiting);
}

TEST_F(RotationTest, TheModelIsBuiltFromGrupoWithSticksAndBallsInOrder) {
    // Only opened, with no wait for the reveal, so the checks below see the state that Init
    // leaves.
    PuzzleRotation& puzzle = Abrir<PuzzleRotation>(data);
    ASSERT_NE(puzzle.puzzOg.get(), nullptr);
    // The model hangs from the puzzle camera, and its position is the one written in the JSON.
    EXPECT_EQ(puzzle.puzzOg->transform().parent(), &camaraPuzzle->gameObject().transform());
    EXPECT_EQ(puzzle.puzzOg->transform().localPosition(), glm::vec3(0.0f, 0.0f, 6.0f));
    // Authored away from both solutions.
    EXPECT_GT(PuzzleRotation::Angulo(kHome, puzzle.OrientacionModelo()), 5.0f);
    EXPECT_GT(PuzzleRotation::Angulo(kHalf, puzzle.OrientacionModelo()), 5.0f);
    ASSERT_EQ(puzzle.palos.size(), 2u);
    ASSERT_EQ(puzzle.bolas.size(), 3u);
    // "Cylinder.001" comes after a ball in the file and is still the second stick. The order of
    // the balls matters more: the first two are the slots.
    EXPECT_EQ(puzzle.palos[1]->name(), "Cylinder.001");
    EXPECT_EQ(puzzle.bolas[0]->name(), "Sphere.000");
    EXPECT_EQ(puzzle.bolas[1]->name(), "Sphere.001");
    for (const engine::GameObject* bola : puzzle.bolas) EXPECT_EQ(MaterialName(*bola), "materialBolaBien");
    // These are the starting values for the drag, not the model's present pose, which still comes
    // from the file's Euler angles. No glide is under way, so both rotations are empty.
    EXPECT_EQ(puzzle.xDeg, 200.0f);
    EXPECT_EQ(puzzle.yDeg, 215.0f);
    EXPECT_FALSE(puzzle.fromRotation || puzzle.toRotation);
    // The rotation puzzle moves its door flash; the first template is the one used.
    ASSERT_NE(puzzle.Flashpuerta(), nullptr);
    EXPECT_EQ(puzzle.Flashpuerta()->name(), "FlashPuerta");
    // The template stands at (1, 2, 3) with scale 2, so both values show that the puzzle moved and
    // shrank its own flash.
    EXPECT_EQ(puzzle.Flashpuerta()->transform().localPosition(), glm::vec3(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(puzzle.Flashpuerta()->transform().localScale(), glm::vec3(0.65f));
}

TEST_F(RotationTest, UnravelPlaysTheSameButLeavesItsDoorFlashAsTheTemplateMadeIt) {
    PuzzleData unravel = Registro(PuzzleData::TYPE::UNRAVEL, "puzzle_desenredo", 2);
    PuzzleUnravel& puzzle = Abrir<PuzzleUnravel>(unravel);
    ASSERT_NE(puzzle.Flashpuerta(), nullptr);
    // The same template as in the rotation puzzle, but here its position and scale come through
    // unchanged.
    EXPECT_EQ(puzzle.Flashpuerta()->transform().localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(puzzle.Flashpuerta()->transform().localScale(), glm::vec3(2.0f));
    EXPECT_EQ(puzzle.ajustes().revelado, PuzzleBase::Revelado::FAR_PLANE);
    EXPECT_EQ(puzzle.ajustes().flashback, 1);
    PastReveal();
    // Holding the half turn for one frame wins the second half just as in the rotation puzzle,
    // with this puzzle's own id as the argument.
    puzzle.puzzOg->transform().setRotation(kHalf);
    Frames(1);
    EXPECT_TRUE(unravel.solved2);
    ASSERT_EQ(difusor.broadcasts.size(), 1u);
    EXPECT_EQ(difusor.broadcasts[0], std::make_pair(std::string("Puzzle2On"), std::string("puzzle_desenredo")));
}

// The flags say which slots are filled, the opposite sense of the free flags in the connect-lines
// cases.
struct SlotCase {
    int ballsPositioned;
    bool colocado1, colocado2;
};

class RotationSlotTest : public RotationTest, public testing::WithParamInterface<SlotCase> {};

TEST_P(RotationSlotTest, SlotFlagsComeFromTheBallsPlacedFirstBallFirstAndOnlyFreeBallsBlink) {
    data.ballsPositioned = GetParam().ballsPositioned;
    PuzzleRotation& puzzle = Abrir<PuzzleRotation>(data);
    EXPECT_EQ(puzzle.colocado1(), GetParam().colocado1);
    EXPECT_EQ(puzzle.colocado2(), GetParam().colocado2);
    // A slot blinks exactly while it is free, so the blink is checked as the reverse of the placed
    // flag.
    EXPECT_EQ(puzzle.Parpadea(0), !GetParam().colocado1);
    EXPECT_EQ(puzzle.Parpadea(1), !GetParam().colocado2);
    EXPECT_EQ(MaterialName(*puzzle.bolas[0]), GetParam().colocado1 ? "materialBolaBien" : "materialBolaMal");
    EXPECT_EQ(MaterialName(*puzzle.bolas[1]), GetParam().colocado2 ? "materialBolaBien" : "materialBolaMal");
    // The third ball is part of the model but not a slot, so it keeps the good material whatever
    // the count.
    EXPECT_EQ(MaterialName(*puzzle.bolas[2]), "materialBolaBien");
    Seconds(0.35f);  // half way to the blink's grey
    if (!GetParam().colocado2) {
        const glm::vec4 c = MaterialOf(*puzzle.bolas[1])->color;
        // The free material starts at a red of 0.3. A value above that shows the blink has begun,
        // and one below 0.5 that it has not yet run its course.
        EXPECT_GT(c.r, 0.3f);
        EXPECT_LT(c.r, 0.5f);
    }
}

// One ball placed fills the first slot. Counts outside the range are read as the nearest end: -1
// as none and 3 as both.
INSTANTIATE_TEST_SUITE_P(BallsPositioned, RotationSlotTest,
                         testing::Values(SlotCase{-1, false, false}, SlotCase{0, false, false},
                                         SlotCase{1, true, false}, SlotCase{2, true, true}, SlotCase{3, true, true}));

TEST_F(RotationTest, DraggingBallsOntoTheFreeModelBallsFillsThemAndStarts) {
    data.ballsPositioned = 0;
    difusor.progreso.balls = 2;
    PuzzleRotation& puzzle = Abrir<PuzzleRotation>(data);
    PastReveal();
    EXPECT_FALSE(puzzle.started);
    // The third ball takes nothing, although the player is carrying two.
    DragOver(*puzzle.bolas[2]);  // not a slot
    EXPECT_EQ(data.ballsPositioned, 0);
    // The second slot is filled first, to show that each slot has its own flag and the order of
    // the drops is free.
    DragOver(*puzzle.bolas[1]);
    EXPECT_TRUE(puzzle.colocado2());
    EXPECT_FALSE(puzzle.colocado1());
    EXPECT_FALSE(puzzle.Parpadea(1));
    EXPECT_TRUE(puzzle.Parpadea(0));
    EXPECT_EQ(MaterialName(*puzzle.bolas[1]), "materialBolaBien");
    // The name alone would not show a blink cut off halfway. The colour has to be back at the
    // material's own value too.
    EXPECT_EQ(MaterialOf(*puzzle.bolas[1])->color, camaraPuzzle->materialBolaBien.color);
    EXPECT_FALSE(puzzle.started);
    // Dragging over a filled slot must not spend the ball still carried, so the count stays at 1.
    DragOver(*puzzle.bolas[1]);  // filled already
    EXPECT_EQ(data.ballsPositioned, 1);
    DragOver(*puzzle.bolas[0]);
    EXPECT_TRUE(puzzle.started);
    EXPECT_EQ(data.ballsPositioned, 2);
    EXPECT_EQ(difusor.progreso.balls, 0);
    EXPECT_EQ(interfaz.colocadas, 2);
    EXPECT_FALSE(puzzle.Parpadea(0));
}

TEST_F(RotationTest, TheDragThatPlacesTheLastBallDoesNotTurnTheModel) {
    data.ballsPositioned = 1;
    difusor.progreso.balls = 1;
    PuzzleRotation& puzzle = Abrir<PuzzleRotation>(data);
    PastReveal();
    // Taken after the reveal and before the button goes down, as the pose that the placing drag
    // must leave alone.
    const glm::quat inicio = puzzle.puzzOg->transform().rotation();
    // The ball is dragged from the panel with the button down, over the free slot and on beyond it.
    input->Push(engine::InputEvent::Pointer(true));
    DragOver(*puzzle.bolas[1]);  // with one ball placed, the free slot is the second ball
    ASSERT_TRUE(puzzle.started) << "the last ball is placed";
    for (int i = 1; i <= 5; ++i) {
        // mousePosition counts y up from the bottom and PointerAt counts it down from the top, so
        // the height is subtracted to convert. Each step is then 12 pixels right and 7 down.
        const glm::vec2 at = input->mousePosition();
        input->Push(engine::InputEvent::PointerAt(at.x + 12.0f, float(input->screenHeight()) - at.y + 7.0f));
        Frames(1);
    }
    EXPECT_EQ(puzzle.xDeg, 200.0f) << "the placing drag turned the model";
    EXPECT_EQ(puzzle.yDeg, 215.0f);
    EXPECT_NEAR(PuzzleRotation::Angulo(inicio, puzzle.puzzOg->transform().rotation()), 0.0f, 1e-4f);
    // Released and pressed again: now the drag turns it.
    input->Push(engine::InputEvent::Pointer(false));
    // The release needs a frame of its own; pushed together with the next press it might not be
    // seen as a new drag.
    Frames(1);
    input->Push(engine::InputEvent::Pointer(true));
    Frames(1);
    const glm::vec2 at = input->mousePosition();
    input->Push(engine::InputEvent::PointerAt(at.x + 10.0f, float(input->screenHeight()) - at.y));
    Frames(1);
    // 200 - 10 x 0.1 x 12 = 188. This drag has no vertical part, so only xDeg is checked.
    EXPECT_NEAR(puzzle.xDeg, 188.0f, 1e-3f);
    // The limit is small because the model glides towards the aim and covers only part of the 12
    // degrees in one frame.
    EXPECT_GT(PuzzleRotation::Angulo(inicio, puzzle.puzzOg->transform().rotation()), 0.01f);
}

TEST_F(RotationTest, DraggingWithTheButtonTurnsTheAimAndTheModelGlidesOnAfterRelease) {
    PuzzleRotation& puzzle = Jugando();
    const glm::quat inicio = puzzle.puzzOg->transform().rotation();
    // The pointer is given a known position first, so that the next push is a real movement made
    // with the button up.
    PointAtWorld(0.0f, 0.0f);
    Frames(1);
    PointAtWorld(1.0f, 0.5f);  // moved without the button: no turn
    Frames(1);
    EXPECT_EQ(puzzle.xDeg, 200.0f);
    EXPECT_EQ(puzzle.yDeg, 215.0f);
    EXPECT_FALSE(puzzle.toRotation.has_value());
    EXPECT_NEAR(PuzzleRotation::Angulo(inicio, puzzle.puzzOg->transform().rotation()), 0.0f, 1e-4f);

    input->Push(engine::InputEvent::Pointer(true));
    // The press gets a frame with the pointer at rest, so the movement measured next is exactly
    // the 10 and 5 pixels pushed below.
    Frames(1);
    const glm::vec2 antes = input->mousePosition();
    input->Push(engine::InputEvent::PointerAt(antes.x + 10.0f, float(input->screenHeight()) - antes.y + 5.0f));
    Frames(1);
    // 10 pixels right, 5 down: x turn less 10 x 0.1 x 12, y turn less 5 x 0.1 x 12.
    EXPECT_NEAR(puzzle.xDeg, 188.0f, 1e-3f);
    EXPECT_NEAR(puzzle.yDeg, 209.0f, 1e-3f);
    ASSERT_TRUE(puzzle.toRotation.has_value());
    // The aim is built from the two angles together. The model itself is still on its way there.
    EXPECT_NEAR(PuzzleRotation::Angulo(*puzzle.toRotation, PuzzleRotation::Orientacion(188.0f, 209.0f)), 0.0f, 1e-3f);
    input->Push(engine::InputEvent::Pointer(false));
    Frames(1);

    // Released: each frame closes part of the gap, ever less in degrees.
    const glm::quat aim = *puzzle.toRotation;
    float gap = PuzzleRotation::Angulo(aim, puzzle.puzzOg->transform().rotation());
    // Starts far above any possible angle so that the first round's comparison passes.
    float step = 1e9f;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        const float now = PuzzleRotation::Angulo(aim, puzzle.puzzOg->transform().rotation());
        EXPECT_LT(now, gap);
        // Each step is smaller than the one before, so the model slows down as it nears the aim
        // and does not move at an even speed.
        EXPECT_LT(gap - now, step);
        step = gap - now;
        gap = now;
    }
    // Only a drag changes the angle. The glide after the release moves the model and leaves the
    // aim where it was.
    EXPECT_EQ(puzzle.xDeg, 188.0f);
}

TEST_F(RotationTest, LeavingUnsolvedKeepsTheHalfAndTheBallPlacedAndTakesTheModelAway) {
    data.ballsPositioned = 0;
    difusor.progreso.balls = 2;
    PuzzleRotation& puzzle = Abrir<PuzzleRotation>(data);
    PastReveal();
    // One slot is filled and the other left free, so the puzzle never starts and the exit happens
    // halfway through the placing.
    DragOver(*puzzle.bolas[0]);
    ASSERT_TRUE(puzzle.colocado1());
    data.solved1 = true;  // as a half found on an earlier visit
    HoldBack(1);
    EXPECT_TRUE(puzzle.exiting);
    EXPECT_NE(UnderCamera("puzzle_pulpo"), nullptr);  // still there while the far plane closes
    Seconds(PuzzleBase::SALIDA_SIN_RESOLVER + 0.1f);
    EXPECT_EQ(UnderCamera("puzzle_pulpo"), nullptr);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), PuzzleBase::FAR_CERRADO);
    EXPECT_EQ(difusor.exits, std::vector<bool>{true});
    // The ball that was dropped stays in the record and the other stays with the player: 2 carried
    // at first, 1 placed, 1 left.
    EXPECT_EQ(data.ballsPositioned, 1);
    EXPECT_EQ(difusor.progreso.balls, 1);
    EXPECT_TRUE(data.solved1);
    EXPECT_FALSE(data.solved);
    EXPECT_TRUE(interfaz.flashbacks.empty());

    // The next visit opens with that ball in place and only the second one blinking.
    PuzzleRotation& otra = Abrir<PuzzleRotation>(data);
    EXPECT_TRUE(otra.colocado1());
    EXPECT_FALSE(otra.colocado2());
    EXPECT_FALSE(otra.Parpadea(0));
    EXPECT_TRUE(otra.Parpadea(1));
    // The turn angles are not part of the record, so each visit begins from 200 again.
    EXPECT_EQ(otra.xDeg, 200.0f);
}

TEST_F(RotationTest, AMissingModelLeavesAPuzzleThatCanOnlyBeLeft) {
    puzzle_test::LogCapture log;
    // The constructor wrote no file for this id, so loading the model fails while the record
    // itself is complete, with both balls placed.
    PuzzleData otro = Registro(PuzzleData::TYPE::ROTATION, "puzzle_sin_modelo", 2);
    PuzzleRotation& puzzle = Abrir<PuzzleRotation>(otro);
    EXPECT_EQ(puzzle.puzzOg.get(), nullptr);
    EXPECT_EQ(log.Count("No model Puzzles/Rotation/puzzle_sin_modelo"), 1);
    PastReveal();
    // After the reveal the puzzle goes on running with no model to turn or check. These frames
    // show that it gets through them without solving a half.
    Frames(3);
    EXPECT_FALSE(otro.solved1 || otro.solved2);
    // The way out does not depend on the model: the exit reaches the stage as it does for a puzzle
    // left unsolved.
    HoldBack(1);
    Seconds(PuzzleBase::SALIDA_SIN_RESOLVER + 0.1f);
    EXPECT_EQ(difusor.exits, std::vector<bool>{true});
}

}  // namespace
