// The three kinds on the asset build's own models, templates and looks (skipped without an asset
// build): the models load with their sticks, balls and hit shapes, away from both solutions; the
// connect-lines board shows its line pictures; both are played to a solve through the pointer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "KindsFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PickShape.h"
#include "puzzles/PuzzleConnectLines.h"
#include "puzzles/PuzzleRotation.h"
#include "puzzles/PuzzleUnravel.h"

namespace {

// The environment variable wins over the build directory whenever it is set, and the folder is not
// checked here; SetUp does that.
std::filesystem::path AssetBuild() {
    if (const char* dir = std::getenv("INWARD_PUZZLE_ASSETS")) return dir;
    return std::filesystem::path(INWARD_BINARY_DIR) / "assets";
}

class PuzzleKindsAssetsTest : public puzzle_test::KindsFixture {
protected:
    // Runs after the constructor of KindsFixture and takes back the looks set there. GTEST_SKIP in
    // SetUp leaves the function at once and keeps the test body from running.
    void SetUp() override {
        if (!std::filesystem::exists(AssetBuild() / "Puzzles" / "Rotation"))
            GTEST_SKIP() << "no asset build at " << AssetBuild()
                         << " (build the assets target or set INWARD_PUZZLE_ASSETS)";
        // The root and the image loaders must be in place before a test calls Abrir, as opening a
        // puzzle is what loads its model and pictures.
        resources->setRoot(AssetBuild());
        engine::ImageFile::RegisterLoaders(*resources);
        // As the game's wiring leaves the camera: templates from the prefabs, looks from the asset list.
        camaraPuzzle->templateFlashPuerta = nullptr;
        camaraPuzzle->templateFlashPuertaDos = nullptr;
        camaraPuzzle->materialBolaBien = {};
        camaraPuzzle->materialBolaMal = {};
        camaraPuzzle->materialPaloMal = {};
        camaraPuzzle->spriteConnectLinesBallLlena = nullptr;
        camaraPuzzle->spriteConnectLinesBallNormal = nullptr;
        camaraPuzzle->spriteConnectLinesTileConectado = nullptr;
    }
};

struct ModelCase {
    PuzzleData::TYPE type;
    const char* id;
};

class PuzzleKindsModelTest : public PuzzleKindsAssetsTest, public testing::WithParamInterface<ModelCase> {};

TEST_P(PuzzleKindsModelTest, TheLevelsModelTakesBallsWhereItsSpheresAreAndIsSolvedByBothHalves) {
    PuzzleData data = Registro(GetParam().type, GetParam().id, 0);
    difusor.progreso.balls = 2;
    // Both kinds are opened as PuzzleRotation. This works for UNRAVEL because its behaviour
    // derives from that class; otherwise the cast in Abrir would give null.
    PuzzleRotation& puzzle = Abrir<PuzzleRotation>(data);
    ASSERT_NE(puzzle.puzzOg.get(), nullptr);
    EXPECT_GE(puzzle.palos.size(), 2u);
    ASSERT_GE(puzzle.bolas.size(), 2u);
    // The pointer finds a ball through its PickShape, so without one the ball could not be filled
    // by a drag.
    for (const engine::GameObject* bola : puzzle.bolas) EXPECT_NE(bola->GetComponent<engine::PickShape>(), nullptr);
    // The fixture's own materialPaloMal has a red of 0.6, so 0.55 can only come from the asset
    // list.
    EXPECT_NEAR(MaterialOf(*puzzle.palos[0])->color.r, 0.55f, 1e-4f);  // the asset list's materialPaloMal
    // A model that started within 5 degrees of a solution would solve that half without being
    // turned.
    EXPECT_GT(PuzzleRotation::Angulo(glm::quat(1, 0, 0, 0), puzzle.OrientacionModelo()), 5.0f);
    EXPECT_GT(PuzzleRotation::Angulo(PuzzleRotation::MediaVuelta(), puzzle.OrientacionModelo()), 5.0f);
    ASSERT_NE(puzzle.Flashpuerta(), nullptr);

    PastReveal();
    // The first two balls are the slots. Filling both uses up the two balls carried and starts the
    // puzzle.
    for (int i : {0, 1}) DragOver(*puzzle.bolas[i]);
    ASSERT_TRUE(puzzle.started);
    EXPECT_EQ(difusor.progreso.balls, 0);
    // The orientation is set directly, without a drag. Each wait of 1.1 s outlasts the one-second
    // pause that follows a half; the second half would not be looked at during it.
    puzzle.puzzOg->transform().setRotation(glm::quat(1, 0, 0, 0));
    Seconds(1.1f);
    puzzle.puzzOg->transform().setRotation(PuzzleRotation::MediaVuelta());
    Seconds(1.1f);
    EXPECT_TRUE(data.solved1 && data.solved2 && data.solved);
}

INSTANTIATE_TEST_SUITE_P(Level, PuzzleKindsModelTest,
                         testing::Values(ModelCase{PuzzleData::TYPE::ROTATION, "puzzle_pulpo"},
                                         ModelCase{PuzzleData::TYPE::UNRAVEL, "puzzle_desenredo"}));

TEST_F(PuzzleKindsAssetsTest, ConnectLinesShowsItsLinePicturesAndIsSolvedByTapsOnTheDrawnTiles) {
    PuzzleData data = Registro(PuzzleData::TYPE::CONNECT_LINES, "puzzle_lineas", 2);
    PuzzleConnectLines& puzzle = Abrir<PuzzleConnectLines>(data);
    ASSERT_EQ(puzzle.tiles.size(), 16u);
    ASSERT_NE(puzzle.sprTileConectado, nullptr);
    ASSERT_NE(puzzle.sprBallLlena, nullptr);
    for (int i = 0; i < 16; ++i) {
        const engine::GameObject* lineas = puzzle.tiles[i]->FindDeep("Lineas");
        ASSERT_NE(lineas, nullptr) << "tile " << i;
        // The picture's number is the tile's index, so this also checks that the pictures lie in
        // board order.
        EXPECT_EQ(SpriteName(*lineas), "Puzzles/ConnectLines/linea_" + std::to_string(i));
    }
    ASSERT_NE(puzzle.Flashpuerta(), nullptr);

    PastReveal();
    for (int i = 0; i < 16; ++i) {
        const int z = PuzzleConnectLines::Cuarto(puzzle.tiles[i]->transform().localEulerAngles().z);
        // Each tap takes 90 off, so the count is the distance down to the target. From 0 to a
        // target of 90 it is (-90 / 90 + 4) % 4 = 3, by way of 270 and 180. The + 4 keeps the
        // remainder from being negative.
        const int taps = ((z - static_cast<int>(PuzzleConnectLines::rots[i])) / 90 + 4) % 4;
        for (int k = 0; k < taps; ++k) {
            TapOn(*puzzle.tiles[i]);
            Seconds(PuzzleConnectLines::GIRO + 0.05f);
        }
    }
    // A board drawn already on the figure needs one full round of a tile.
    if (!data.solved)
        for (int k = 0; k < 4; ++k) {
            // The win test runs only after a move, so a board that needed no taps is still
            // unsolved here. Four quarters bring tile 0 back to its target, and the last of them
            // is the move that counts.
            TapOn(*puzzle.tiles[0]);
            Seconds(PuzzleConnectLines::GIRO + 0.05f);
        }
    EXPECT_TRUE(data.solved);
    EXPECT_EQ(SpriteName(*puzzle.tiles[3]), "Puzzles/ConnectLines/tile_conectado");
}

}  // namespace
