// The puzzles' looks: the scene's material wins, then the asset list's colour, then plain grey with
// a log line; sprite paths come from the asset list or the kind's own fallback.
#include <gtest/gtest.h>

#include <fstream>

#include "KindsFixture.h"
#include "puzzles/AparienciaPuzzle.h"

namespace {

class AparienciaPuzzleTest : public puzzle_test::KindsFixture {
protected:
    void Lista(const std::string& text) {
        std::filesystem::create_directories(assets / "Puzzles");
        std::ofstream(assets / "Puzzles/CameraPuzzle.json") << text;
    }
};

TEST_F(AparienciaPuzzleTest, TheScenesMaterialThenTheAssetListsColourThenGreyWithALogLine) {
    Lista(R"({"materials": {"materialBolaMal": [0.1, 0.2, 0.3], "materialPaloBien": [0.9, 0.8, 0.7, 0.5]},
              "spriteConnectLinesBallNormal": "Puzzles/Otro/ball"})");
    camaraPuzzle->materialPaloMal = {};
    puzzle_test::LogCapture log;

    EXPECT_EQ(AparienciaPuzzle::Material(camaraPuzzle, resources, "materialBolaBien").name, "materialBolaBien");
    EXPECT_EQ(AparienciaPuzzle::Material(camaraPuzzle, resources, "materialBolaBien").color,
              camaraPuzzle->materialBolaBien.color);
    EXPECT_EQ(AparienciaPuzzle::Material(camaraPuzzle, resources, "materialPaloBien").color,
              glm::vec4(0.9f, 0.8f, 0.7f, 0.5f));
    // A scene material left as constructed counts as unset; the list gives the alpha of 1 it omits.
    camaraPuzzle->materialBolaMal = {};
    EXPECT_EQ(AparienciaPuzzle::Material(camaraPuzzle, resources, "materialBolaMal").color,
              glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(log.Count("No material"), 0);
    const engine::Material gris = AparienciaPuzzle::Material(camaraPuzzle, resources, "materialPaloMal");
    EXPECT_EQ(gris.color, glm::vec4(0.6f, 0.6f, 0.6f, 1.0f));
    EXPECT_EQ(log.Count("No material materialPaloMal"), 1);

    // The models' table holds only what resolves, without a warning.
    const auto tabla = AparienciaPuzzle::Materiales(camaraPuzzle, resources);
    EXPECT_EQ(tabla.count("materialPaloMal"), 0u);
    EXPECT_EQ(tabla.count("materialBolaMal"), 1u);
    EXPECT_EQ(log.Count("No material"), 1);

    // Only the camera it is given counts: without one the list or grey.
    EXPECT_EQ(AparienciaPuzzle::Material(nullptr, resources, "materialPaloBien").color,
              glm::vec4(0.9f, 0.8f, 0.7f, 0.5f));
    EXPECT_EQ(AparienciaPuzzle::Material(nullptr, resources, "materialBolaBien").color, gris.color);

    EXPECT_EQ(AparienciaPuzzle::RutaSprite(resources, "spriteConnectLinesBallNormal", "x"), "Puzzles/Otro/ball");
    EXPECT_EQ(AparienciaPuzzle::RutaSprite(resources, "spriteConnectLinesBallLlena", "Puzzles/ConnectLines/ball_llena"),
              "Puzzles/ConnectLines/ball_llena");
}

TEST_F(AparienciaPuzzleTest, ADamagedAssetListGivesGreyAndTheFallbackPaths) {
    Lista("{ not json");
    camaraPuzzle->materialBolaBien = {};
    puzzle_test::LogCapture log;
    EXPECT_EQ(AparienciaPuzzle::Material(camaraPuzzle, resources, "materialBolaBien").color,
              glm::vec4(0.6f, 0.6f, 0.6f, 1.0f));
    EXPECT_GE(log.Count("Puzzles/CameraPuzzle is not a JSON object"), 1);
    EXPECT_EQ(AparienciaPuzzle::RutaSprite(resources, "spriteConnectLinesTileConectado", "fallback"), "fallback");
    EXPECT_EQ(AparienciaPuzzle::Material(camaraPuzzle, nullptr, "materialBolaBien").name,
              "materialBolaBien");  // no resources at all
}

}  // namespace
