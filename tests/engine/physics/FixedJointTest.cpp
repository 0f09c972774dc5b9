/*
 * Checks that a FixedJoint carries a ball round with a spinning sphere, pins it in place when no
 * partner is set, and lets go once the joint is disabled or a body goes away. SetUp builds both
 * bodies at rest, and the tests with a partner step once for the joint to take hold before they
 * change anything. After that, holding() and the ball's position tell the outcome.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"
#include "engine/physics/FixedJoint.h"

using namespace physics_test;

namespace {

class FixedJointTest : public PhysicsTest {
public:
    // A sphere spinning about z at pi rad/s and a ball beside it, free of gravity unless asked.
    GameObject* sphere = nullptr;
    GameObject* ball = nullptr;
    void SetUp() override {
        // The surfaces are 0.4 apart (1.0 - 0.5 - 0.1), so contact cannot carry the ball along;
        // only a joint can.
        sphere = &Ball("sphere", {}, 0.5f, false, true);
        sphere->GetComponent<RigidBody>()->angularDrag = 0.0f;
        // A thousand times the ball's mass, so the joint's pull hardly slows the spin.
        sphere->GetComponent<RigidBody>()->mass = 50.0f;
        ball = &Ball("ball", {1.0f, 0.0f, 0.0f}, 0.1f, false, true);
        ball->GetComponent<RigidBody>()->mass = 0.05f;
    }
    void Spin() { sphere->GetComponent<RigidBody>()->setAngularVelocity({0.0f, 0.0f, 3.14159265f}); }
};

}  // namespace

TEST_F(FixedJointTest, JoinedBallTurnsWithTheSphere) {
    auto& joint = ball->AddComponent<FixedJoint>();
    joint.connectedBody = sphere->GetComponent<RigidBody>();
    Steps(1);
    EXPECT_TRUE(joint.holding());
    Spin();
    Steps(25);  // half a second: a quarter turn
    const glm::vec3 p = ball->transform().position();
    EXPECT_NEAR(p.x, 0.0f, 0.03f);
    EXPECT_NEAR(p.y, 1.0f, 0.03f);
    // Let go: it flies off along its last velocity instead of turning further.
    joint.enabled = false;
    Steps(1);
    EXPECT_FALSE(joint.holding());
    const glm::vec3 released = ball->transform().position();
    Steps(25);
    // At about 3.14 units/s the free ball covers some 1.5 units along the tangent; still turning,
    // it would stay 1 from the centre.
    EXPECT_GT(glm::length(ball->transform().position()), glm::length(released) + 0.3f);
}

TEST_F(FixedJointTest, JointWithoutABodyHoldsInTheWorld) {
    ball->GetComponent<RigidBody>()->useGravity = true;
    auto& joint = ball->AddComponent<FixedJoint>();
    Steps(50);
    EXPECT_TRUE(joint.holding());
    EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.01f);
}

TEST_F(FixedJointTest, GoneOrInactiveBodiesEndTheHold) {
    auto& joint = ball->AddComponent<FixedJoint>();
    joint.connectedBody = sphere->GetComponent<RigidBody>();
    Steps(1);
    ASSERT_TRUE(joint.holding());
    sphere->SetActive(false);
    Steps(1);
    EXPECT_FALSE(joint.holding());
    sphere->SetActive(true);
    Steps(1);
    EXPECT_TRUE(joint.holding());
    engine.scene().DestroyImmediate(sphere);
    // No step lies between the destruction and this check, so the joint must notice at once.
    EXPECT_FALSE(joint.holding());
    // Gravity tells the cases apart: a joint that fell back to holding in the world would keep the
    // ball near y = 0.
    ball->GetComponent<RigidBody>()->useGravity = true;
    Steps(10);
    EXPECT_FALSE(joint.holding()) << "a destroyed partner is not the world";
    EXPECT_LT(ball->transform().position().y, -0.05f);
    ball->RemoveComponent(ball->GetComponent<RigidBody>());
    Steps(1);
    EXPECT_FALSE(joint.holding());
}
