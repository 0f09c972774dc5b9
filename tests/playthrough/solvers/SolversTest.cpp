// The solvers' own reasoning, without the game: the taps a connect-lines tile needs, the presses that
// switch a lights-out board off (checked with the game's own FlipInArray), and the drags that turn a
// rotation or unravel model to its two solutions (checked with the game's own angles).
#include <gtest/gtest.h>

#include <random>

#include "engine/core/GameObject.h"
#include "playthrough/solvers/ConnectLines.h"
#include "playthrough/solvers/LightsOut.h"
#include "playthrough/solvers/Rotation.h"
#include "engine/input/Input.h"
#include "puzzles/PuzzleConnectLines.h"
#include "puzzles/PuzzleRotation.h"

namespace {

struct TapCase {
    float current, target;
    int taps;
};

class ConnectLinesTaps : public testing::TestWithParam<TapCase> {};

TEST_P(ConnectLinesTaps, EachTapTakesAQuarterOffTheTileUntilItIsOnTarget) {
    const TapCase c = GetParam();
    const int taps = solve::TapsConnectLines(c.current, c.target);
    EXPECT_EQ(taps, c.taps);
    // Played out the game's way: every tap lowers the angle by 90.
    EXPECT_EQ(PuzzleConnectLines::Cuarto(c.current - 90.0f * float(taps)), PuzzleConnectLines::Cuarto(c.target));
}

INSTANTIATE_TEST_SUITE_P(Angles, ConnectLinesTaps,
                         testing::Values(TapCase{0, 0, 0}, TapCase{90, 0, 1}, TapCase{180, 0, 2}, TapCase{270, 0, 3},
                                         TapCase{0, 270, 1}, TapCase{0, 90, 3}, TapCase{-90, 270, 0},
                                         TapCase{359.6f, 0, 0}, TapCase{450, 180, 3}, TapCase{89.7f, 270, 2}));

int On(const PuzzleLightsOut::Estado& e) {
    int n = 0;
    for (int s : e) n += s;
    return n;
}

TEST(LightsOutPresses, TheFixedStartGoesOffWithNoMorePressesThanTheKnownTwelve) {
    PuzzleLightsOut::Estado e = PuzzleLightsOut::EstadoInicial();
    const auto presses = solve::PressesLightsOut(e);
    ASSERT_TRUE(presses);
    EXPECT_LE(presses->size(), 12u);
    for (int p : *presses) PuzzleLightsOut::FlipInArray(e, p);
    EXPECT_TRUE(PuzzleLightsOut::Apagado(e)) << On(e) << " still on";
}

TEST(LightsOutPresses, EveryBoardMadeByPressesGoesOffAndNoOtherDoes) {
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        PuzzleLightsOut::Estado e{};
        int made = 0;
        for (int p = 0; p < PuzzleLightsOut::NUM_BOLAS; ++p)
            if (random() % 3 == 0) {
                PuzzleLightsOut::FlipInArray(e, p);
                ++made;
            }
        const auto presses = solve::PressesLightsOut(e);
        ASSERT_TRUE(presses) << "round " << round;
        EXPECT_LE(int(presses->size()), made);
        for (int p : *presses) PuzzleLightsOut::FlipInArray(e, p);
        EXPECT_TRUE(PuzzleLightsOut::Apagado(e)) << "round " << round;
    }
    // A lone corner is beyond every set of presses on a 5 x 5 board.
    PuzzleLightsOut::Estado corner{};
    corner[0] = 1;
    EXPECT_FALSE(solve::PressesLightsOut(corner));
    EXPECT_EQ(solve::PressesLightsOut(PuzzleLightsOut::Estado{}), std::vector<int>{});
}

}  // namespace

// The rotation and unravel kinds: the two drags, turned into the model's angles as the game turns them
// (right lowers xDeg, up raises yDeg, per pixel) with the two decimals a script keeps, bring the model
// within the game's tolerance of home and then of the half turn, from wherever it stands.
TEST(RotationMoves, TheTwoDragsReachHomeAndThenTheHalfTurnFromAnyStart) {
    const glm::vec2 starts[] = {{PuzzleRotation::X_DEG_INICIAL, PuzzleRotation::Y_DEG_INICIAL},
                                {0.0f, 0.0f},
                                {-130.0f, 725.0f},
                                {359.0f, 1.0f}};
    const float perPixel = float(PuzzleRotation::SPEED) * engine::Input::kMouseAxisScale;
    for (const glm::vec2 start : starts) {
        SCOPED_TRACE(testing::Message() << start.x << ", " << start.y);
        float x = start.x, y = start.y;
        const auto moves = solve::MovesRotation(x, y, PuzzleRotation::SPEED);
        ASSERT_EQ(moves.size(), 2u);
        const glm::quat aims[] = {glm::quat(1.0f, 0.0f, 0.0f, 0.0f), PuzzleRotation::MediaVuelta()};
        for (std::size_t k = 0; k < 2; ++k) {
            const glm::vec2 pixels = glm::round(moves[k] * 100.0f) / 100.0f;
            x -= pixels.x * perPixel;
            y += pixels.y * perPixel;
            EXPECT_LE(PuzzleRotation::Angulo(aims[k], PuzzleRotation::Orientacion(x, y)), PuzzleRotation::TOLERANCIA)
                << "drag " << k + 1;
        }
    }
}
