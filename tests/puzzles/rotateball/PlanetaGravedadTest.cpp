// The attractor: the pull's direction and size (the same acceleration whatever the mass, none at the
// centre), only the bodies below it and not its own, the world without gravity while it lives and
// given its gravity back when it goes.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "objects/PlanetaGravedad.h"

namespace {

// Fuerza is static, so this table checks the formula alone, with no engine or scene: the unit
// direction from body to attractor, times pull, times mass.
TEST(PlanetaGravedad, PullsTowardsTheAttractorWithMassTimesThePull) {
    struct Case {
        glm::vec3 body, attractor;
        float pull, mass;
        glm::vec3 force;
    };
    // In the last row the body is 5 units away, so the direction is (0, -0.6, -0.8) and the force
    // is 2 * 5 = 10 along it: (0, -6, -8). Distance does not weaken it.
    const Case cases[] = {
        {{3, 0, 0}, {0, 0, 0}, 9.8f, 1.0f, {-9.8f, 0, 0}},
        {{0, 0, 0}, {0, 4, 0}, 2.0f, 0.5f, {0, 1.0f, 0}},
        {{1, 1, 1}, {1, 1, 1}, 9.8f, 1.0f, {0, 0, 0}},           // at the centre: no direction
        {{1, 1, 1 + 5e-6f}, {1, 1, 1}, 9.8f, 1.0f, {0, 0, 0}},  // nearer than 1e-5
        {{0, 3, 4}, {0, 0, 0}, 5.0f, 2.0f, {0, -6.0f, -8.0f}},
    };
    for (const Case& c : cases) {
        const glm::vec3 f = PlanetaGravedad::Fuerza(c.body, c.attractor, c.pull, c.mass);
        EXPECT_NEAR(f.x, c.force.x, 1e-5f);
        EXPECT_NEAR(f.y, c.force.y, 1e-5f);
        EXPECT_NEAR(f.z, c.force.z, 1e-5f);
    }
}

class PlanetaGravedadWorld : public testing::Test {
protected:
    // The position is in world space even under a parent: "ligera" at (2, 0, 10) is 2 units from a
    // planet at (0, 0, 10), along x only. The scene keeps the body; the caller gets a reference to
    // it.
    engine::RigidBody& Body(engine::GameObject* parent, const char* name, glm::vec3 at, float mass) {
        engine::GameObject& go = engine.scene().CreateGameObject(name, parent);
        go.transform().setPosition(at);
        auto& body = go.AddComponent<engine::RigidBody>();
        body.mass = mass;
        body.useGravity = true;
        go.AddComponent<engine::SphereCollider>().radius = 0.1f;
        return body;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(0.02f);
    }

    engine::Engine engine;
    // Built from engine, so it must stay declared after it.
    engine::FrameLoop loop{engine};
};

TEST_F(PlanetaGravedadWorld, ItsBallsFallInWhateverTheirMassAndNothingElseIsTouched) {
    engine::GameObject& planeta = engine.scene().CreateGameObject("Planeta");
    planeta.transform().setPosition({0.0f, 0.0f, 10.0f});
    engine::RigidBody& propio = planeta.AddComponent<engine::RigidBody>();
    // Holds the centre still, so that each ball's pull stays on one axis.
    propio.freezePosition = true;
    auto& atractor = planeta.AddComponent<PlanetaGravedad>();
    atractor.gravitationalPull = 4.0f;
    engine::RigidBody& ligera = Body(&planeta, "ligera", {2.0f, 0.0f, 10.0f}, 0.1f);
    engine::RigidBody& pesada = Body(&planeta, "pesada", {0.0f, -2.0f, 10.0f}, 5.0f);
    engine::RigidBody& fuera = Body(nullptr, "fuera", {50.0f, 0.0f, 0.0f}, 1.0f);
    // Without this, world gravity could move it before the attractor clears it, and the zero
    // velocity expected below would prove nothing.
    fuera.useGravity = false;
    Steps(3);
    // Copies taken after a few ticks, so that only the gain from here on is compared.
    const glm::vec3 ligera0 = ligera.velocity(), pesada0 = pesada.velocity();
    const std::size_t steps0 = engine.Use<engine::PhysicsWorld>().stepCount();
    Steps(10);
    // 4 units/s² more for every step taken, light or heavy, and only towards the attractor.
    const float v = 4.0f * 0.02f * float(engine.Use<engine::PhysicsWorld>().stepCount() - steps0);
    // Ten steps give 0.8; fewer than seven fail here. With no steps v would be 0, and the
    // comparisons below would pass on motionless balls.
    ASSERT_GT(v, 0.5f);

    EXPECT_EQ(engine.Use<engine::PhysicsWorld>().gravity(), glm::vec3(0.0f)) << "no gravity while it lives";
    EXPECT_NEAR(ligera.velocity().x - ligera0.x, -v, 0.01f);
    EXPECT_NEAR(pesada.velocity().y - pesada0.y, v, 0.01f);
    EXPECT_NEAR(ligera.velocity().y - ligera0.y, 0.0f, 1e-4f);
    EXPECT_LT(ligera.position().x, 2.0f);
    EXPECT_EQ(fuera.velocity(), glm::vec3(0.0f)) << "a body that is not below it is not pulled";
    EXPECT_EQ(propio.velocity(), glm::vec3(0.0f));
}

TEST_F(PlanetaGravedadWorld, TheWorldGetsItsGravityBackWhenTheAttractorGoes) {
    engine::PhysicsWorld& world = engine.Use<engine::PhysicsWorld>();
    // Set before the attractor exists, so this is the value it finds and must restore.
    world.setGravity({0.0f, -3.0f, 0.0f});
    engine::GameObject& planeta = engine.scene().CreateGameObject("Planeta");
    planeta.AddComponent<PlanetaGravedad>();
    Body(&planeta, "bola", {1.0f, 0.0f, 0.0f}, 1.0f);
    Steps(2);
    // Shows that gravity was really taken away; otherwise the final check could pass with nothing
    // restored.
    EXPECT_EQ(world.gravity(), glm::vec3(0.0f));
    engine.scene().Destroy(&planeta);
    Steps(1);
    EXPECT_EQ(world.gravity(), glm::vec3(0.0f, -3.0f, 0.0f));
    // The ball was a child of the planet, so its body goes too.
    EXPECT_EQ(world.bodyCount(), 0u);
}

}  // namespace
