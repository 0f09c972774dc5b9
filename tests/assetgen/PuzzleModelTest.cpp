// Puzzle models: sticks and balls under "grupo", hit shapes on the balls, an authored
// orientation away from both solutions; the rotate-ball sphere with its balls and sockets.
#include "PuzzleBuilder.h"

#include <gtest/gtest.h>

#include <set>

namespace inward::assetgen {
namespace {

Quat QuatOf(const nlohmann::ordered_json& j) {
    return {j["x"].get<double>(), j["y"].get<double>(), j["z"].get<double>(), j["w"].get<double>()};
}

TEST(PuzzleBuilder, EulerFollowsTheStageConvention) {
    // Half a turn about x then half about y is half a turn about z (the rotation puzzle's second solution).
    EXPECT_NEAR(PuzzleBuilder::AngleBetween(PuzzleBuilder::FromEuler(180, 180, 0), Quat{0, 0, 1, 0}), 0, 1e-6);
    EXPECT_NEAR(PuzzleBuilder::AngleBetween(PuzzleBuilder::FromEuler(0, 0, 90), Quat{}), 90, 1e-6);
    EXPECT_NEAR(PuzzleBuilder::AngleBetween(PuzzleBuilder::FromEuler(412, 131, 569), PuzzleBuilder::FromEuler(52, 131, 209)), 0, 1e-6);
}

class RotationModels : public ::testing::TestWithParam<bool> {};

TEST_P(RotationModels, SticksAndBallsUnderGrupoAwayFromBothSolutions) {
    const auto model = PuzzleBuilder::RotationModel("puzzle_prueba", GetParam());
    const Quat authored = QuatOf(model["localRotation"]);
    EXPECT_GT(PuzzleBuilder::AngleBetween(authored, Quat{}), 5.0);
    EXPECT_GT(PuzzleBuilder::AngleBetween(authored, PuzzleBuilder::FromEuler(180, 180, 0)), 5.0);
    ASSERT_EQ(model["children"].size(), 1u);
    const auto& grupo = model["children"][0];
    EXPECT_EQ(grupo["name"], "grupo");
    int sticks = 0, balls = 0;
    std::set<std::string> names;
    for (const auto& c : grupo["children"]) {
        const std::string name = c["name"];
        EXPECT_TRUE(names.insert(name).second) << "names must be unique: " << name;
        if (name.find("Cylinder") != std::string::npos) ++sticks;
        if (name.find("Sphere") != std::string::npos) {
            ++balls;
            EXPECT_TRUE(c.contains("collider")) << name << " needs a hit shape";
        }
    }
    EXPECT_GE(balls, 2) << "two slots";
    EXPECT_GE(sticks, balls - 1);
}

INSTANTIATE_TEST_SUITE_P(RotationAndUnravel, RotationModels, ::testing::Bool());

TEST(PuzzleBuilder, SphereHasItsSlotBallsSocketsAndPhysics) {
    const auto m = PuzzleBuilder::SphereModel();
    ASSERT_TRUE(m.contains("rigidBody"));
    EXPECT_GT(m["rigidBody"]["mass"].get<double>(), 0);
    EXPECT_GT(m["rigidBody"]["angularDrag"].get<double>(), 0);
    std::set<std::string> balls;
    int sockets = 0;
    for (const auto& c : m["children"]) {
        if (c.value("behaviour", "") == "RecuerdoGravedad") {
            balls.insert(c["name"].get<std::string>());
            EXPECT_TRUE(c.contains("rigidBody") && c.contains("trigger"));
        }
        if (c.value("tag", "") == "MAGNET") {
            ++sockets;
            EXPECT_EQ(c["behaviour"], "ZonaGravedadRecuerdo");
        }
    }
    for (const char* slot : {"bolica_4", "bolica_6", "bolica_7"}) {
        EXPECT_TRUE(balls.count(slot)) << slot;
    }
    EXPECT_GE(sockets, static_cast<int>(balls.size())) << "every ball must be able to rest in a socket";
}

}  // namespace
}  // namespace inward::assetgen
