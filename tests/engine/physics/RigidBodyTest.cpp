#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/PickShape.h"
#include "engine/render/Picker.h"

using namespace physics_test;

namespace {

constexpr float kDt = Time::kFixedDeltaTime;

// The angle turned about world z since the identity, radians in (-pi, pi].
float TurnAboutZ(const glm::quat& q) {
    const glm::vec3 x = q * glm::vec3(1, 0, 0);
    return std::atan2(x.y, x.x);
}

}  // namespace

TEST_F(PhysicsTest, BodiesFallUnderTheGravityTheyAreGiven) {
    // Semi-implicit Euler at 0.02 s: after n steps v = g n dt and the drop is g dt^2 n (n + 1) / 2.
    struct Case {
        const char* name;
        glm::vec3 worldGravity;
        bool useGravity;
        bool kinematic;
        glm::vec3 expectedAcceleration;
    };
    const Case cases[] = {
        {"default gravity", PhysicsWorld::kDefaultGravity, true, false, {0.0f, -9.81f, 0.0f}},
        {"gravity off on the body", PhysicsWorld::kDefaultGravity, false, false, {0.0f, 0.0f, 0.0f}},
        {"world gravity zero", {0.0f, 0.0f, 0.0f}, true, false, {0.0f, 0.0f, 0.0f}},
        {"world gravity sideways", {2.0f, 0.0f, -1.0f}, true, false, {2.0f, 0.0f, -1.0f}},
        {"kinematic body ignores gravity", PhysicsWorld::kDefaultGravity, true, true, {0.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scene().DestroyAll();
        world().setGravity(c.worldGravity);
        GameObject& ball = Ball("ball", {0.0f, 10.0f, 0.0f}, 0.5f, false, true);
        auto& body = *ball.GetComponent<RigidBody>();
        body.useGravity = c.useGravity;
        body.isKinematic = c.kinematic;
        body.drag = 0.0f;
        const int n = 50;
        Steps(n);
        const glm::vec3 drop = c.expectedAcceleration * (kDt * kDt * n * (n + 1) / 2.0f);
        const glm::vec3 p = ball.transform().position();
        EXPECT_NEAR(p.x, drop.x, 1e-3f);
        EXPECT_NEAR(p.y, 10.0f + drop.y, 1e-3f);
        EXPECT_NEAR(p.z, drop.z, 1e-3f);
        EXPECT_NEAR(body.velocity().y, c.expectedAcceleration.y * n * kDt, 1e-3f);
    }
}

TEST_F(PhysicsTest, DragSlowsAFallToItsTerminalSpeed) {
    // Each step v = v / (1 + drag dt) - g dt, which settles at g (1 + drag dt) / drag.
    GameObject& ball = Ball("ball", {0.0f, 0.0f, 0.0f}, 0.5f, false, true);
    auto& body = *ball.GetComponent<RigidBody>();
    body.useGravity = true;
    body.drag = 2.0f;
    Steps(400);
    EXPECT_NEAR(body.velocity().y, -9.81f * (1.0f + 2.0f * kDt) / 2.0f, 1e-3f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByMassAndStep) {
    struct Case {
        const char* name;
        RigidBody::ForceMode mode;
        float expected;  // x velocity after one step, for (1, 0, 0) on a 2 kg body
    };
    const Case cases[] = {
        {"force", RigidBody::ForceMode::Force, 1.0f / 2.0f * kDt},
        {"acceleration", RigidBody::ForceMode::Acceleration, 1.0f * kDt},
        {"impulse", RigidBody::ForceMode::Impulse, 1.0f / 2.0f},
        {"velocity change", RigidBody::ForceMode::VelocityChange, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scene().DestroyAll();
        GameObject& ball = Ball("ball", {}, 0.5f, false, true);
        auto& body = *ball.GetComponent<RigidBody>();
        body.mass = 2.0f;
        body.AddForce({1.0f, 0.0f, 0.0f}, c.mode);
        Steps(1);
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-5f);
        Steps(1);
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-5f) << "a force lasts one step";
    }
}

TEST_F(PhysicsTest, WorldTorqueSpinsASphereAndAngularDragSlowsIt) {
    // A solid ball of 2 kg and radius 0.5: inertia 0.4 m r^2 = 0.2. It starts turned a quarter about x,
    // so a torque about world z would spin it about its own y if it were taken in local space.
    GameObject& sphere = Ball("sphere", {}, 0.5f, false, true);
    sphere.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto& body = *sphere.GetComponent<RigidBody>();
    body.mass = 2.0f;
    body.angularDrag = 0.0f;
    body.AddTorque({0.0f, 0.0f, 1.0f});
    Steps(1);
    const glm::vec3 w = body.angularVelocity();
    EXPECT_NEAR(w.z, 1.0f / 0.2f * kDt, 1e-4f);
    EXPECT_NEAR(w.x, 0.0f, 1e-6f);
    EXPECT_NEAR(w.y, 0.0f, 1e-6f);

    // Without drag it keeps turning at that rate, about world z.
    EXPECT_NEAR(glm::dot(sphere.transform().rotation() * glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
    const glm::quat before = sphere.transform().rotation();
    Steps(50);
    EXPECT_NEAR(body.angularVelocity().z, 0.1f, 1e-4f);
    const glm::quat turned = sphere.transform().rotation() * glm::inverse(before);
    EXPECT_NEAR(TurnAboutZ(turned), 0.1f * 50 * kDt, 1e-3f);
    EXPECT_NEAR(glm::dot(sphere.transform().rotation() * glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)), 1.0f, 1e-4f)
        << "the local y axis, lying on world z, is the axis it turns about";

    // Angular drag: each step w / (1 + angularDrag dt).
    body.angularDrag = 2.0f;
    Steps(25);
    EXPECT_NEAR(body.angularVelocity().z, 0.1f / std::pow(1.0f + 2.0f * kDt, 25.0f), 1e-5f);
}

TEST_F(PhysicsTest, SpinIsCappedAtTheMaximumAngularVelocity) {
    GameObject& sphere = Ball("sphere", {}, 0.5f, false, true);
    auto& body = *sphere.GetComponent<RigidBody>();
    body.maxAngularVelocity = 6.0f;
    body.angularDrag = 0.0f;
    body.AddTorque({0.0f, 1000.0f, 0.0f});
    Steps(3);
    EXPECT_NEAR(glm::length(body.angularVelocity()), 6.0f, 1e-4f);
}

TEST_F(PhysicsTest, FrozenPositionTurnsInPlace) {
    GameObject& sphere = Ball("sphere", {1.0f, 2.0f, 3.0f}, 0.5f, false, true);
    auto& body = *sphere.GetComponent<RigidBody>();
    body.freezePosition = true;
    body.useGravity = true;
    body.AddForce({50.0f, 0.0f, 0.0f});
    body.AddTorque({0.0f, 1.0f, 0.0f});
    Steps(20);
    EXPECT_EQ(sphere.transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_GT(std::abs(body.angularVelocity().y), 0.01f);
}

TEST_F(PhysicsTest, ColliderShapeDecidesHowHardABodyIsToSpin) {
    // The same torque on bodies of equal mass: a ball turns faster than one whose mass sits further out,
    // and the child collider counts only when the child has no body of its own.
    struct Case {
        const char* name;
        bool child;
        bool childBody;
        float expectedInertia;
    };
    // Two 1 kg halves: ball r = 0.5 (0.1 each way) plus a same ball 2 units out on x (+ m d^2 about z).
    const Case cases[] = {
        {"ball alone", false, false, 0.4f * 1.0f * 0.25f},
        {"with a child ball", true, false, 2.0f * 0.4f * 1.0f * 0.25f + 1.0f * 4.0f},
        {"child with its own body", true, true, 0.4f * 1.0f * 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scene().DestroyAll();
        GameObject& parent = Ball("parent", {}, 0.5f, false, true);
        auto& body = *parent.GetComponent<RigidBody>();
        body.mass = c.child && !c.childBody ? 2.0f : 1.0f;
        body.angularDrag = 0.0f;
        if (c.child) Ball("child", {2.0f, 0.0f, 0.0f}, 0.5f, false, c.childBody, &parent);
        Steps(1);  // the shape is gathered at a step
        body.AddTorque({0.0f, 0.0f, 1.0f}, RigidBody::ForceMode::Impulse);
        EXPECT_NEAR(body.angularVelocity().z, 1.0f / c.expectedInertia, 1e-3f);
    }
}

TEST_F(PhysicsTest, ChildColliderMovesWithItsSpinningBody) {
    GameObject& sphere = Ball("sphere", {}, 0.5f, false, true);
    auto& body = *sphere.GetComponent<RigidBody>();
    body.angularDrag = 0.0f;
    GameObject& socket = Object("socket", {1.5f, 0.0f, 0.0f}, &sphere);
    auto& box = socket.AddComponent<BoxCollider>();
    box.size = glm::vec3(0.2f);
    box.isTrigger = true;
    // A still probe at a quarter turn: the socket reaches it after half a second at pi rad/s.
    Ball("probe", {0.0f, 1.5f, 0.0f}, 0.05f, true, false);
    body.setAngularVelocity({0.0f, 0.0f, 3.14159265f});
    Steps(20);
    EXPECT_THAT(Take(), ::testing::IsEmpty());
    Steps(5);
    const glm::vec3 p = socket.transform().position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 1.5f, 1e-3f);
    EXPECT_EQ(socket.transform().localPosition(), glm::vec3(1.5f, 0.0f, 0.0f)) << "the child itself stays put";
    EXPECT_THAT(Take(), ::testing::Contains("socket:Enter:probe"));
}

TEST_F(PhysicsTest, ChildBodyUnderASpinningBodyKeepsItsOwnMotion) {
    // The child is made first, so a write-back in creation order would take its pose against the
    // parent's old one: its path must stay the straight line it flies, whatever the parent does.
    GameObject& child = Ball("child", {2.0f, 0.0f, 0.0f}, 0.1f, false, true);
    GameObject& parent = Ball("parent", {}, 0.5f, false, true);
    parent.transform().setLocalScale({2.0f, 2.0f, 2.0f});
    child.SetParent(&parent);
    auto& spin = *parent.GetComponent<RigidBody>();
    spin.angularDrag = 0.0f;
    spin.setAngularVelocity({0.0f, 0.0f, 2.0f});
    child.GetComponent<RigidBody>()->setVelocity({0.0f, 1.0f, 0.0f});
    for (int k = 1; k <= 30; ++k) {
        Steps(1);
        const glm::vec3 p = child.transform().position();
        ASSERT_NEAR(p.x, 2.0f, 1e-4f) << "step " << k;
        ASSERT_NEAR(p.y, k * kDt, 1e-4f) << "step " << k;
    }
    EXPECT_GT(std::abs(TurnAboutZ(parent.transform().rotation())), 1.0f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
    // A kinematic paddle moved 0.05 per step along x sweeps into a resting ball and carries it along.
    GameObject& paddle = Object("paddle", {-1.0f, 0.0f, 0.0f});
    paddle.AddComponent<BoxCollider>().size = {0.2f, 2.0f, 2.0f};
    auto& kinematic = paddle.AddComponent<RigidBody>();
    kinematic.isKinematic = true;
    paddle.AddComponent<EachStep>([](GameObject& o) {
        o.transform().setLocalPosition(o.transform().localPosition() + glm::vec3(0.05f, 0.0f, 0.0f));
    });
    GameObject& ball = Ball("ball", {0.0f, 0.0f, 0.0f}, 0.25f, false, true);
    loop.Tick(0.0f);  // Start, so FixedUpdate runs from the first step on
    Steps(40);
    // The paddle is exactly where its Transform was put: physics wrote nothing back.
    EXPECT_FLOAT_EQ(paddle.transform().position().x, -1.0f + 40 * 0.05f);
    EXPECT_NEAR(kinematic.velocity().x, 0.05f / kDt, 1e-3f);
    // The ball was pushed ahead of the paddle, never through it.
    EXPECT_GT(ball.transform().position().x, paddle.transform().position().x + 0.1f);
    EXPECT_GT(ball.GetComponent<RigidBody>()->velocity().x, 0.5f);
}

TEST_F(PhysicsTest, MovingADynamicBodysTransformTeleportsIt) {
    GameObject& ball = Ball("ball", {}, 0.5f, false, true);
    auto& body = *ball.GetComponent<RigidBody>();
    body.setVelocity({1.0f, 0.0f, 0.0f});
    Steps(10);
    EXPECT_NEAR(ball.transform().position().x, 0.2f, 1e-5f);
    ball.transform().setPosition({5.0f, 5.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(ball.transform().position().x, 5.02f, 1e-5f) << "it goes on from there with its velocity";
    EXPECT_NEAR(ball.transform().position().y, 5.0f, 1e-5f);
    body.MovePosition({-3.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(ball.transform().position().x, -2.98f, 1e-5f);
}

TEST_F(PhysicsTest, PointerPicksABodyWhereThePhysicsPutIt) {
    GameObject& ball = Ball("ball", {}, 0.25f, false, true);
    auto& pick = ball.AddComponent<PickShape>();
    pick.kind = PickShape::Kind::Sphere;
    pick.radius = 0.25f;
    ball.GetComponent<RigidBody>()->setVelocity({2.0f, 0.0f, 0.0f});
    Steps(50);  // one second: 2 units to the right
    auto hitsAt = [&](float x) {
        PickRay ray;
        ray.origin = {x, 0.0f, -10.0f};
        return Picker::Raycast(engine.scene(), ray).size();
    };
    EXPECT_EQ(hitsAt(2.0f), 1u);
    EXPECT_EQ(hitsAt(0.0f), 0u);
}

TEST_F(PhysicsTest, StaticColliderStopsAFallingBody) {
    GameObject& floor = Object("floor", {0.0f, -1.0f, 0.0f});
    floor.AddComponent<BoxCollider>().size = {10.0f, 1.0f, 10.0f};
    GameObject& ball = Ball("ball", {0.0f, 1.0f, 0.0f}, 0.25f, false, true);
    ball.GetComponent<RigidBody>()->useGravity = true;
    Steps(150);
    EXPECT_NEAR(ball.transform().position().y, -0.5f + 0.25f, 0.02f);
    EXPECT_NEAR(ball.GetComponent<RigidBody>()->velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, AFrameWithoutFixedStepsMovesNothing) {
    GameObject& ball = Ball("ball", {}, 0.5f, false, true);
    auto& body = *ball.GetComponent<RigidBody>();
    body.useGravity = true;
    body.AddForce({10.0f, 0.0f, 0.0f});
    loop.Tick(0.009f);  // less than a fixed step owed: no step
    EXPECT_EQ(world().stepCount(), 0u);
    EXPECT_EQ(ball.transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
    loop.Tick(0.011f);  // now one step is owed: the waiting force acts in it, once
    EXPECT_EQ(world().stepCount(), 1u);
    EXPECT_NEAR(body.velocity().x, 10.0f * kDt, 1e-5f);
    EXPECT_NEAR(body.velocity().y, -9.81f * kDt, 1e-5f);
    loop.Tick(0.021f);
    EXPECT_EQ(world().stepCount(), 2u);
    EXPECT_NEAR(body.velocity().x, 10.0f * kDt, 1e-5f);
}

TEST_F(PhysicsTest, InactiveBodyLeavesTheSimulationAndComesBackAtRest) {
    GameObject& ball = Ball("ball", {}, 0.5f, false, true);
    auto& body = *ball.GetComponent<RigidBody>();
    body.setVelocity({1.0f, 0.0f, 0.0f});
    Steps(5);
    ball.SetActive(false);
    const glm::vec3 held = ball.transform().position();
    Steps(5);
    EXPECT_EQ(ball.transform().position(), held);
    ball.transform().setPosition({0.0f, 3.0f, 0.0f});
    ball.SetActive(true);
    Steps(1);
    EXPECT_EQ(ball.transform().position(), glm::vec3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsTest, KinematicBodyLetGoFallsFromRest) {
    GameObject& ball = Ball("ball", {}, 0.5f, false, true);
    auto& body = *ball.GetComponent<RigidBody>();
    body.isKinematic = true;
    body.useGravity = true;
    ball.AddComponent<EachStep>([](GameObject& o) {
        if (o.GetComponent<RigidBody>()->isKinematic)
            o.transform().setLocalPosition(o.transform().localPosition() + glm::vec3(0.1f, 0.0f, 0.0f));
    });
    loop.Tick(0.0f);
    Steps(10);
    EXPECT_NEAR(body.velocity().x, 5.0f, 1e-3f);
    body.isKinematic = false;
    Steps(1);
    EXPECT_NEAR(body.velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(body.velocity().y, -9.81f * kDt, 1e-5f);
}

TEST_F(PhysicsTest, BadMassIsReplacedNotFatal) {
    GameObject& ball = Ball("ball", {}, 0.5f, false, true);
    auto& body = *ball.GetComponent<RigidBody>();
    body.mass = 0.0f;
    body.useGravity = true;
    Steps(10);
    EXPECT_LT(ball.transform().position().y, 0.0f) << "still a moving body, not a static one";
}

namespace {

// The rotate-ball rig in small: a sphere body turning in place with a solid core, small balls pulled to
// its centre every step, and socket volumes on the sphere.
struct Rig {
    std::vector<glm::vec3> Run(PhysicsTest& t, int steps, std::vector<std::string>* events) {
        GameObject& sphere = t.engine.scene().CreateGameObject("sphere");
        auto& body = sphere.AddComponent<RigidBody>();
        body.mass = 4.0f;
        body.angularDrag = 2.2f;
        body.useGravity = false;
        body.freezePosition = true;
        sphere.AddComponent<SphereCollider>().radius = 0.95f;
        for (int i = 0; i < 5; ++i) {
            const float a = 1.3f * static_cast<float>(i);
            GameObject& ball = t.engine.scene().CreateGameObject("ball" + std::to_string(i), &sphere);
            ball.transform().setLocalPosition(glm::vec3(std::cos(a), std::sin(a), 0.4f * (i - 2)) * 1.4f);
            auto& rb = ball.AddComponent<RigidBody>();
            rb.mass = 0.05f;
            rb.drag = 0.8f;
            rb.useGravity = false;
            ball.AddComponent<SphereCollider>().radius = 0.11f;
            auto& trigger = ball.AddComponent<SphereCollider>();
            trigger.radius = 0.13f;
            trigger.isTrigger = true;
            ball.AddComponent<EachStep>([&sphere](GameObject& o) {
                const glm::vec3 d = sphere.transform().position() - o.transform().position();
                auto* b = o.GetComponent<RigidBody>();
                if (glm::length(d) > 1e-5f) b->AddForce(glm::normalize(d) * 12.0f * b->mass);
            });
            GameObject& socket = t.engine.scene().CreateGameObject("socket" + std::to_string(i), &sphere);
            socket.transform().setLocalPosition(glm::vec3(std::cos(a + 0.6f), std::sin(a + 0.6f), 0.0f) * 0.97f);
            auto& s = socket.AddComponent<SphereCollider>();
            s.radius = 0.14f;
            s.isTrigger = true;
            if (events) socket.AddComponent<Recorder>(*events);
        }
        t.loop.Tick(0.0f);
        for (int i = 0; i < steps; ++i) {
            if (i % 10 == 0 && i < steps / 2) body.AddTorque({3.0f, -2.0f, 1.0f});
            t.Steps(1);
        }
        std::vector<glm::vec3> poses;
        for (const auto& child : sphere.children()) poses.push_back(child->transform().position());
        poses.push_back(sphere.transform().rotation() * glm::vec3(1, 0, 0));
        return poses;
    }
};

class DeterminismTest : public PhysicsTest {};

}  // namespace

TEST_F(PhysicsTest, PulledBallsSettleOnTheCoreAndRollWithIt) {
    Rig rig;
    const auto poses = rig.Run(*this, 300, nullptr);
    for (std::size_t i = 0; i + 1 < poses.size(); i += 2) {
        SCOPED_TRACE("ball " + std::to_string(i / 2));
        EXPECT_NEAR(glm::length(poses[i]), 0.95f + 0.11f, 0.02f) << "resting on the core";
    }
    EXPECT_GT(glm::length(poses.back() - glm::vec3(1, 0, 0)), 0.05f) << "the sphere turned";
}

TEST(PhysicsDeterminism, TwoIdenticalRunsEndIdentically) {
    std::vector<glm::vec3> first, second;
    std::vector<std::string> eventsFirst, eventsSecond;
    {
        struct Run : PhysicsTest {
            void TestBody() override {}
        } t;
        first = Rig().Run(t, 400, &eventsFirst);
    }
    {
        struct Run : PhysicsTest {
            void TestBody() override {}
        } t;
        second = Rig().Run(t, 400, &eventsSecond);
    }
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "pose " << i;
    EXPECT_EQ(eventsFirst, eventsSecond);
}
