/*
 * Drives overlapping shapes through fixed steps and compares the Enter, Stay and Exit calls they
 * cause with what should be heard. Each object built by the fixture carries a Recorder that writes
 * to one shared log; Take() hands the log over and empties it, so a check sees only what happened
 * since the last one. Tests that run a table of cases destroy the scene first and clear the log
 * second, because tearing down a live contact writes Exits of its own. contactCount() backs up the
 * log where the number of touching pairs matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"

using namespace physics_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

TEST_F(PhysicsTest, BallCrossingASocketEntersStaysAndExitsStepByStep) {
    // A socket of radius 0.25 at the origin; a ball of radius 0.1 rolling at 5 units/s from x = -0.6:
    // x = -0.6 + 0.1 k after step k, overlapping while |x| < 0.35.
    Ball("socket", {}, 0.25f, true, false);
    GameObject& ball = Ball("ball", {-0.6f, 0.0f, 0.0f}, 0.1f, false, true);
    ball.GetComponent<RigidBody>()->setVelocity({5.0f, 0.0f, 0.0f});
    const std::vector<std::string> enter = {"ball:Enter:socket", "socket:Enter:ball"};
    const std::vector<std::string> stay = {"ball:Stay:socket", "socket:Stay:ball"};
    const std::vector<std::string> exit = {"ball:Exit:socket", "socket:Exit:ball"};
    const std::vector<std::string> none;
    // Step 3 reaches x = -0.3 and enters, step 9 is at 0.3 and still stays, step 10 reaches 0.4
    // and exits. The positions nearest the limit of 0.35 are 0.05 away from it, so rounding cannot
    // shift a step.
    const std::vector<std::vector<std::string>> expected = {none, none, enter, stay, stay, stay,
                                                            stay, stay, stay,  exit, none};
    for (std::size_t step = 0; step < expected.size(); ++step) {
        SCOPED_TRACE("step " + std::to_string(step + 1));
        Steps(1);
        // Both sides must hear the event in the same step; which one hears it first is left open
        // here.
        EXPECT_THAT(Take(), UnorderedElementsAreArray(expected[step]));
    }
    EXPECT_EQ(world().contactCount(), 0u);
}

TEST_F(PhysicsTest, OnlyPairsWithATriggerAndABodyReport) {
    struct Case {
        const char* name;
        bool firstTrigger, firstBody, secondTrigger, secondBody;
        bool reports;
    };
    // A pair reports when at least one shape is a trigger and at least one side has a body. The
    // last row meets both conditions twice over and must still count as a single contact.
    const Case cases[] = {
        {"trigger meets body", true, false, false, true, true},
        {"body's own trigger meets a still solid", false, false, true, true, true},
        {"two still triggers", true, false, true, false, false},
        {"two solid bodies", false, true, false, true, false},
        {"two trigger bodies: one contact", true, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scene().DestroyAll();
        log.clear();
        Ball("first", {}, 0.5f, c.firstTrigger, c.firstBody);
        // The centres are 0.3 apart and the radii add up to 1.0, so the shapes overlap in every
        // case and only the flags decide.
        Ball("second", {0.3f, 0.0f, 0.0f}, 0.5f, c.secondTrigger, c.secondBody);
        Steps(1);
        if (c.reports) {
            EXPECT_THAT(Take(), UnorderedElementsAre("first:Enter:second", "second:Enter:first"));
            EXPECT_EQ(world().contactCount(), 1u);
        } else {
            EXPECT_THAT(Take(), IsEmpty());
        }
    }
}

TEST_F(PhysicsTest, ShapesOfOneBodyIgnoreEachOther) {
    // A sphere with a socket volume on a child and a second trigger on the sphere itself.
    GameObject& sphere = Ball("sphere", {}, 1.0f, false, true);
    auto& inner = sphere.AddComponent<SphereCollider>();
    inner.radius = 1.0f;
    inner.isTrigger = true;
    // The socket's centre is 0.9 out and the radii sum to 1.2, so it overlaps both shapes of the
    // sphere. Silence here can only come from their sharing one body.
    Ball("socket", {0.9f, 0.0f, 0.0f}, 0.2f, true, false, &sphere);
    Steps(2);
    EXPECT_THAT(Take(), IsEmpty());
    // Given a body of its own, the child is another body: now it meets its parent's shapes.
    GameObject& socket = *sphere.Find("socket");
    // Kinematic, so the child keeps its place and the overlap while it becomes a body of its own.
    socket.AddComponent<RigidBody>().isKinematic = true;
    Steps(1);
    const auto entries = Take();
    // The parent has two shapes, one solid and one trigger, and the socket enters each of them;
    // both entries read the same because they name the object, not the shape.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "socket:Enter:sphere"), 2);
}

TEST_F(PhysicsTest, VolumesFollowPositionRotationScaleAndParents) {
    // A small probe body against a 2 x 2 x 2 box: where it lies decides whether they meet.
    struct Case {
        const char* name;
        // Adds exactly one collider to the volume, and may move the volume or its parent; the loop
        // makes that collider a trigger afterwards.
        std::function<void(GameObject& volume)> shape;
        glm::vec3 probe;
        bool overlaps;
    };
    // The size is captured by value, since the returned function runs long after this call has
    // ended.
    auto box = [](glm::vec3 size) { return [size](GameObject& v) { v.AddComponent<BoxCollider>().size = size; }; };
    const Case cases[] = {
        {"inside an axis box", box({2, 2, 2}), {0.9f, 0.9f, 0.9f}, true},
        {"past its face", box({2, 2, 2}), {1.1f, 0.0f, 0.0f}, false},
        {"turned 45 degrees: the corner reaches further",
         [](GameObject& v) {
             // Turned, the box reaches sqrt(2), about 1.41, along x, so a probe at 1.3 is inside
             // although the unturned face is at 1.
             v.transform().setLocalEulerAngles({0, 0, 45});
             v.AddComponent<BoxCollider>().size = {2, 2, 2};
         },
         {1.3f, 0.0f, 0.0f},
         true},
        {"turned 45 degrees: the old corner is outside",
         [](GameObject& v) {
             // Along the turned box's own axis the probe lies (0.9 + 0.9) / sqrt(2), about 1.27
             // out, beyond the half size of 1 plus the probe's radius of 0.05.
             v.transform().setLocalEulerAngles({0, 0, 45});
             v.AddComponent<BoxCollider>().size = {2, 2, 2};
         },
         {0.9f, 0.9f, 0.0f},
         false},
        {"scaled by its parent",
         [](GameObject& v) {
             // Half the width becomes 1 * 3 = 3, which takes in the probe at 2.5.
             v.parent()->transform().setLocalScale({3, 1, 1});
             v.AddComponent<BoxCollider>().size = {2, 2, 2};
         },
         {2.5f, 0.0f, 0.0f},
         true},
        {"moved by its parent",
         [](GameObject& v) {
             v.parent()->transform().setLocalPosition({0, 0, 5});
             v.AddComponent<BoxCollider>().size = {2, 2, 2};
         },
         {0.0f, 0.0f, 0.0f},
         false},
        {"centre offset",
         [](GameObject& v) {
             auto& b = v.AddComponent<BoxCollider>();
             b.size = {2, 2, 2};
             // The offset box spans z from 2 to 4; without the offset it would end at 1, well
             // short of the probe at 3.5.
             b.center = {0, 0, 3};
         },
         {0.0f, 0.0f, 3.5f},
         true},
        {"capsule along x reaches its cap",
         [](GameObject& v) {
             auto& c = v.AddComponent<CapsuleCollider>();
             c.radius = 0.5f;
             // The height includes both caps: the capsule ends at 3 / 2 = 1.5 along its axis. If
             // the caps came on top, it would reach 2.
             c.height = 3.0f;
             c.direction = 0;
         },
         {1.4f, 0.0f, 0.0f},
         true},
        {"capsule along y does not reach x = 1.4",
         [](GameObject& v) {
             auto& c = v.AddComponent<CapsuleCollider>();
             c.radius = 0.5f;
             // No direction is set, so this relies on the default being y; across the axis the
             // capsule reaches only its radius of 0.5.
             c.height = 3.0f;
         },
         {1.4f, 0.0f, 0.0f},
         false},
        {"sphere radius scales with the largest axis",
         [](GameObject& v) {
             // The y scale of 4 makes the radius 0.5 * 4 = 2 in every direction, so the probe at
             // 1.9 on x is inside even though x itself is not scaled.
             v.transform().setLocalScale({1, 4, 1});
             v.AddComponent<SphereCollider>().radius = 0.5f;
         },
         {1.9f, 0.0f, 0.0f},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scene().DestroyAll();
        log.clear();
        GameObject& holder = engine.scene().CreateGameObject("holder");
        // The volume gets no body of its own; the probe brings the one that a reporting pair
        // needs.
        GameObject& volume = Object("volume", {}, &holder);
        c.shape(volume);
        volume.GetComponent<Collider>()->isTrigger = true;
        GameObject& probe = Ball("probe", c.probe, 0.05f, false, true);
        // Kinematic, so nothing moves the probe away from the spot under test.
        probe.GetComponent<RigidBody>()->isKinematic = true;
        Steps(1);
        EXPECT_EQ(world().contactCount(), c.overlaps ? 1u : 0u);
    }
}

TEST_F(PhysicsTest, ShapeChangesAreSeenAtTheNextStep) {
    GameObject& socket = Ball("socket", {}, 0.2f, true, false);
    Ball("ball", {0.5f, 0.0f, 0.0f}, 0.1f, false, true);
    Steps(1);
    EXPECT_THAT(Take(), IsEmpty());
    // The centres are 0.5 apart. The reach was 0.2 + 0.1 = 0.3 and is now 0.45 + 0.1 = 0.55, so
    // the shapes meet without either object moving.
    socket.GetComponent<SphereCollider>()->radius = 0.45f;
    Steps(1);
    EXPECT_THAT(Take(), UnorderedElementsAre("ball:Enter:socket", "socket:Enter:ball"));
    // The centre offset alone puts 1.5 between the shapes, far beyond 0.55; the object's own
    // position is unchanged.
    socket.GetComponent<SphereCollider>()->center = {-1.0f, 0.0f, 0.0f};
    Steps(1);
    EXPECT_THAT(Take(), UnorderedElementsAre("ball:Exit:socket", "socket:Exit:ball"));
}

TEST_F(PhysicsTest, ContactsEndWhenEitherSideLeavesThePlay) {
    // Each way of ending a contact, and who hears the Exit: both sides while both still exist; only the
    // survivor when an object is destroyed. The socket sits on a spinning sphere, as in the puzzle.
    struct Case {
        const char* name;
        std::function<void(PhysicsTest&, GameObject& socket, GameObject& ball)> end;
        std::vector<std::string> heard;
        bool atOnce;  // heard inside the call, before any step
    };
    const std::vector<std::string> both = {"ball:Exit:socket", "socket:Exit:ball"};
    const std::vector<Case> cases = {
        {"socket deactivated", [](PhysicsTest&, GameObject& s, GameObject&) { s.SetActive(false); }, both, false},
        {"ball deactivated", [](PhysicsTest&, GameObject&, GameObject& b) { b.SetActive(false); }, both, false},
        {"sphere deactivated", [](PhysicsTest&, GameObject& s, GameObject&) { s.parent()->SetActive(false); }, both,
         false},
        {"socket collider disabled",
         [](PhysicsTest&, GameObject& s, GameObject&) { s.GetComponent<Collider>()->enabled = false; }, both, false},
        {"ball collider disabled",
         [](PhysicsTest&, GameObject&, GameObject& b) { b.GetComponent<Collider>()->enabled = false; }, both, false},
        {"socket no longer a trigger",
         [](PhysicsTest&, GameObject& s, GameObject&) { s.GetComponent<Collider>()->isTrigger = false; }, both, false},
        {"both lose their bodies",
         [](PhysicsTest&, GameObject& s, GameObject& b) {
             // Both bodies have to go: the socket counts as part of the sphere's body, and one
             // body left on either side would keep the pair reporting.
             s.parent()->RemoveComponent(s.parent()->GetComponent<RigidBody>());
             b.RemoveComponent(b.GetComponent<RigidBody>());
         },
         both, false},
        {"socket collider removed",
         [](PhysicsTest&, GameObject& s, GameObject&) { s.RemoveComponent(s.GetComponent<Collider>()); }, both, true},
        {"socket collider destroyed at the end of the frame",
         [](PhysicsTest& t, GameObject& s, GameObject&) {
             t.engine.scene().Destroy(s.GetComponent<Collider>());
             // Destroy() waits for the end of the frame. A tick of zero length gets there without
             // adding any time towards a fixed step.
             t.loop.Tick(0.0f);
         },
         both, true},
        {"socket object destroyed at the end of the frame",
         [](PhysicsTest& t, GameObject& s, GameObject&) {
             t.engine.scene().Destroy(&s);
             t.loop.Tick(0.0f);
         },
         {"ball:Exit:socket"},
         true},
        {"sphere destroyed at once",
         [](PhysicsTest& t, GameObject& s, GameObject&) { t.engine.scene().DestroyImmediate(s.parent()); },
         {"ball:Exit:socket"},
         true},
        {"ball destroyed at once",
         [](PhysicsTest& t, GameObject&, GameObject& b) { t.engine.scene().DestroyImmediate(&b); },
         {"socket:Exit:ball"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scene().DestroyAll();
        log.clear();
        GameObject& sphere = Ball("sphere", {}, 0.5f, false, true);
        // The socket sits on the y axis, so this spin turns it in place and the overlap with the
        // ball never breaks.
        sphere.GetComponent<RigidBody>()->setAngularVelocity({0.0f, 1.0f, 0.0f});  // about the axis through the socket
        GameObject& socket = Ball("socket", {0.0f, 1.0f, 0.0f}, 0.3f, true, false, &sphere);
        GameObject& ball = Ball("ball", {0.0f, 1.1f, 0.0f}, 0.1f, false, true);
        // The second step takes the contact past its Enter, so each case ends one that is already
        // established.
        Steps(2);
        ASSERT_EQ(world().contactCount(), 1u);
        log.clear();
        c.end(*this, socket, ball);
        if (c.atOnce) {
            EXPECT_THAT(Take(), UnorderedElementsAreArray(c.heard));
            // A contact ended inside the call must not be reported a second time by the step that
            // follows.
            Steps(1);
            EXPECT_THAT(Take(), IsEmpty());
        } else {
            EXPECT_THAT(Take(), IsEmpty()) << "nothing before the next step";
            Steps(1);
            EXPECT_THAT(Take(), UnorderedElementsAreArray(c.heard));
        }
        Steps(2);
        EXPECT_THAT(Take(), IsEmpty()) << "an ended contact stays quiet";
        EXPECT_EQ(world().contactCount(), 0u);
    }
}

TEST_F(PhysicsTest, ReactivatedSocketCatchesAgain) {
    GameObject& socket = Ball("socket", {}, 0.3f, true, false);
    Ball("ball", {}, 0.1f, false, true);
    Steps(1);
    socket.SetActive(false);
    // Deactivating alone delivers nothing; this step reports the Exit, and without it the off and
    // on again would go unseen.
    Steps(1);
    socket.SetActive(true);
    Steps(1);
    // The order is part of the check: in each step the socket, created first, is told before the
    // ball.
    EXPECT_THAT(Take(), ElementsAre("socket:Enter:ball", "ball:Enter:socket", "socket:Exit:ball", "ball:Exit:socket",
                                    "socket:Enter:ball", "ball:Enter:socket"));
}

TEST_F(PhysicsTest, CallbackDestroyingThePartnerEndsTheContactSafely) {
    GameObject& socket = Ball("socket", {}, 0.3f, true, false);
    GameObject& ball = Ball("ball", {}, 0.1f, false, true);
    // Outlives the ball as a handle, so the test can ask whether it is gone without touching the
    // destroyed object.
    Ref<GameObject> ballRef(&ball);
    // Runs in the middle of the Enter delivery, after the socket has been told and before the ball
    // has.
    socket.GetComponent<Recorder>()->onEnter = [](Component& other) {
        other.scene().DestroyImmediate(&other.gameObject());
    };
    Steps(1);
    EXPECT_FALSE(ballRef.alive());
    // The Recorder logs the Enter before it calls onEnter, and the destruction then adds the
    // socket's Exit. The ball hears neither, as it no longer exists when its turn comes.
    EXPECT_THAT(Take(), ElementsAre("socket:Enter:ball", "socket:Exit:ball"));
    Steps(1);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(world().contactCount(), 0u);
}

TEST_F(PhysicsTest, SocketHoldsABallItCatchesByMakingItKinematic) {
    // What a socket behaviour does on Enter: take the ball out of the simulation and pull it in;
    // the ball then turns with the sphere. It stays in contact, so it hears Stay, not a new Enter.
    GameObject& sphere = Ball("sphere", {}, 0.5f, false, true);
    auto& spin = *sphere.GetComponent<RigidBody>();
    spin.angularDrag = 0.0f;
    GameObject& socket = Ball("socket", {1.0f, 0.0f, 0.0f}, 0.2f, true, false, &sphere);
    GameObject& ball = Ball("ball", {1.0f, 0.5f, 0.0f}, 0.1f, false, true);
    // The ball falls 0.1 per step from y = 0.5 and meets the socket once it is closer than 0.2 +
    // 0.1 = 0.3. That is well within the ten steps below; left alone, it would have passed through
    // by then.
    ball.GetComponent<RigidBody>()->setVelocity({0.0f, -5.0f, 0.0f});
    socket.GetComponent<Recorder>()->onEnter = [&](Component& other) {
        auto* body = other.gameObject().GetComponent<RigidBody>();
        body->isKinematic = true;
        // The parent must be set first: the local position below is then measured from the socket,
        // and zero puts the ball on its centre.
        other.gameObject().SetParent(&socket);
        other.transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    };
    Steps(10);
    EXPECT_EQ(ball.parent(), &socket);
    spin.setAngularVelocity({0.0f, 0.0f, 3.14159265f});
    // 25 steps are half a second, at pi rad/s a quarter turn, so the held ball goes from (1, 0, 0)
    // to (0, 1, 0). The zero angular drag above keeps the rate constant.
    Steps(25);
    const glm::vec3 p = ball.transform().position();
    EXPECT_NEAR(p.x, 0.0f, 2e-3f);
    EXPECT_NEAR(p.y, 1.0f, 2e-3f);
    const auto entries = Take();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "socket:Enter:ball"), 1);
    // Neither the switch to kinematic nor the new parent may break the contact; an Exit followed
    // by a fresh Enter would run the catch again.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "socket:Exit:ball"), 0);
}
