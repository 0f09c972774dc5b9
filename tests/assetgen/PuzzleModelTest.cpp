// Puzzle models: sticks and balls under "grupo", hit shapes on the balls, an authored
// orientation away from both solutions; the rotate-ball sphere with its balls and sockets.
#include "PuzzleBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace inward::assetgen {
namespace {

// Fills the Quat by position, so the order x, y, z, w must match the order of its fields.
Quat QuatOf(const nlohmann::ordered_json& j) {
    return {j["x"].get<double>(), j["y"].get<double>(), j["z"].get<double>(), j["w"].get<double>()};
}

TEST(PuzzleBuilder, EulerFollowsTheStageConvention) {
    // Half a turn about x then half about y is half a turn about z (the rotation puzzle's second solution).
    EXPECT_NEAR(PuzzleBuilder::AngleBetween(PuzzleBuilder::FromEuler(180, 180, 0), Quat{0, 0, 1, 0}), 0, 1e-6);
    // Angles are in degrees, and a default Quat stands for no rotation: a quarter turn about z is
    // 90 away from it.
    EXPECT_NEAR(PuzzleBuilder::AngleBetween(PuzzleBuilder::FromEuler(0, 0, 90), Quat{}), 90, 1e-6);
    // Whole turns make no difference: 412 is 360 + 52 and 569 is 360 + 209, so both sides are the
    // same orientation.
    EXPECT_NEAR(PuzzleBuilder::AngleBetween(PuzzleBuilder::FromEuler(412, 131, 569), PuzzleBuilder::FromEuler(52, 131, 209)), 0, 1e-6);
}

// The parameter is passed on as RotationModel's second argument, and both values must meet the
// same rules.
class RotationModels : public ::testing::TestWithParam<bool> {};

TEST_P(RotationModels, SticksAndBallsUnderGrupoAwayFromBothSolutions) {
    const auto model = PuzzleBuilder::RotationModel("puzzle_prueba", GetParam());
    const Quat authored = QuatOf(model["localRotation"]);
    // The solutions are no rotation and a half turn about z, written here as (180, 180, 0). A
    // model within 5 degrees of either would start out solved or nearly so.
    EXPECT_GT(PuzzleBuilder::AngleBetween(authored, Quat{}), 5.0);
    EXPECT_GT(PuzzleBuilder::AngleBetween(authored, PuzzleBuilder::FromEuler(180, 180, 0)), 5.0);
    // ASSERT, because the first child is indexed on the next line.
    ASSERT_EQ(model["children"].size(), 1u);
    const auto& grupo = model["children"][0];
    EXPECT_EQ(grupo["name"], "grupo");
    int sticks = 0, balls = 0;
    std::set<std::string> names;
    for (const auto& c : grupo["children"]) {
        const std::string name = c["name"];
        // insert() reports false in .second when the name is already in the set, which is how a
        // duplicate is found.
        EXPECT_TRUE(names.insert(name).second) << "names must be unique: " << name;
        // Parts are told apart by a word in their name, so renaming the cylinders or spheres in
        // the builder would leave these counts at zero.
        if (name.find("Cylinder") != std::string::npos) ++sticks;
        if (name.find("Sphere") != std::string::npos) {
            ++balls;
            EXPECT_TRUE(c.contains("collider")) << name << " needs a hit shape";
        }
    }
    EXPECT_GE(balls, 2) << "two slots";
    // Joining balls into one connected shape takes at least one stick fewer than there are balls:
    // three balls need two.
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
        // value() with a default lets children without this key pass through as an empty string
        // instead of failing.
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
    // The count is compared with the set of ball names, so two balls sharing a name would count as
    // one here.
    EXPECT_GE(sockets, static_cast<int>(balls.size())) << "every ball must be able to rest in a socket";
}


TEST(PuzzleBuilder, SphereBallsStartApartFromTheSocketsAndTheSlotBallsFaceThePlayer) {
    const auto m = PuzzleBuilder::SphereModel();
    // The same angles as in the Euler test above, equal to (52, 131, 209). Ball and socket
    // positions are checked with the sphere turned this way.
    const Quat q = PuzzleBuilder::FromEuler(412, 131, 569);
    // Turns a child's local position by q. There is no shift or scale, so the sphere's centre
    // stays at the origin and distances from it are unchanged.
    auto world = [&](const nlohmann::ordered_json& p) {
        // v' = q v q*
        const Quat v{p["x"].get<double>(), p["y"].get<double>(), p["z"].get<double>(), 0};
        // The quaternion product, which depends on order: mul(a, b) applies b first and then a.
        auto mul = [](const Quat& a, const Quat& b) {
            return Quat{a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                        a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
        };
        // For a unit quaternion the inverse is the conjugate, made by negating x, y and z. The
        // point goes in with w = 0, and the turned point is read back from x, y and z.
        const Quat r = mul(mul(q, v), Quat{-q.x, -q.y, -q.z, q.w});
        return std::array<double, 3>{r.x, r.y, r.z};
    };
    auto distance = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    };
    std::vector<std::pair<std::string, std::array<double, 3>>> balls, sockets;
    // Each ball or socket overwrites its radius, so the pair check below uses the last one seen
    // for all of them and relies on balls sharing one trigger size and sockets another.
    double ballTrigger = 0, socketTrigger = 0;
    for (const auto& c : m["children"]) {
        const auto w = world(c["localPosition"]);
        const double scale = c["localScale"]["x"].get<double>();
        if (c.value("behaviour", "") == "RecuerdoGravedad") {
            balls.emplace_back(c["name"].get<std::string>(), w);
            // The trigger radius is given in the child's own units; multiplying by its scale puts
            // it in the same units as the positions.
            ballTrigger = c["trigger"]["radius"].get<double>() * scale;
            EXPECT_NEAR(distance(w, {0, 0, 0}), PuzzleBuilder::kSphereRadius + PuzzleBuilder::kSphereBallRadius, 1e-9)
                << "resting on the surface";
        } else if (c.value("tag", "") == "MAGNET") {
            sockets.emplace_back(c["name"].get<std::string>(), w);
            socketTrigger = c["trigger"]["radius"].get<double>() * scale;
        }
    }
    // The exact counts also guard the loops below, which would pass without checking a pair if
    // either list were empty.
    ASSERT_EQ(balls.size(), 7u);
    ASSERT_EQ(sockets.size(), 7u);
    // No ball starts caught, nor near enough for the first nudge to catch it.
    for (const auto& [ball, b] : balls)
        for (const auto& [socket, s] : sockets)
            EXPECT_GT(distance(b, s), 2 * (ballTrigger + socketTrigger)) << ball << " near " << socket;
    // Starting k at i + 1 visits each pair once, 21 pairs for seven balls. Centres more than four
    // radii apart leave a gap wider than a whole ball between two surfaces.
    for (std::size_t i = 0; i < balls.size(); ++i)
        for (std::size_t k = i + 1; k < balls.size(); ++k)
            EXPECT_GT(distance(balls[i].second, balls[k].second), 4 * PuzzleBuilder::kSphereBallRadius);
    // The slot balls are on the half turned to the player (towards -z).
    for (const auto& [ball, b] : balls) {
        // The z value is the one after the turn by q, so changing the starting angles or a slot
        // ball's local position can break this check.
        if (ball == "bolica_4" || ball == "bolica_6" || ball == "bolica_7") {
            EXPECT_LT(b[2], -1.0) << ball;
        }
    }
}

}  // namespace
}  // namespace inward::assetgen
