// Lights-out: the switching rule on the grid's corners, edges and inside, the fixed start and its
// twelve-press solution played through the pointer, slots among the lit balls, taps that do nothing.
#include <gtest/gtest.h>

#include <set>

#include "PuzzleFixture.h"
#include "engine/core/PlatformRandom.h"
#include "puzzles/PuzzleLightsOut.h"

using puzzle_test::PuzzleFixture;
using Estado = PuzzleLightsOut::Estado;

namespace {

// Sprite names follow a ball's state: kOn for 1, kOff for 0. kFree replaces kOn on a lit ball that
// still waits to be placed, so a sprite alone does not tell the state.
constexpr const char* kOn = "Puzzles/LightsOut/bola_gris_puzzle3";
constexpr const char* kOff = "Puzzles/LightsOut/bola_azul_puzzle3";
constexpr const char* kFree = "Puzzles/LightsOut/bola_blanca_puzzle3";

// switched holds every cell that must be lit after one press on a dark board, the pressed cell
// included. Cells count row by row, five to a row, so 7 is row 1, column 2.
struct FlipCase {
    int pressed;
    std::set<int> switched;
};

class LightsOutFlipTest : public testing::TestWithParam<FlipCase> {};

TEST_P(LightsOutFlipTest, SwitchesTheBallAndItsNeighboursInsideTheGridOnly) {
    // The braces zero the board, so whatever is lit after one press was switched by that press,
    // and the set compares exactly, with no cell too many or too few.
    Estado estado{};
    PuzzleLightsOut::FlipInArray(estado, GetParam().pressed);
    std::set<int> on;
    for (int i = 0; i < PuzzleLightsOut::NUM_BOLAS; ++i)
        if (estado[i] == 1) on.insert(i);
    EXPECT_EQ(on, GetParam().switched);
    PuzzleLightsOut::FlipInArray(estado, GetParam().pressed);  // a second press undoes the first
    EXPECT_TRUE(PuzzleLightsOut::Apagado(estado));
}

// Wrapping is the risk with a flat index: 10 - 1 = 9 is the far end of row 1 and 14 + 1 = 15 the
// start of row 3. The indices -1 and 25 lie just past either end of the board and must leave it
// untouched.
INSTANTIATE_TEST_SUITE_P(Board, LightsOutFlipTest,
                         testing::Values(FlipCase{0, {0, 1, 5}},                // top-left corner
                                         FlipCase{4, {4, 3, 9}},                // top-right corner
                                         FlipCase{20, {20, 21, 15}},            // bottom-left corner
                                         FlipCase{24, {24, 23, 19}},            // bottom-right corner
                                         FlipCase{2, {2, 1, 3, 7}},             // top edge
                                         FlipCase{10, {10, 11, 5, 15}},         // left edge: no wrap to row 1
                                         FlipCase{14, {14, 13, 9, 19}},         // right edge: no wrap to row 3
                                         FlipCase{22, {22, 21, 23, 17}},        // bottom edge
                                         FlipCase{12, {12, 11, 13, 7, 17}},     // inside
                                         FlipCase{-1, {}}, FlipCase{25, {}}));  // outside: nothing

// Presses can be made in any order, since each one only toggles cells, but 14 must stay last here:
// the pointer test stops one press short and expects ball 14 to be still lit.
const std::vector<int> kSolucion = {5, 6, 7, 8, 9, 15, 16, 17, 18, 19, 10, 14};

TEST(LightsOutRules, TheFixedStartIsSolvedByTheTwelvePressesAndNotByElevenOfThem) {
    Estado estado = PuzzleLightsOut::EstadoInicial();
    EXPECT_EQ(estado[12], 0);
    EXPECT_EQ(std::count(estado.begin(), estado.end(), 1), 24);
    // Dropping one press leaves just that press's cross lit. Without 14, for example, cells 9, 13,
    // 14 and 19 stay on, so no set of eleven can darken the board.
    for (std::size_t skip = 0; skip < kSolucion.size(); ++skip) {
        Estado parcial = PuzzleLightsOut::EstadoInicial();
        for (std::size_t i = 0; i < kSolucion.size(); ++i)
            if (i != skip) PuzzleLightsOut::FlipInArray(parcial, kSolucion[i]);
        EXPECT_FALSE(PuzzleLightsOut::Apagado(parcial)) << "without press " << kSolucion[skip];
    }
    for (int p : kSolucion) PuzzleLightsOut::FlipInArray(estado, p);
    EXPECT_TRUE(PuzzleLightsOut::Apagado(estado));
}

class LightsOutTest : public PuzzleFixture {
protected:
    // Opened unchanged, this record gives a board that can be played right after the reveal. Tests
    // that need free slots lower ballsPositioned before calling Open.
    PuzzleData data = Record(PuzzleData::TYPE::LIGHTS_OUT, 3);
};

TEST_F(LightsOutTest, TheBoardIsTwentyFiveBallsRowByRowOverTheGrid) {
    PuzzleLightsOut& puzzle = Open<PuzzleLightsOut>(data);
    ASSERT_EQ(puzzle.bolas.size(), 25u);
    EXPECT_EQ(puzzle.bolas[0]->name(), "bola(0,0)");
    // The name gives the column first: index 7 is 1 * 5 + 2, hence (2,1).
    EXPECT_EQ(puzzle.bolas[7]->name(), "bola(2,1)");
    // Ball 0 is at the top left and ball 24 at the bottom right, so x grows with the column and y
    // falls with the row.
    EXPECT_LT(glm::distance(puzzle.bolas[0]->transform().localPosition(), glm::vec3(-1.65f, 1.5f, 10.0f)), 1e-5f);
    EXPECT_LT(glm::distance(puzzle.bolas[24]->transform().localPosition(), glm::vec3(1.65f, -1.5f, 10.0f)), 1e-5f);
    EXPECT_EQ(puzzle.bolas[24]->layer(), engine::RenderLayers::kPuzzles);
    EXPECT_EQ(SpriteName(*puzzle.bolas[12]), kOff);
    EXPECT_EQ(SpriteName(*puzzle.bolas[11]), kOn);
    ASSERT_NE(puzzle.fondoCuadricula, nullptr);
    EXPECT_EQ(puzzle.fondoCuadricula->name(), "FondoCuadricula");
    EXPECT_EQ(SpriteName(*puzzle.fondoCuadricula), "Puzzles/LightsOut/cuadricula_puzzle3");
}

TEST_F(LightsOutTest, TwelveTapsSolveItThroughThePointerAndTheGridTurnsBlue) {
    PuzzleLightsOut& puzzle = Open<PuzzleLightsOut>(data);
    PastReveal();
    // The loop stops before the last press, so the board can be checked one move short of solved.
    for (std::size_t i = 0; i + 1 < kSolucion.size(); ++i) TapOn(*puzzle.bolas[kSolucion[i]]);
    EXPECT_FALSE(data.solved);
    EXPECT_EQ(sonido.Count("Tiles"), 11);
    // Of the eleven presses only 9 and 19 reach ball 14. Two toggles cancel out, so it is lit as
    // at the start, and the centre ball is dark again after 7 and 17 in the same way.
    EXPECT_EQ(SpriteName(*puzzle.bolas[14]), kOn);
    EXPECT_EQ(SpriteName(*puzzle.bolas[12]), kOff);
    TapOn(*puzzle.bolas[kSolucion.back()]);
    EXPECT_TRUE(data.solved);
    EXPECT_TRUE(PuzzleLightsOut::Apagado(puzzle.bolasStatus));
    for (engine::GameObject* bola : puzzle.bolas) EXPECT_EQ(SpriteName(*bola), kOff);
    EXPECT_EQ(SpriteName(*puzzle.fondoCuadricula), "Puzzles/LightsOut/cuadricula_azul_puzzle3");
    EXPECT_TRUE(puzzle.exiting);
    // If this tap still counted, balls 0, 1 and 5 would light up again.
    TapOn(*puzzle.bolas[0]);  // the board takes no more moves
    EXPECT_TRUE(PuzzleLightsOut::Apagado(puzzle.bolasStatus));
}

TEST_F(LightsOutTest, FreeSlotsAreDistinctLitBallsShownAsFreeAndSwitchLikeTheOthersOncePlaced) {
    // With none placed and three in hand, the board has to leave three slots free. Both values are
    // set before Open, which lays out the slots.
    data.ballsPositioned = 0;
    escenario.progreso.balls = 3;
    PuzzleLightsOut& puzzle = Open<PuzzleLightsOut>(data);
    std::set<engine::GameObject*> slots;
    for (const char* name : {"ball1", "ball2", "ball3"}) {
        engine::GameObject* slot = UnderCamera(name);
        ASSERT_NE(slot, nullptr) << name;
        // A slot is one of the board's own balls under another name, so its place in bolas is also
        // its index in bolasStatus.
        const auto i = std::find(puzzle.bolas.begin(), puzzle.bolas.end(), slot) - puzzle.bolas.begin();
        EXPECT_EQ(puzzle.bolasStatus[i], 1) << name;
        EXPECT_EQ(SpriteName(*slot), kFree);
        slots.insert(slot);
    }
    // The set merges repeated pointers, so a size of 3 shows that no ball was picked twice.
    EXPECT_EQ(slots.size(), 3u);

    PastReveal();
    engine::GameObject* ball1 = UnderCamera("ball1");
    TapOn(*ball1);  // before every ball is placed a tap switches nothing
    EXPECT_EQ(puzzle.bolasStatus, PuzzleLightsOut::EstadoInicial());
    EXPECT_EQ(sonido.Count("Tiles"), 0);

    for (const char* name : {"ball1", "ball2", "ball3"}) DragOver(*UnderCamera(name));
    ASSERT_TRUE(puzzle.started);
    // The state was 1 all along, so placing the ball only changes its sprite from free to lit.
    EXPECT_EQ(SpriteName(*ball1), kOn);
    EXPECT_EQ(ball1->name(), "ball1");  // keeps its name, a grid ball like any other

    // Which ball became ball1 is drawn, not fixed, so the expected board is worked out from its
    // index with the same switching rule.
    const auto p = static_cast<int>(std::find(puzzle.bolas.begin(), puzzle.bolas.end(), ball1) - puzzle.bolas.begin());
    TapOn(*ball1);
    Estado expected = PuzzleLightsOut::EstadoInicial();
    PuzzleLightsOut::FlipInArray(expected, p);
    EXPECT_EQ(puzzle.bolasStatus, expected);
}

TEST_F(LightsOutTest, TheReleaseThatEndsTheLastDragIsNoMove) {
    // With two balls already placed a single slot is left, and it is named ball1: the names number
    // the free slots.
    data.ballsPositioned = 2;
    escenario.progreso.balls = 1;
    PuzzleLightsOut& puzzle = Open<PuzzleLightsOut>(data);
    PastReveal();
    engine::GameObject* slot = UnderCamera("ball1");
    // The pointer goes down before the drag and stays down while the last ball is placed. The game
    // has therefore started by the time the release arrives, and the release must not pass for a
    // tap on the slot under it.
    input->Push(engine::InputEvent::Pointer(true));  // the press on the ball panel
    Frames(1);
    DragOver(*slot);
    ASSERT_TRUE(puzzle.started);
    input->Push(engine::InputEvent::Pointer(false));
    Frames(1);
    EXPECT_EQ(puzzle.bolasStatus, PuzzleLightsOut::EstadoInicial());
    // A full press and release on the same ball does switch it, so only the release of the drag
    // was ignored.
    TapOn(*slot);
    EXPECT_NE(puzzle.bolasStatus, PuzzleLightsOut::EstadoInicial());
}

TEST_F(LightsOutTest, ATapOutsideTheGridSwitchesNothing) {
    PuzzleLightsOut& puzzle = Open<PuzzleLightsOut>(data);
    PastReveal();
    engine::GameObject& outside = engine.scene().CreateGameObject("outside");
    // The balls' local positions end at 1.65 across and 1.5 up or down, so this point is well
    // clear of them.
    outside.transform().setPosition({4.0f, -4.0f, 10.0f});
    TapOn(outside);
    EXPECT_EQ(puzzle.bolasStatus, PuzzleLightsOut::EstadoInicial());
    EXPECT_EQ(sonido.Count("Tiles"), 0);
}

TEST_F(LightsOutTest, InARunGivenASeedTheFreeSlotsComeFromTheSeedAndThePuzzleNotFromTheClock) {
    data.ballsPositioned = 0;
    escenario.progreso.balls = 3;
    // Makes one whole visit, from seeding to leaving, and returns the ball index of each slot in
    // name order. Seed, id and clock are set before Open so that the layout can depend on them.
    auto visit = [&](std::uint64_t runSeed, const std::string& id, std::int64_t clock) {
        engine.Use<engine::PlatformRandom>().Seed(runSeed);
        data.id = id;
        engine.setWallClock([clock] { return clock; });  // the moment the visit begins
        PuzzleLightsOut& puzzle = Open<PuzzleLightsOut>(data);
        std::vector<int> slots;
        for (const char* name : {"ball1", "ball2", "ball3"})
            slots.push_back(int(std::find(puzzle.bolas.begin(), puzzle.bolas.end(), UnderCamera(name)) -
                                puzzle.bolas.begin()));
        PastReveal();
        HoldBack(2);  // leave unsolved
        Seconds(1.0f);
        // The puzzle has to be gone before the next visit opens another one with the same record.
        EXPECT_EQ(escenario.currentPuzzle.get(), nullptr);
        return slots;
    };
    const std::vector<int> first = visit(7, "puzzle_luces", 1700000000000);
    // A slot that is not among the balls would come out as 25, the end of the list, and fail here.
    for (int i : first) EXPECT_LT(i, PuzzleLightsOut::NUM_BOLAS);
    // Each later visit changes one input against the first: the clock here, then the run seed,
    // then the puzzle id. The last two rely on these values drawing different slots; a change to
    // the drawing could make them coincide and call for other values.
    EXPECT_EQ(visit(7, "puzzle_luces", 1700000123456), first);
    EXPECT_NE(visit(3, "puzzle_luces", 1700000000000), first);
    EXPECT_NE(visit(7, "puzzle_otro", 1700000000000), first);
}

}  // namespace
