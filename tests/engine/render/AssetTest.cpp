#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PickShape.h"
#include "engine/render/Picker.h"
#include "engine/render/Camera.h"
#include "engine/render/Prefab.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

using namespace engine;

TEST(ImageFile, PngRoundTripAndMissingFiles) {
    const auto dir = std::filesystem::temp_directory_path() / "inward_image_test";
    std::filesystem::create_directories(dir / "Escenarios");
    Texture t(3, 2);
    t.SetPixel(0, 0, {1, 0, 0, 1});
    t.SetPixel(2, 1, {0, 0, 1, 0.5f});
    ASSERT_TRUE(ImageFile::SavePng(t, dir / "Escenarios" / "p.png"));

    Engine engine;
    auto& resources = engine.Use<Resources>();
    resources.setRoot(dir);
    ImageFile::RegisterLoaders(resources);
    auto sprite = resources.Load<Sprite>("Escenarios/p");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect, glm::vec4(0, 0, 3, 2));
    EXPECT_EQ(sprite->texture->GetPixel(0, 0), glm::vec4(1, 0, 0, 1)) << "rows from the top";
    EXPECT_NEAR(sprite->texture->GetPixel(2, 1).a, 0.5f, 0.01f);
    EXPECT_EQ(resources.Load<Texture>("Escenarios/p"), sprite->texture) << "sprite and texture share the cache";
    EXPECT_FALSE(resources.Load<Sprite>("Escenarios/none"));

    std::filesystem::create_directories(dir / "Bad");
    { std::ofstream(dir / "Bad" / "broken.png") << "not a png"; }
    EXPECT_FALSE(resources.Load<Sprite>("Bad/broken"));
    std::filesystem::remove_all(dir);
}

TEST(Mesh, ShapesAreClosedAndRaycastable) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        float expectedHit;  // from z = -10 along +z through the centre
    };
    const Case cases[] = {
        {"sphere", Mesh::Sphere(2.0f, 32), 8.0f},
        {"cylinder on its side", Mesh::Cylinder(1.0f, 4.0f), 9.0f},
        {"box", Mesh::Box({2, 2, 6}), 7.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mesh->indices.size() % 3, 0u) << c.name;
        for (auto i : c.mesh->indices) ASSERT_LT(i, c.mesh->vertices.size()) << c.name;
        EXPECT_NEAR(c.mesh->Raycast({0, 0, -10}, {0, 0, 1}), c.expectedHit, 0.02f) << c.name;
        EXPECT_LT(c.mesh->Raycast({5, 5, -10}, {0, 0, 1}), 0.0f) << c.name << " missed beside";
    }
}

TEST(Picker, ReturnsEveryHitNearestFirstWithinRange) {
    Engine engine;
    Scene& scene = engine.scene();
    auto& camObject = scene.CreateGameObject("camera");
    camObject.transform().setLocalPosition({0, 0, -10});
    auto& camera = camObject.AddComponent<Camera>();
    camera.setOrthographicSize(5);

    auto make = [&](const char* name, glm::vec3 at) -> GameObject& {
        auto& o = scene.CreateGameObject(name);
        o.transform().setLocalPosition(at);
        return o;
    };
    auto& card = make("card", {1, 1, 0});
    auto& sr = card.AddComponent<SpriteRenderer>();
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, 200, 100};
    sprite->pivot = {0, 0};  // lower-left corner at the object: covers x in [1, 3], y in [1, 2]
    sr.setSprite(sprite);
    card.AddComponent<PickShape>().FitSprite(sr);
    auto& ball = make("ball", {2, 1.5f, 20});
    auto& bs = ball.AddComponent<PickShape>();
    bs.kind = PickShape::Kind::Sphere;
    bs.radius = 1.0f;
    auto& model = make("model", {2, 1.5f, 5});
    model.transform().setLocalScale(glm::vec3(2.0f));
    model.AddComponent<MeshRenderer>().setMesh(Mesh::Box({1, 1, 1}));
    model.AddComponent<PickShape>().kind = PickShape::Kind::Mesh;
    auto& far = make("far", {2, 1.5f, 95});
    far.AddComponent<PickShape>().size = {1, 1, 1};
    auto& hidden = make("hidden", {2, 1.5f, 1});
    hidden.AddComponent<PickShape>().size = {1, 1, 1};
    hidden.setLayer(3);
    camera.setCullingMask(~(1u << 3));

    // Screen 1000 x 1000: world (2, 1.5) is at pixel (700, 650).
    auto hits = Picker::Pick(scene, camera, {700, 650}, {1000, 1000});
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"card", "model", "ball"})) << "the one at 105 is out of range";
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0].distance, 10.0f, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 14.0f, 1e-3f) << "the mesh scaled by 2 starts 1 unit early";
    EXPECT_NEAR(hits[2].distance, 29.0f, 1e-3f);
    EXPECT_NEAR(hits[0].point.x, 2.0f, 1e-3f);

    EXPECT_TRUE(Picker::Pick(scene, camera, {650, 800}, {1000, 1000}).empty()) << "above the card and the ball";
    // Turned camera: a quarter turn about z maps the screen's right to world up.
    camObject.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    const PickRay ray = Picker::ScreenPointToRay(camera, {600, 500}, {1000, 1000});
    EXPECT_NEAR(ray.origin.y, 1.0f, 1e-4f);
    EXPECT_NEAR(ray.origin.x, 0.0f, 1e-4f);
}

TEST(Prefab, BuildsATreeAndRejectsBrokenData) {
    Engine engine;
    const auto good = nlohmann::json::parse(R"({
        "name": "rotor", "position": [1, 2, 3], "rotation": [0, 0, 90],
        "children": [
          {"name": "bola_1", "position": [0, 1, 0], "mesh": {"shape": "sphere", "radius": 0.3},
           "material": {"color": [1, 0, 0]}, "pick": "sphere"},
          {"name": "palo", "mesh": {"shape": "cylinder", "radius": 0.05, "height": 2}, "scale": 2,
           "material": {"color": [0.2, 0.2, 0.2, 1], "lit": false}, "active": false}
        ]})");
    GameObject* root = Prefab::Instantiate(engine.scene(), good);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "rotor");
    EXPECT_NEAR(root->transform().localEulerAngles().z, 90.0f, 1e-3f);
    GameObject* ball = root->Find("bola_1");
    ASSERT_TRUE(ball);
    auto* ballRenderer = ball->GetComponent<MeshRenderer>();
    auto* ballShape = ball->GetComponent<PickShape>();
    ASSERT_TRUE(ballRenderer && ballShape);
    EXPECT_EQ(ballRenderer->material().color, glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(ballShape->radius, 0.3f);
    // The child's world position follows the turned parent: local (0, 1) turns to (-1, 0).
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(ball->transform().position().y, 2.0f, 1e-4f);
    GameObject* stick = root->Find("palo");
    ASSERT_TRUE(stick);
    EXPECT_FALSE(stick->activeSelf());
    auto* stickRenderer = stick->GetComponent<MeshRenderer>();
    ASSERT_TRUE(stickRenderer);
    EXPECT_FALSE(stickRenderer->material().lit);
    EXPECT_EQ(stick->transform().localScale(), glm::vec3(2.0f));

    const std::size_t before = engine.scene().roots().size();
    const auto bad = nlohmann::json::parse(R"({"name": "x", "children": [{"name": "y", "mesh": {"shape": "torus"}}]})");
    EXPECT_EQ(Prefab::Instantiate(engine.scene(), bad), nullptr);
    EXPECT_EQ(engine.scene().roots().size(), before) << "nothing half-built is left";
    EXPECT_EQ(Prefab::Instantiate(engine.scene(), nlohmann::json::parse("[1, 2]")), nullptr);
}
