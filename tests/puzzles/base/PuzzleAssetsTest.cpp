// Both puzzles on the asset build's own pictures and door-flash prefab (skipped without an asset
// build): every picture loads, the flash comes from its prefab, and the boxes fitted to the real
// sprites take the pointer where the balls are drawn.
#include <gtest/gtest.h>

#include <cstdlib>

#include "PuzzleFixture.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PickShape.h"
#include "puzzles/PuzzleLightsOut.h"
#include "puzzles/PuzzleStopAtTime.h"

namespace {

std::filesystem::path AssetBuild() {
    if (const char* dir = std::getenv("INWARD_PUZZLE_ASSETS")) return dir;
    return std::filesystem::path(INWARD_BINARY_DIR) / "assets";
}

class PuzzleAssetsTest : public puzzle_test::PuzzleFixture {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(AssetBuild() / "Puzzles" / "LightsOut"))
            GTEST_SKIP() << "no asset build at " << AssetBuild()
                         << " (build the assets target or set INWARD_PUZZLE_ASSETS)";
        resources->setRoot(AssetBuild());
        engine::ImageFile::RegisterLoaders(*resources);
        camaraPuzzle->templateFlashPuertaDos = nullptr;  // as when the scene set no template
    }
};

TEST_F(PuzzleAssetsTest, LightsOutLoadsItsPicturesAndIsSolvedByPointerOnTheDrawnBalls) {
    PuzzleData data = Record(PuzzleData::TYPE::LIGHTS_OUT, 3);
    PuzzleLightsOut& puzzle = Open<PuzzleLightsOut>(data);
    for (const auto* sprite : {&puzzle.sprBolaAzul, &puzzle.sprBolaBlanca, &puzzle.sprBolaGris,
                               &puzzle.sprCuadriculaAzul, &puzzle.sprCuadriculaBlanca})
        EXPECT_NE(*sprite, nullptr);
    engine::GameObject* flash = puzzle.Flashpuerta();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(SpriteName(*flash).rfind("Puzzles/FlashPuerta/flashpuerta", 0), 0u) << SpriteName(*flash);
    EXPECT_EQ(flash->layer(), engine::RenderLayers::kPuzzles);
    EXPECT_EQ(flash->transform().localScale(), glm::vec3(0.65f));

    PastReveal();
    for (int p : {5, 6, 7, 8, 9, 15, 16, 17, 18, 19, 10, 14}) TapOn(*puzzle.bolas[p]);
    EXPECT_TRUE(data.solved);
}

TEST_F(PuzzleAssetsTest, StopAtTimeLoadsItsPicturesAndItsSlotsTakeBallsWhereTheyAreDrawn) {
    PuzzleData data = Record(PuzzleData::TYPE::STOP_AT_TIME, 0);
    escenario.progreso.balls = 3;
    PuzzleStopAtTime& puzzle = Open<PuzzleStopAtTime>(data);
    for (const auto* sprite :
         {&puzzle.sprBolaAzul, &puzzle.sprBolaBlanca, &puzzle.sprBolaGris, &puzzle.sprLineaNegra, &puzzle.sprLineaAzul})
        EXPECT_NE(*sprite, nullptr);
    ASSERT_NE(puzzle.Flashpuerta(), nullptr);
    PastReveal();
    for (const char* name : {"ball1", "ball2", "ball3"}) DragOver(*UnderCamera(name));
    EXPECT_TRUE(puzzle.started);
    EXPECT_EQ(escenario.progreso.balls, 0);
}

}  // namespace
