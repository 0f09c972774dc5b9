/*
 * Feeds JSON templates through PhysicsPrefab::Apply and compares the components it leaves on the
 * objects. One test goes through Prefab::Instantiate, whose object callback calls Apply, and then
 * steps the built scene to see which shapes meet. The other calls Apply directly on malformed data
 * and expects a bad key to cost only the component it describes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsPrefab.h"
#include "engine/render/Prefab.h"
#include "engine/resources/Resources.h"

using namespace physics_test;
using nlohmann::json;

TEST_F(PhysicsTest, TemplateKeysBuildTheBodyAndItsShapes) {
    // A sphere template in the asset build's form: the game's object callback hands each object over.
    const json sphere = json::parse(R"({
        "name": "SpherePuzz",
        "rigidBody": {"mass": 4.0, "drag": 0.5, "angularDrag": 2.2, "useGravity": false,
                      "freezePosition": true, "maxAngularVelocity": 6.0},
        "collider": {"type": "sphere", "radius": 0.95},
        "children": [
            {"name": "bolica_1", "localPosition": {"x": 1.08, "y": 0, "z": 0},
             "rigidBody": {"mass": 0.05, "drag": 0.8, "angularDrag": 0.5, "useGravity": false},
             "trigger": {"type": "sphere", "radius": 0.6}},
            {"name": "MAGNET_1", "trigger": {"type": "box", "size": {"x": 0.2, "y": 0.3, "z": 0.4},
                                             "center": {"x": 0, "y": 0.1, "z": 0}}},
            {"name": "post", "trigger": {"type": "capsule", "radius": 0.2, "height": 3, "direction": 2}}
        ]})");
    PrefabOptions options;
    options.onObject = [](GameObject& o, const json& j) { PhysicsPrefab::Apply(o, j); };
    GameObject* root = Prefab::Instantiate(engine.scene(), sphere, nullptr, options);
    ASSERT_NE(root, nullptr);

    const auto* body = root->GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass, 4.0f);
    EXPECT_EQ(body->drag, 0.5f);
    EXPECT_EQ(body->angularDrag, 2.2f);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->freezePosition);
    // The template leaves this key out, so the default has to survive.
    EXPECT_FALSE(body->freezeRotation);
    EXPECT_EQ(body->maxAngularVelocity, 6.0f);
    const auto* core = root->GetComponent<SphereCollider>();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->radius, 0.95f);
    // The key decides the kind: "collider" gives a solid shape, "trigger" a trigger volume.
    EXPECT_FALSE(core->isTrigger);

    const auto* ball = root->Find("bolica_1");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetComponent<RigidBody>()->mass, 0.05f);
    EXPECT_TRUE(ball->GetComponent<SphereCollider>()->isTrigger);
    const auto* socket = root->Find("MAGNET_1")->GetComponent<BoxCollider>();
    ASSERT_NE(socket, nullptr);
    EXPECT_TRUE(socket->isTrigger);
    EXPECT_EQ(socket->size, glm::vec3(0.2f, 0.3f, 0.4f));
    EXPECT_EQ(socket->center, glm::vec3(0.0f, 0.1f, 0.0f));
    // Without a rigidBody key the socket gets no body and belongs to the root's.
    EXPECT_EQ(root->Find("MAGNET_1")->GetComponent<RigidBody>(), nullptr);
    const auto* post = root->Find("post")->GetComponent<CapsuleCollider>();
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->direction, 2);
    EXPECT_EQ(post->height, 3.0f);

    // Built, it behaves: the socket (part of the sphere's body) meets the ball once it comes near.
    const auto* ballTrigger = ball->GetComponent<SphereCollider>();
    Steps(1);
    // In x the socket ends at 0.1 and the ball's trigger begins at 1.08 - 0.6 = 0.48: short of the
    // socket, but well inside the core's radius of 0.95.
    EXPECT_FALSE(world().InContact(*socket, *ballTrigger)) << "the ball at 1.08 is clear of the socket";
    EXPECT_TRUE(world().InContact(*core, *ballTrigger)) << "its trigger reaches the core";
    // The box's top lies at y = 0.1 + 0.15 = 0.25, only 0.05 below the ball's new centre and so
    // well within its radius of 0.6.
    root->Find("bolica_1")->transform().setLocalPosition({0.0f, 0.3f, 0.0f});
    Steps(1);
    EXPECT_TRUE(world().InContact(*socket, *ballTrigger));
}

TEST_F(PhysicsTest, BadTemplateKeysAddNothingAndKeepTheRest) {
    struct Case {
        const char* name;
        const char* data;
        bool body, shape;
    };
    // The flags say what must exist afterwards. In the first row the text mass drops the whole
    // body, not just the mass, while the sphere is still built. In the third an empty rigidBody
    // object is enough for a body. In the fourth a size lacking z yields no box at all, not one of
    // default size.
    const Case cases[] = {
        {"mass as text", R"({"rigidBody": {"mass": "heavy"}, "collider": {"type": "sphere"}})", false, true},
        {"body not an object", R"({"rigidBody": 3, "trigger": {"type": "box"}})", false, true},
        {"unknown shape type", R"({"rigidBody": {}, "trigger": {"type": "cone"}})", true, false},
        {"size without z", R"({"collider": {"type": "box", "size": {"x": 1, "y": 1}}})", false, false},
        {"shape as a list", R"({"collider": [1, 2]})", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The objects stay in the scene from case to case, so the step after the loop runs over
        // the whole set.
        GameObject& o = engine.scene().CreateGameObject(c.name);
        PhysicsPrefab::Apply(o, json::parse(c.data));
        EXPECT_EQ(o.GetComponent<RigidBody>() != nullptr, c.body);
        // Asking for the base class finds a box or a sphere alike.
        EXPECT_EQ(o.GetComponent<Collider>() != nullptr, c.shape);
    }
    Steps(1);  // what was built steps without harm
}
