// Stop-at-time: the gap's sweep on the virtual clock, what a row shows at each step, locking a row,
// misses that wipe the board, solving on the sixth row, and the slots that alone can be hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "PuzzleFixture.h"
#include "engine/core/PlatformRandom.h"
#include "engine/render/PickShape.h"
#include "puzzles/PuzzleStopAtTime.h"
#include "toolkit/Random.h"

using puzzle_test::PuzzleFixture;

namespace {

// In the row being played, white balls surround a grey gap and blue means the row is complete or
// locked. White also marks a free slot before the start, and grey a ball that is not lit.
constexpr const char* kAzul = "Puzzles/Stop/bola_azul_puzzle4";
constexpr const char* kBlanca = "Puzzles/Stop/bola_blanca_puzzle4";
constexpr const char* kGris = "Puzzles/Stop/bola_gris_puzzle4";
constexpr const char* kLineaNegra = "Puzzles/Stop/linea_puzzle4";
constexpr const char* kLineaAzul = "Puzzles/Stop/linea_azul_puzzle4";

// A stick can be hidden by its renderer or by an inactive object, itself or a parent. Both count
// as not shown, so the tests don't depend on which way the puzzle uses.
bool Shown(const engine::GameObject& object) {
    const auto* r = object.GetComponent<engine::SpriteRenderer>();
    return r && r->enabled() && object.activeInHierarchy();
}

class StopAtTimeTest : public PuzzleFixture {
protected:
    PuzzleData data = Record(PuzzleData::TYPE::STOP_AT_TIME, 3);

    // Opens the puzzle and runs past the reveal, so that the first row is sweeping but has not yet
    // made a step. The checks are EXPECT because gtest's ASSERT macros need a function that
    // returns void.
    PuzzleStopAtTime& OpenStarted() {
        PuzzleStopAtTime& puzzle = Open<PuzzleStopAtTime>(data);
        PastReveal();
        EXPECT_TRUE(puzzle.started);
        EXPECT_TRUE(puzzle.enableMovelines);
        return puzzle;
    }
    // Frames until the row shows complete; fails after two cycles.
    void UntilComplete(PuzzleStopAtTime& puzzle) {
        // A cycle takes about 63 frames, so 130 cover two of them. The loop stops on the first
        // frame that shows the row complete, which leaves most of that step for a tap.
        for (int i = 0; i < 130 && puzzle.moveIndex != PuzzleStopAtTime::FILA_COMPLETA; ++i) Frames(1);
        ASSERT_EQ(puzzle.moveIndex, PuzzleStopAtTime::FILA_COMPLETA);
    }
    void LockRow(PuzzleStopAtTime& puzzle) {
        UntilComplete(puzzle);
        Press();
    }
};

TEST_F(StopAtTimeTest, TheGapSweepsOneBallPerStepAndTheRowShowsCompleteForOneStep) {
    PuzzleStopAtTime& puzzle = OpenStarted();
    EXPECT_EQ(puzzle.currentLinea, 0);
    // Frames each moveIndex lasts, in order of appearance.
    std::vector<std::pair<int, int>> runs;
    // The first run lasts at most 9 frames and the seven steps after it about 63, so index 5 comes
    // round again near frame 73. The 76 frames reach it with a few to spare.
    for (int f = 0; f < 8 * 9 + 4; ++f) {
        Frames(1);
        // A new entry is opened when the index differs from the last one, then the frame is added
        // to the open entry, so an index that comes back later gets a run of its own.
        if (runs.empty() || runs.back().first != puzzle.moveIndex) runs.emplace_back(puzzle.moveIndex, 0);
        ++runs.back().second;
    }
    ASSERT_GE(runs.size(), 9u);
    // The 6 appears only at the start. After -1 the sweep goes back to 5, which makes a cycle of
    // seven steps: 5 down to 0, then complete.
    const std::vector<int> order = {6, 5, 4, 3, 2, 1, 0, -1, 5};
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(runs[i].first, order[i]) << "run " << i;
    // 0.15 s a step at 60 frames a second; the first run is what was left of the first step.
    for (std::size_t i = 1; i + 1 < order.size(); ++i) {
        // 0.15 * 60 is 9 frames, and one either way allows for rounding to whole frames. The last
        // run is left out as well, because the loop above cuts it off.
        EXPECT_GE(runs[i].second, 8) << "step " << runs[i].first;
        EXPECT_LE(runs[i].second, 10) << "step " << runs[i].first;
    }
    int cycle = 0;
    // Runs 1 to 7 are one full cycle from 5 to -1: 7 * 0.15 = 1.05 s, or 63 frames.
    for (std::size_t i = 1; i < 8; ++i) cycle += runs[i].second;
    EXPECT_NEAR(cycle, 63, 1);  // 1.05 s
}

// linea is the row, from 0 to 5. moveIndex is the column of the gap, or -1 when the row is
// complete.
struct StepCase {
    int linea;
    int moveIndex;
};

// StopAtTimeTest is already a gtest fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would add a second testing::Test base.
class StopAtTimeStepTest : public StopAtTimeTest, public testing::WithParamInterface<StepCase> {};

TEST_P(StopAtTimeStepTest, TheRowShowsTheGapAndHidesTheSticksThatTouchIt) {
    const auto [linea, m] = GetParam();
    PuzzleStopAtTime& puzzle = Open<PuzzleStopAtTime>(data);
    // The row is stepped by hand and no frames run, so the sweep stops exactly at the wanted
    // index. For m = 3 that takes 6 - 3 = 3 steps, and for -1 it takes 7.
    puzzle.StartMove(linea);
    // From 6 the steps run 5, 4, ... 0, -1.
    for (int steps = 0; steps < (m < 0 ? 7 : 6 - m); ++steps) puzzle.DoMove();
    ASSERT_EQ(puzzle.moveIndex, m);

    for (int c = 0; c < 6; ++c) {
        const char* expected = m < 0 ? kAzul : (c == m ? kGris : kBlanca);
        EXPECT_EQ(SpriteName(*puzzle.bolas[6 * linea + c]), expected) << "ball " << c;
    }
    // Horizontal stick c joins balls c and c + 1, so a gap at m touches sticks m - 1 and m. A gap
    // at 3 hides 2 and 3, while the end balls touch one stick each: 4 for ball 5 and 0 for ball 0.
    // A complete row hides none.
    std::set<int> hiddenH;
    if (m == 5)
        hiddenH = {4};
    else if (m >= 0)
        hiddenH = m > 0 ? std::set<int>{m, m - 1} : std::set<int>{0};
    for (int c = 0; c < 5; ++c) {
        const engine::GameObject& palo = *puzzle.palitosH[5 * linea + c];
        EXPECT_EQ(Shown(palo), hiddenH.count(c) == 0) << "horizontal " << c;
        EXPECT_EQ(SpriteName(palo), m < 0 ? kLineaAzul : kLineaNegra);
    }
    // These sticks join the row to the one above it, so row 2 uses 6 to 11. Row 0 has no row
    // above, and the loop condition skips it.
    for (int c = 0; c < 6 && linea > 0; ++c) {
        const engine::GameObject& palo = *puzzle.palitosV[6 * (linea - 1) + c];
        EXPECT_EQ(Shown(palo), c != m) << "vertical " << c;
        EXPECT_EQ(SpriteName(palo), m < 0 ? kLineaAzul : kLineaNegra);
    }
    // Nothing of the other rows lights.
    for (int i = 0; i < 36; ++i) {
        if (i / 6 != linea) {
            EXPECT_EQ(SpriteName(*puzzle.bolas[i]), kGris) << "ball " << i;
        }
    }
    // Rows have five horizontal sticks but six vertical ones, hence the two divisors. For row 0,
    // linea - 1 is -1, which matches no stick, so all the vertical ones must be hidden.
    for (int i = 0; i < 30; ++i) {
        if (i / 5 != linea) {
            EXPECT_FALSE(Shown(*puzzle.palitosH[i])) << "horizontal " << i;
        }
        if (i / 6 != linea - 1) {
            EXPECT_FALSE(Shown(*puzzle.palitosV[i])) << "vertical " << i;
        }
    }
}

// The cases take the first row, which has no vertical sticks, a middle row and the last, with the
// gap at both ends, inside, and absent.
INSTANTIATE_TEST_SUITE_P(Steps, StopAtTimeStepTest,
                         testing::Values(StepCase{0, 5}, StepCase{0, 3}, StepCase{0, 0}, StepCase{0, -1},
                                         StepCase{2, 5}, StepCase{2, 1}, StepCase{2, 0}, StepCase{2, -1},
                                         StepCase{5, 4}, StepCase{5, -1}));

TEST_F(StopAtTimeTest, ATapWhileTheRowIsCompleteLocksItAndStartsTheNext) {
    PuzzleStopAtTime& puzzle = OpenStarted();
    LockRow(puzzle);
    EXPECT_EQ(puzzle.currentLinea, 1);
    EXPECT_EQ(puzzle.moveIndex, PuzzleStopAtTime::INDICE_INICIAL);
    EXPECT_EQ(sonido.Count("OnPuzzle(4)"), 1);
    // Half a second lets row 1 make about three steps, which must not repaint row 0.
    Seconds(0.5f);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(SpriteName(*puzzle.bolas[c]), kAzul);  // locked rows stay blue
    for (int c = 0; c < 5; ++c) EXPECT_TRUE(Shown(*puzzle.palitosH[c]));
    LockRow(puzzle);
    EXPECT_EQ(puzzle.currentLinea, 2);
    // Vertical sticks 0 to 5 join rows 0 and 1, so they stay lit only once the lower of the two is
    // locked.
    for (int c = 0; c < 6; ++c) {
        EXPECT_TRUE(Shown(*puzzle.palitosV[c])) << "vertical " << c;
        EXPECT_EQ(SpriteName(*puzzle.palitosV[c]), kLineaAzul);
    }
}

TEST_F(StopAtTimeTest, ATapBeforeTheRowsFirstStepIsAMissAndTapsDuringTheWipeDoNothing) {
    PuzzleStopAtTime& puzzle = OpenStarted();
    // The row has not moved yet, but only FILA_COMPLETA counts as a hit, so a tap at the starting
    // index is a miss too.
    ASSERT_EQ(puzzle.moveIndex, PuzzleStopAtTime::INDICE_INICIAL);
    Press();
    EXPECT_FALSE(puzzle.enableMovelines);
    for (engine::GameObject* bola : puzzle.bolas) EXPECT_EQ(SpriteName(*bola), kGris);
    Seconds(0.2f);
    // This tap comes 0.2 s into the wipe. If it began a new one, the wipe would last until 0.7 s
    // and the check at 0.55 s would fail.
    Press();  // during the 0.5 s wipe
    Seconds(0.2f);
    EXPECT_FALSE(puzzle.enableMovelines);
    Seconds(0.15f);
    EXPECT_TRUE(puzzle.enableMovelines);
    EXPECT_EQ(puzzle.currentLinea, 0);
    // About 0.05 s have passed since the sweep resumed, less than one step of 0.15 s, so the index
    // is still the starting one.
    EXPECT_EQ(puzzle.moveIndex, PuzzleStopAtTime::INDICE_INICIAL);
    EXPECT_EQ(sonido.Count("OnPuzzle(4)"), 0);
}

TEST_F(StopAtTimeTest, AMissOnRowFourWipesTheLockedRowsToo) {
    PuzzleStopAtTime& puzzle = OpenStarted();
    for (int r = 0; r < 4; ++r) LockRow(puzzle);
    ASSERT_EQ(puzzle.currentLinea, 4);
    // Twenty frames are about two steps, while the row is not complete until the seventh, around
    // frame 63. The tap is therefore sure to miss.
    Frames(20);  // the gap is in the row again
    ASSERT_NE(puzzle.moveIndex, PuzzleStopAtTime::FILA_COMPLETA);
    Press();
    for (engine::GameObject* bola : puzzle.bolas) EXPECT_EQ(SpriteName(*bola), kGris);
    for (auto* palos : {&puzzle.palitosH, &puzzle.palitosV})
        for (engine::GameObject* palo : *palos) {
            EXPECT_FALSE(Shown(*palo));
            // The sprite matters even on a hidden stick: the next sweep shows it again, and it
            // must come back black, not blue.
            EXPECT_EQ(SpriteName(*palo), kLineaNegra);
        }
    Seconds(0.55f);
    EXPECT_EQ(puzzle.currentLinea, 0);
    EXPECT_FALSE(data.solved);
}

TEST_F(StopAtTimeTest, LockingTheSixthRowSolvesWithTheWinSoundsAfterTheLastLock) {
    PuzzleStopAtTime& puzzle = OpenStarted();
    // Drops the sounds of the opening and the reveal, so the whole list can be compared below,
    // order included.
    sonido.calls.clear();
    for (int r = 0; r < 6; ++r) LockRow(puzzle);
    EXPECT_TRUE(data.solved);
    EXPECT_FALSE(puzzle.started);
    EXPECT_TRUE(puzzle.exiting);
    EXPECT_EQ(sonido.calls,
              (std::vector<std::string>{"OnPuzzle(4)", "OnPuzzle(4)", "OnPuzzle(4)", "OnPuzzle(4)", "OnPuzzle(4)",
                                        "OnPuzzle(4)", "OnPuzzle(1)", "OnPuzzle(2)", "Voice(9)"}));
    // The door and the flashback belong to the ending that follows the win, so they are checked
    // only after it has had time to run.
    Seconds(5.6f);
    EXPECT_EQ(escenario.setObjects, (std::vector<std::pair<std::string, bool>>{{"puerta_puzzle_tiempo", true}}));
    EXPECT_EQ(interfaz.flashbacks, std::vector<int>{4});
}

TEST_F(StopAtTimeTest, OnlyTheFreeSlotsCanBeHitAndTheLastPlacedBallStartsTheFirstRow) {
    data.ballsPositioned = 0;
    escenario.progreso.balls = 3;
    PuzzleStopAtTime& puzzle = Open<PuzzleStopAtTime>(data);
    int shapes = 0;
    // Each comparison adds 0 or 1, which counts the balls that have a pick shape. Just the three
    // slots may have one.
    for (engine::GameObject* bola : puzzle.bolas) shapes += bola->GetComponent<engine::PickShape>() != nullptr;
    EXPECT_EQ(shapes, 3);
    std::set<engine::GameObject*> slots;
    for (const char* name : {"ball1", "ball2", "ball3"}) {
        engine::GameObject* slot = UnderCamera(name);
        ASSERT_NE(slot, nullptr) << name;
        EXPECT_NE(slot->GetComponent<engine::PickShape>(), nullptr);
        EXPECT_EQ(SpriteName(*slot), kBlanca);
        slots.insert(slot);
    }
    EXPECT_EQ(slots.size(), 3u);

    PastReveal();
    EXPECT_FALSE(puzzle.started);
    // The list records every call in order, so this also shows that dragging was switched on once
    // only.
    EXPECT_EQ(interfaz.dragEnabled, std::vector<bool>{true});
    Press();  // taps before every ball is placed wipe nothing
    EXPECT_EQ(SpriteName(*UnderCamera("ball1")), kBlanca);

    // The balls go in out of order on purpose: the start depends on how many are placed, not on
    // which comes last.
    for (const char* name : {"ball2", "ball1"}) DragOver(*UnderCamera(name));
    EXPECT_FALSE(puzzle.started);
    engine::GameObject* ball1 = UnderCamera("ball1");
    EXPECT_EQ(SpriteName(*ball1), kGris);
    // A filled slot loses its shape, so it can't be hit again by a later drag.
    EXPECT_EQ(ball1->GetComponent<engine::PickShape>(), nullptr);
    DragOver(*UnderCamera("ball3"));
    EXPECT_TRUE(puzzle.started);
    EXPECT_TRUE(puzzle.enableMovelines);
    EXPECT_EQ(puzzle.currentLinea, 0);
    EXPECT_EQ(interfaz.dragEnabled, (std::vector<bool>{true, false}));
}

TEST_F(StopAtTimeTest, TheFreePlacesComeFromTheRunsSeedWhateverWasDrawnBefore) {
    data.ballsPositioned = 0;
    // The ball index of each free place, for a run seed and a shared stream as it stands.
    auto places = [&](std::uint64_t runSeed, std::int64_t stream) {
        engine.Use<engine::PlatformRandom>().Seed(runSeed);
        Quillfen::Math::Random::setSeed(stream);
        PuzzleStopAtTime& puzzle = Open<PuzzleStopAtTime>(data);
        std::vector<int> at(3, -1);
        for (int i = 0; i < PuzzleStopAtTime::NUM_BOLAS; ++i)
            for (int k = 1; k <= 3; ++k)
                if (puzzle.bolas[std::size_t(i)]->name() == "ball" + std::to_string(k)) at[std::size_t(k - 1)] = i;
        // The board is destroyed, the current puzzle cleared and a frame run before the next call
        // opens another, so each layout starts without the previous one.
        engine.scene().Destroy(&puzzle.gameObject());
        escenario.currentPuzzle = nullptr;
        Frames(1);
        return at;
    };
    const std::vector<int> first = places(7, 11);
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 3u) << "three distinct places";
    // The set above would also have three entries if one place were -1 and the others differed, so
    // missing names are ruled out separately.
    EXPECT_EQ(std::count(first.begin(), first.end(), -1), 0);
    // Another way to the puzzle draws other numbers before it: the same places.
    EXPECT_EQ(places(7, 987654), first);
    EXPECT_EQ(places(7, 3), first);
    // Another run seed lays out another board.
    EXPECT_NE(places(8, 11), first);
}

TEST_F(StopAtTimeTest, WithEverySlotFilledTheRevealStartsWithoutDragging) {
    PuzzleStopAtTime& puzzle = Open<PuzzleStopAtTime>(data);
    PastReveal();
    EXPECT_TRUE(puzzle.started);
    // With nothing left to place, dragging is never switched on or off, unlike the true and false
    // recorded when slots are free.
    EXPECT_TRUE(interfaz.dragEnabled.empty());
    for (engine::GameObject* bola : puzzle.bolas) EXPECT_EQ(bola->GetComponent<engine::PickShape>(), nullptr);
}

TEST_F(StopAtTimeTest, TheGridHasColumnZeroOnTheRightAndTurnedVerticalSticks) {
    PuzzleStopAtTime& puzzle = Open<PuzzleStopAtTime>(data);
    ASSERT_EQ(puzzle.bolas.size(), 36u);
    // Six rows of five sticks between neighbours, and below it five gaps between rows with six
    // sticks each: 30 either way, but indexed differently.
    ASSERT_EQ(puzzle.palitosH.size(), 30u);
    ASSERT_EQ(puzzle.palitosV.size(), 30u);
    ASSERT_NE(puzzle.fondoCuadricula, nullptr);
    EXPECT_EQ(puzzle.bolas[0]->parent(), puzzle.fondoCuadricula);
    EXPECT_EQ(puzzle.bolas[0]->name(), "bola(0,0)");
    // Balls are 0.53 apart and x falls as the column grows: 1.325 for column 0, 1.325 - 5 * 0.53 =
    // -1.325 for column 5.
    EXPECT_LT(glm::distance(puzzle.bolas[0]->transform().localPosition(), glm::vec3(1.325f, 1.325f, 10.0f)), 1e-5f);
    EXPECT_LT(glm::distance(puzzle.bolas[35]->transform().localPosition(), glm::vec3(-1.325f, -1.325f, 10.0f)), 1e-5f);
    EXPECT_EQ(puzzle.palitosH[6]->name(), "linea_1_1");
    // Index 6 is row 1, stick 1, as 5 * 1 + 1. It lies halfway between ball 1 at 0.795 and ball 2
    // at 0.265, so x is 0.53, and y is that of row 1.
    EXPECT_LT(glm::distance(puzzle.palitosH[6]->transform().localPosition(), glm::vec3(0.53f, 0.795f, 10.0f)), 1e-5f);
    // Both kinds of stick share the name pattern, so linea_1_1 exists twice and the lists, not the
    // names, tell them apart. Here the index is 6 * 1 + 1 = 7.
    EXPECT_EQ(puzzle.palitosV[7]->name(), "linea_1_1");
    EXPECT_LT(glm::distance(puzzle.palitosV[7]->transform().localPosition(), glm::vec3(0.795f, 0.53f, 10.0f)), 1e-5f);
    EXPECT_NEAR(puzzle.palitosV[7]->transform().localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_NEAR(puzzle.palitosH[7]->transform().localEulerAngles().z, 0.0f, 1e-3f);
}

}  // namespace
