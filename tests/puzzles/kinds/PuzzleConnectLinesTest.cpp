// Connect-lines: quarter turns read back from angles, the target figure, the board's layout, the
// free dots, taps that turn a tile a quarter clockwise (and nothing during a turn or off the board),
// and the win test that runs after a move only.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "KindsFixture.h"
#include "engine/core/PlatformRandom.h"
#include "engine/core/Transform.h"
#include "puzzles/PuzzleConnectLines.h"
#include "toolkit/Random.h"

using puzzle_test::KindsFixture;
using Rotaciones = std::array<float, PuzzleConnectLines::NUM_TILES>;

namespace {

// quarter is an angle in degrees (0, 90, 180 or 270), not a count of turns.
struct CuartoCase {
    float degrees;
    int quarter;
};

class ConnectLinesCuartoTest : public testing::TestWithParam<CuartoCase> {};

TEST_P(ConnectLinesCuartoTest, AnglesReadAsWholeQuarterTurnsInZeroTo360) {
    EXPECT_EQ(PuzzleConnectLines::Cuarto(GetParam().degrees), GetParam().quarter);
}

// The rows cover the ways an angle can stray: 359.998 rounds up to 360 and has to wrap to 0,
// negative angles come up into the range (-90 reads 270), more than a full turn is taken off (450
// reads 90), and small errors such as 180.3 are rounded away.
INSTANTIATE_TEST_SUITE_P(Angles, ConnectLinesCuartoTest,
                         testing::Values(CuartoCase{0.0f, 0}, CuartoCase{90.0f, 90}, CuartoCase{-90.0f, 270},
                                         CuartoCase{359.998f, 0}, CuartoCase{270.0004f, 270}, CuartoCase{450.0f, 90},
                                         CuartoCase{180.3f, 180}, CuartoCase{-180.0f, 180}, CuartoCase{-360.0f, 0}));

// A tile counts by its quarter and not by its raw angle, so a full extra turn on each tile still
// joins the figure. Then one tile at a time is put on each of its three wrong quarters, which
// shows that no single tile is left out of the test.
TEST(ConnectLinesFigure, OnlyEveryTileAtItsTargetJoinsTheFigure) {
    Rotaciones r = PuzzleConnectLines::rots;
    EXPECT_TRUE(PuzzleConnectLines::Conectado(r));
    for (float& z : r) z += 360.0f;
    EXPECT_TRUE(PuzzleConnectLines::Conectado(r));
    for (int i = 0; i < PuzzleConnectLines::NUM_TILES; ++i)
        for (float off : {90.0f, 180.0f, 270.0f}) {
            Rotaciones uno = PuzzleConnectLines::rots;
            uno[i] += off;
            EXPECT_FALSE(PuzzleConnectLines::Conectado(uno)) << "tile " << i << " off by " << off;
        }
}

class ConnectLinesTest : public KindsFixture {
protected:
    // Both balls are placed by default, so no dot is free. A test that needs free dots lowers
    // ballsPositioned before Abrir, because the slots are set up when the puzzle opens.
    PuzzleData data = Registro(PuzzleData::TYPE::CONNECT_LINES, "puzzle_lineas", 2);

    float Z(const PuzzleConnectLines& puzzle, int i) const {
        return puzzle.tiles[static_cast<std::size_t>(i)]->transform().localEulerAngles().z;
    }
    // Only the transform changes. No move is made, so the win test does not run, and a test can
    // lay out a board on or near the figure without solving it.
    void SetZ(PuzzleConnectLines& puzzle, int i, float z) {
        puzzle.tiles[static_cast<std::size_t>(i)]->transform().setLocalEulerAngles({0.0f, 0.0f, z});
    }
    // A tap on tile i and the whole quarter turn after it.
    void TapTile(PuzzleConnectLines& puzzle, int i) {
        TapOn(*puzzle.tiles[static_cast<std::size_t>(i)]);
        // The extra 0.05 s carries the clock past the end of the turn; a tap that came earlier
        // would be ignored.
        Seconds(PuzzleConnectLines::GIRO + 0.05f);
    }
};

TEST_F(ConnectLinesTest, TheBoardIsSixteenTilesOverThirtyDotsInTheirGrids) {
    PuzzleConnectLines& puzzle = Abrir<PuzzleConnectLines>(data);
    ASSERT_EQ(puzzle.tiles.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        const engine::GameObject& tile = *puzzle.tiles[i];
        EXPECT_EQ(tile.name(), "RotationPuzzleTile(Clone)");
        EXPECT_EQ(tile.layer(), engine::RenderLayers::kPuzzles);
        // The division i / 4 is a whole-number one and gives the row. Tile 5 is in column 1 of row
        // 1, so it sits at (1 - 1.5, 1 - 1, 10) = (-0.5, 0, 10).
        EXPECT_LT(glm::distance(tile.transform().localPosition(), glm::vec3(i % 4 - 1.5f, 1.0f - i / 4, 10.0f)), 1e-5f);
        const float z = Z(puzzle, i);
        // A tile must start on a whole quarter, since taps only ever take 90 degrees off and could
        // not bring a crooked tile to its target.
        EXPECT_NEAR(z, static_cast<float>(PuzzleConnectLines::Cuarto(z)), 1e-3f) << "tile " << i;
    }
    // The list keeps all 9 x 9 places of the grid, with a null where level has no dot, so an index
    // always gives the column (i % 9) and the row (i / 9). Loops over balls have to skip the
    // nulls.
    ASSERT_EQ(puzzle.balls.size(), 81u);
    int dots = 0;
    for (int i = 0; i < 81; ++i) {
        const engine::GameObject* dot = puzzle.balls[i];
        EXPECT_EQ(dot != nullptr, PuzzleConnectLines::level[i] == 1) << "dot " << i;
        if (!dot) continue;
        ++dots;
        // Dot 20 is in column 2 of row 2: (2 x 0.5 - 2, 1.5 - 2 x 0.5, 9.5) = (-1, 0.5, 9.5). The
        // depth of 9.5 against the tiles' 10 puts the dots on top of the tiles.
        EXPECT_LT(glm::distance(dot->transform().localPosition(),
                                glm::vec3((i % 9) * 0.5f - 2.0f, 1.5f - (i / 9) * 0.5f, 9.5f)),
                  1e-5f);
    }
    EXPECT_EQ(dots, 30);
    // The start is drawn anew on every visit: over a few boards every start angle comes up.
    std::set<int> angles;
    for (int i = 0; i < 16; ++i) angles.insert(PuzzleConnectLines::Cuarto(Z(puzzle, i)));
    EXPECT_GE(angles.size(), 2u);
}

struct SlotCase {
    int ballsPositioned;
    bool ball1Free, ball2Free;
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ConnectLinesSlotTest : public ConnectLinesTest, public testing::WithParamInterface<SlotCase> {};

TEST_P(ConnectLinesSlotTest, FreeSlotsAreDistinctDotsShownAsFree) {
    data.ballsPositioned = GetParam().ballsPositioned;
    PuzzleConnectLines& puzzle = Abrir<PuzzleConnectLines>(data);
    EXPECT_EQ(puzzle.colocado1(), !GetParam().ball1Free);
    EXPECT_EQ(puzzle.colocado2(), !GetParam().ball2Free);
    int normal = 0;
    // Counting over the whole board shows that no dot besides the free slots wears the free look.
    for (const engine::GameObject* dot : puzzle.balls)
        if (dot) normal += SpriteName(*dot) == "ballNormal";
    EXPECT_EQ(normal, int(GetParam().ball1Free) + int(GetParam().ball2Free));
    // The names "ball1" and "ball2" exist under the camera only while their slot is free, so a
    // missing object is the expected result for a filled one.
    for (auto [name, free] : {std::pair{"ball1", GetParam().ball1Free}, std::pair{"ball2", GetParam().ball2Free}}) {
        engine::GameObject* slot = UnderCamera(name);
        ASSERT_EQ(slot != nullptr, free) << name;
        if (!slot) continue;
        EXPECT_NE(std::find(puzzle.balls.begin(), puzzle.balls.end(), slot), puzzle.balls.end());
        EXPECT_EQ(SpriteName(*slot), "ballNormal");
    }
}

// With one ball placed it is the second slot that is filled and "ball1" that stays free, the
// reverse of the rotation puzzle. A count above the two required, here 5, reads as both filled.
INSTANTIATE_TEST_SUITE_P(BallsPositioned, ConnectLinesSlotTest,
                         testing::Values(SlotCase{0, true, true}, SlotCase{1, true, false}, SlotCase{2, false, false},
                                         SlotCase{5, false, false}));

TEST_F(ConnectLinesTest, DroppingBallsOnTheFreeDotsFillsThemAndTheLastReleaseTurnsNothing) {
    data.ballsPositioned = 0;
    // The balls the player carries. Each drop moves one from here to data.ballsPositioned, so the
    // test ends with 0 here and 2 there.
    difusor.progreso.balls = 2;
    PuzzleConnectLines& puzzle = Abrir<PuzzleConnectLines>(data);
    PastReveal();
    const Rotaciones antes = puzzle.Rotaciones();
    engine::GameObject* ball1 = UnderCamera("ball1");
    engine::GameObject* ball2 = UnderCamera("ball2");
    ASSERT_TRUE(ball1 && ball2);
    // The second slot goes first: the slots can be filled in either order, and the puzzle starts
    // only when both are.
    DragOver(*ball2);
    EXPECT_EQ(SpriteName(*ball2), "ballLlena");
    EXPECT_TRUE(puzzle.colocado2());
    EXPECT_FALSE(puzzle.started);
    input->Push(engine::InputEvent::Pointer(true));  // the press on the ball panel
    Frames(1);
    DragOver(*ball1);
    ASSERT_TRUE(puzzle.started);
    // The button is still down from the drag when the puzzle starts, so this release is the first
    // one it sees while started. It must not count as the end of a tap on the tile under the
    // pointer; the angles and the sound count below would show it.
    input->Push(engine::InputEvent::Pointer(false));
    Seconds(0.5f);
    EXPECT_EQ(puzzle.Rotaciones(), antes);
    EXPECT_EQ(sonido.Count("Tiles"), 0);
    EXPECT_EQ(difusor.progreso.balls, 0);
    EXPECT_EQ(data.ballsPositioned, 2);
}

TEST_F(ConnectLinesTest, FourTapsTurnATileClockwiseAQuarterEachBackToWhereItWas) {
    PuzzleConnectLines& puzzle = Abrir<PuzzleConnectLines>(data);
    PastReveal();
    const int f = PuzzleConnectLines::Cuarto(Z(puzzle, 5));
    for (int k = 1; k <= 4; ++k) {
        TapOn(*puzzle.tiles[5]);
        Seconds(0.15f);
        // Half way through, the tile is turning down from where it was.
        const float turned = std::fmod(static_cast<float>(f) - Z(puzzle, 5) + 720.0f - 90.0f * (k - 1), 360.0f);
        // The 720 keeps the value given to fmod positive, as fmod keeps the sign of its first
        // argument. With f = 90, the second tap starts from 0; at 315 degrees the sum is 90 - 315
        // + 720 - 90 = 405, and so 45 turned.
        EXPECT_GT(turned, 1.0f) << "tap " << k;
        EXPECT_LT(turned, 89.0f) << "tap " << k;
        TapOn(*puzzle.tiles[6]);  // during the turn: ignored
        Seconds(PuzzleConnectLines::GIRO);
        // In C++ the remainder of a negative number is negative, hence the second + 360. With f =
        // 0 and k = 1, -90 % 360 is -90, which becomes 270.
        EXPECT_EQ(PuzzleConnectLines::Cuarto(Z(puzzle, 5)), ((f - 90 * k) % 360 + 360) % 360) << "tap " << k;
    }
    EXPECT_EQ(PuzzleConnectLines::Cuarto(Z(puzzle, 5)), f);
    EXPECT_NEAR(Z(puzzle, 5), static_cast<float>(f), 0.01f);
    // Eight taps were made, and only the four on tile 5 sounded; those on tile 6 fell inside a
    // turn.
    EXPECT_EQ(sonido.Count("Tiles"), 4);
    EXPECT_FALSE(puzzle.disableUpdate);
}

TEST_F(ConnectLinesTest, OneTapOnEveryTileAQuarterAheadOfItsTargetSolvesItAfterTheLastTurn) {
    PuzzleConnectLines& puzzle = Abrir<PuzzleConnectLines>(data);
    // A tap takes 90 degrees off, so a tile set 90 above its target needs exactly one. The angles
    // are set after opening, which would otherwise replace them with drawn ones.
    for (int i = 0; i < 16; ++i) SetZ(puzzle, i, PuzzleConnectLines::rots[i] + 90.0f);
    PastReveal();
    for (int i = 0; i < 15; ++i) TapTile(puzzle, i);
    EXPECT_FALSE(data.solved);
    TapOn(*puzzle.tiles[15]);
    EXPECT_FALSE(data.solved);  // the turn is still running
    Seconds(PuzzleConnectLines::GIRO + 0.05f);
    EXPECT_TRUE(data.solved);
    EXPECT_TRUE(puzzle.exiting);
    for (const engine::GameObject* tile : puzzle.tiles) EXPECT_EQ(SpriteName(*tile), "tileConectado");
    EXPECT_EQ(sonido.Count("OnPuzzle(2)"), 1);
    // The exit, the door and the flashback follow one another, so their times add up; the last 0.2
    // s allows for rounding to whole frames.
    Seconds(PuzzleBase::SALIDA_RESUELTO + PuzzleBase::RETARDO_PUERTA + PuzzleBase::RETARDO_FLASHBACK + 0.2f);
    EXPECT_EQ(interfaz.flashbacks, std::vector<int>{2});
}

TEST_F(ConnectLinesTest, ABoardThatStartsOnTheFigureIsSolvedOnlyByAMove) {
    PuzzleConnectLines& puzzle = Abrir<PuzzleConnectLines>(data);
    for (int i = 0; i < 16; ++i) SetZ(puzzle, i, PuzzleConnectLines::rots[i]);
    PastReveal();
    Seconds(0.5f);
    EXPECT_FALSE(data.solved);
    // Three taps leave tile 0 270 degrees below its target, so each of these win tests fails. The
    // fourth closes the round and is the move that solves the board.
    for (int k = 0; k < 3; ++k) TapTile(puzzle, 0);
    EXPECT_FALSE(data.solved);
    TapTile(puzzle, 0);
    EXPECT_TRUE(data.solved);
}

TEST_F(ConnectLinesTest, ATapOverADotTurnsTheTileBelowAndATapOffTheBoardDoesNothing) {
    PuzzleConnectLines& puzzle = Abrir<PuzzleConnectLines>(data);
    PastReveal();
    const Rotaciones antes = puzzle.Rotaciones();
    ASSERT_NE(puzzle.balls[20], nullptr);  // the dot at (-1, 0.5), a corner of tiles 0, 1, 4 and 5
    TapAtWorld(-0.9f, 0.6f);               // on that dot, inside tile 1
    Seconds(PuzzleConnectLines::GIRO + 0.05f);
    Rotaciones esperado = antes;
    // Adding 270 and taking the remainder is a quarter clockwise without going negative: 0 becomes
    // 270 and 90 becomes 0.
    esperado[1] = static_cast<float>((PuzzleConnectLines::Cuarto(antes[1]) + 270) % 360);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(PuzzleConnectLines::Cuarto(puzzle.Rotaciones()[i]), PuzzleConnectLines::Cuarto(esperado[i]))
            << "tile " << i;
    // With one-unit tiles the board reaches from -2 to 2 in x and from -2.5 to 1.5 in y, so this
    // point is outside it. The one "Tiles" sound counted below belongs to the first tap.
    TapAtWorld(3.5f, -3.5f);
    Seconds(PuzzleConnectLines::GIRO + 0.05f);
    EXPECT_EQ(sonido.Count("Tiles"), 1);
}

// A board as a player meets it: each tile's quarter, then the grid indices of "ball1" and "ball2".
std::vector<int> Board(const PuzzleConnectLines& puzzle) {
    // Sixteen quarters come first, then one index for each free slot, so a board with both slots
    // free gives 18 numbers and one with none gives 16.
    std::vector<int> out;
    for (float z : puzzle.Rotaciones()) out.push_back(PuzzleConnectLines::Cuarto(z));
    for (const char* name : {"ball1", "ball2"})
        for (std::size_t i = 0; i < puzzle.balls.size(); ++i)
            if (puzzle.balls[i] && puzzle.balls[i]->name() == name) out.push_back(int(i));
    return out;
}

TEST_F(ConnectLinesTest, InARunGivenASeedTheBoardComesFromTheSeedAndThePuzzleNotFromTheWayThere) {
    data.ballsPositioned = 0;
    // One whole visit, from opening to leaving. The board is read straight after opening, before
    // any input can change it, and the visit ends unsolved so that the same record can be opened
    // again.
    auto visit = [&](std::uint64_t runSeed, const std::string& id, std::int64_t generatorBefore) {
        engine.Use<engine::PlatformRandom>().Seed(runSeed);
        data.id = id;
        // Each call can leave the shared generator in a different state. If the board were drawn
        // from that state, the second visit with 987654321 would not match the first.
        Quillfen::Math::Random::setSeed(generatorBefore);  // whatever the run drew before
        const std::vector<int> board = Board(Abrir<PuzzleConnectLines>(data));
        PastReveal();
        HoldBack(2);  // leave unsolved
        Seconds(1.0f);
        // The exit must be over before the next visit opens a puzzle in the same scene.
        EXPECT_EQ(difusor.currentPuzzle.get(), nullptr);
        return board;
    };
    const std::vector<int> first = visit(7, "puzzle_lineas", 11);
    ASSERT_EQ(first.size(), 18u);
    EXPECT_EQ(visit(7, "puzzle_lineas", 987654321), first);
    // This line and the next change one thing at a time, the run's seed and then the puzzle's id,
    // to show that both go into the board.
    EXPECT_NE(visit(3, "puzzle_lineas", 11), first);
    EXPECT_NE(visit(7, "puzzle_otro", 11), first);
    // The ends of the 32-bit range are included, as 0 is where a seed made by mixing could most
    // easily come out as zero. The result has to be positive, odd and below 2 to the power of 31
    // for each of them.
    for (std::uint64_t seed : {0ull, 1ull, 7ull, 0xFFFFFFFFull}) {
        const std::int64_t s = PuzzleBase::SemillaTablero(seed, "puzzle_lineas");
        EXPECT_GT(s, 0);
        EXPECT_LT(s, std::int64_t{1} << 31);
        EXPECT_EQ(s % 2, 1) << "an even seed shortens the generator's period";
    }
}

TEST_F(ConnectLinesTest, WithoutItsTemplatesTheBoardIsPlainPiecesAndALogLine) {
    puzzle_test::LogCapture log;
    PuzzleConnectLines& puzzle = Abrir<PuzzleConnectLines>(data);
    // One line for each missing template, not one for each of the 16 tiles or 30 dots that go
    // without it.
    EXPECT_EQ(log.Count("No template Puzzles/ConnectLines/RotationPuzzleTile"), 1);
    EXPECT_EQ(log.Count("No template Puzzles/ConnectLines/RotationPuzzleBall"), 1);
    EXPECT_EQ(puzzle.tiles.size(), 16u);
    // The fixture fills in only the first template, which is named "FlashPuerta". The 2 in this
    // name shows that connect-lines does not fall back on that one.
    ASSERT_NE(puzzle.Flashpuerta(), nullptr);
    EXPECT_EQ(puzzle.Flashpuerta()->name(), "FlashPuerta2");  // the second template, where it was made
}

}  // namespace
