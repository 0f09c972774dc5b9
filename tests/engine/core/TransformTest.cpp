/*
 * Checks the rotation order and the conversion between local and world values that objects placed
 * under a parent rely on. Angles are in degrees, and vectors are compared with a tolerance because
 * the results pass through quaternions and floats.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {
void ExpectVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, EulerAnglesRoundTripAndNormalise) {
    struct Case {
        glm::vec3 in, out;
    };
    // Angles read back lie from 0 up to 360: -90 returns as 270 and 450 as 90.
    const Case cases[] = {
        {{0, 0, 90}, {0, 0, 90}},      {{0, 0, -90}, {0, 0, 270}},   {{0, 0, 450}, {0, 0, 90}},
        {{30, 0, 0}, {30, 0, 0}},      {{0, 45, 0}, {0, 45, 0}},     {{20, 40, 60}, {20, 40, 60}},
        {{350, 10, 200}, {350, 10, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        ExpectVec(EulerFromQuat(QuatFromEuler(c.in)), c.out, 2e-3f);
    }
}

TEST(Transform, EulerComposesZThenXThenY) {
    // About fixed axes: z first, then x, then y. The x axis turned 90 about z points up; turning that
    // 90 about x leaves it, and 90 about y leaves it up too.
    const glm::quat q = QuatFromEuler({90, 0, 90});
    // Step by step, (1,0,0) turns about z to (0,1,0), then about x to (0,0,1).
    ExpectVec(q * glm::vec3(1, 0, 0), {0, 0, 1});
    const glm::quat zThenY = QuatFromEuler({0, 90, 90});
    ExpectVec(zThenY * glm::vec3(1, 0, 0), {0, 1, 0});
    // The z turn leaves this axis alone, and the y turn takes it to (1,0,0).
    ExpectVec(zThenY * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST(Transform, WorldValuesFollowTheParentChain) {
    Engine engine;
    GameObject& parent = engine.scene().CreateGameObject("parent");
    GameObject& child = parent.CreateChild("child");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 0, 90});
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({1, 0, 0});
    // Scale, rotate, then move: (1,0,0) becomes (2,0,0), then (0,2,0), then (10,2,0).
    ExpectVec(child.transform().position(), {10, 2, 0});
    EXPECT_NEAR(child.transform().eulerAngles().z, 90.0f, 1e-3f);

    child.transform().setPosition({10, 0, 5});
    // The way back: (10,0,5) less the parent's position is (0,0,5), which the z turn leaves alone
    // and the scale of 2 halves.
    ExpectVec(child.transform().localPosition(), {0, 0, 2.5f});
    ExpectVec(child.transform().InverseTransformPoint(child.transform().TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(Transform, ReparentingKeepsWorldPlacementWhenAsked) {
    Engine engine;
    GameObject& a = engine.scene().CreateGameObject("a");
    GameObject& b = engine.scene().CreateGameObject("b");
    a.transform().setLocalPosition({5, 5, 0});
    b.transform().setLocalPosition({1, 2, 3});
    b.transform().setLocalEulerAngles({0, 0, 30});
    b.SetParent(&a, true);
    ExpectVec(b.transform().position(), {1, 2, 3});
    EXPECT_NEAR(b.transform().eulerAngles().z, 30.0f, 1e-3f);
    b.SetParent(nullptr, false);
    // Keeping the world place under a made the local position (1,2,3) - (5,5,0) = (-4,-3,3).
    // Detaching with false keeps those local numbers, which now count as world values.
    ExpectVec(b.transform().position(), {-4, -3, 3});
    EXPECT_EQ(engine.scene().roots().size(), 2u);
}
