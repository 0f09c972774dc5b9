/*
 * Checks that picture files, meshes, pick shapes, prefabs and sprite sheets turn into the right
 * objects, by comparing returned values and not drawn frames. The tests that load assets write
 * small files into a temporary folder, set it as the root of Resources, register the image loaders
 * and then load by a path relative to that root without its extension. The picking and prefab
 * tests put objects in an Engine's scene, and the distances they expect are worked out by hand
 * from positions, sizes and scales. Each test builds what it needs itself, so no engine or scene
 * is shared between tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PickShape.h"
#include "engine/render/Picker.h"
#include "engine/render/Camera.h"
#include "engine/render/Prefab.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderLayers.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

using namespace engine;

// Runs the same loads under both decoding modes. Results must agree except in two places: when the
// pixels become resident, and what a file with a good header but a damaged body gives.
TEST(ImageFile, PngRoundTripAndMissingFilesDecodedAtLoadOrWhenRead) {
    const auto dir = std::filesystem::temp_directory_path() / "inward_image_test";
    std::filesystem::create_directories(dir / "Escenarios");
    Texture t(3, 2);
    t.SetPixel(0, 0, {1, 0, 0, 1});
    // Blue at half alpha in the last column of the last row: together with the red corner at (0,
    // 0) it would show a picture flipped or mirrored on its way through the file.
    t.SetPixel(2, 1, {0, 0, 1, 0.5f});
    ASSERT_TRUE(ImageFile::SavePng(t, dir / "Escenarios" / "p.png"));
    std::filesystem::create_directories(dir / "Bad");
    { std::ofstream(dir / "Bad" / "broken.png") << "not a png"; }
    // A whole header over a body cut short: its size can be known before it fails to decode.
    std::vector<std::uint8_t> cut = *ImageFile::EncodePng(t);
    // A PNG starts with an 8-byte signature and a 25-byte header chunk, so 40 bytes keep the size
    // (3 x 2) whole and break off 7 bytes into what follows.
    cut.resize(40);
    { std::ofstream(dir / "Bad" / "cut.png", std::ios::binary).write(reinterpret_cast<const char*>(cut.data()), 40); }

    for (const ImageFile::Decoding decoding : {ImageFile::Decoding::AtLoad, ImageFile::Decoding::WhenRead}) {
        const bool whenRead = decoding == ImageFile::Decoding::WhenRead;
        SCOPED_TRACE(whenRead ? "when read" : "at load");
        // A new engine for each pass, so that the second mode can't be answered from textures the
        // first one cached.
        Engine engine;
        auto& resources = engine.Use<Resources>();
        resources.setRoot(dir);
        ImageFile::RegisterLoaders(resources, decoding);
        auto sprite = resources.Load<Sprite>("Escenarios/p");
        ASSERT_TRUE(sprite);
        // With no sidecar beside the file the sprite covers the whole picture. When decoding waits
        // for a read, this size must be known before any pixel is.
        EXPECT_EQ(sprite->rect, glm::vec4(0, 0, 3, 2));
        // Has to come before the first GetPixel: that read is what brings the pixels in, and after
        // it both modes look alike.
        EXPECT_EQ(sprite->texture->pixelsResident(), !whenRead) << "decoded only once its pixels are read";
        EXPECT_EQ(sprite->texture->GetPixel(0, 0), glm::vec4(1, 0, 0, 1)) << "rows from the top";
        // Half alpha has no exact 8-bit value (127/255 is 0.498, 128/255 is 0.502), hence the
        // tolerance.
        EXPECT_NEAR(sprite->texture->GetPixel(2, 1).a, 0.5f, 0.01f);
        EXPECT_TRUE(sprite->texture->pixelsResident());
        EXPECT_EQ(resources.Load<Texture>("Escenarios/p"), sprite->texture) << "sprite and texture share the cache";
        EXPECT_FALSE(resources.Load<Sprite>("Escenarios/none"));
        // Text instead of a picture has no header to take a size from, so even the mode that
        // decodes late must refuse it at load.
        EXPECT_FALSE(resources.Load<Sprite>("Bad/broken"));

        // Cut short: no picture at load; when read, a transparent one of its size.
        auto damaged = resources.Load<Texture>("Bad/cut");
        // The one load whose result depends on the mode: null at load, a texture when read.
        ASSERT_EQ(damaged != nullptr, whenRead);
        if (damaged) {
            EXPECT_EQ(damaged->width(), 3);
            EXPECT_EQ(damaged->GetPixel(0, 0), glm::vec4(0, 0, 0, 0));
        }
    }
    std::filesystem::remove_all(dir);
}

// Fires one ray through the centre of each shape and one past it. Raycast returns the distance
// along the ray, and a negative number for a miss.
TEST(Mesh, ShapesAreClosedAndRaycastable) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        float expectedHit;  // from z = -10 along +z through the centre
    };
    // The expected distance is 10 less the shape's reach towards the ray: the sphere's radius 2
    // gives 8, the cylinder's radius 1 gives 9, and half the box's depth of 6 gives 7. A cylinder
    // of length 4 lying along z would be hit at 8 instead.
    const Case cases[] = {
        {"sphere", Mesh::Sphere(2.0f, 32), 8.0f},
        {"cylinder on its side", Mesh::Cylinder(1.0f, 4.0f), 9.0f},
        {"box", Mesh::Box({2, 2, 6}), 7.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mesh->indices.size() % 3, 0u) << c.name;
        // Stops the test at a bad index, before Raycast follows it into the vertices.
        for (auto i : c.mesh->indices) ASSERT_LT(i, c.mesh->vertices.size()) << c.name;
        // The sphere is made of flat triangles, so a hit may lie slightly inside the true surface;
        // 0.02 allows for that.
        EXPECT_NEAR(c.mesh->Raycast({0, 0, -10}, {0, 0, 1}), c.expectedHit, 0.02f) << c.name;
        EXPECT_LT(c.mesh->Raycast({5, 5, -10}, {0, 0, 1}), 0.0f) << c.name << " missed beside";
    }
}

// Lines up five objects on one ray. Three must be hit in order of distance, whatever order they
// were created in; the other two are left out, one by range and one by the camera's culling mask.
TEST(Picker, ReturnsEveryHitNearestFirstWithinRange) {
    Engine engine;
    Scene& scene = engine.scene();
    auto& camObject = scene.CreateGameObject("camera");
    camObject.transform().setLocalPosition({0, 0, -10});
    auto& camera = camObject.AddComponent<Camera>();
    // Half the view's height in world units: 10 units over 1000 pixels makes 100 pixels a unit.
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
    // FitSprite takes its box from the sprite the renderer holds at that moment, so it must follow
    // setSprite. The 200 x 100 rectangle becomes 2 x 1 units.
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
    // Its front is at z = 94.5, which is 104.5 from the camera.
    far.AddComponent<PickShape>().size = {1, 1, 1};
    // Its front at z = 0.5 would make it the second hit, at 10.5, if the layer mask were ignored.
    auto& hidden = make("hidden", {2, 1.5f, 1});
    hidden.AddComponent<PickShape>().size = {1, 1, 1};
    hidden.setLayer(3);
    // Every layer but 3: the picker is expected to skip what the camera doesn't draw.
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

    // Pixel (650, 800) is world (1.5, 3). The card ends at y = 2, the ball and the model at 2.5.
    EXPECT_TRUE(Picker::Pick(scene, camera, {650, 800}, {1000, 1000}).empty()) << "above the card and the ball";
    // Turned camera: a quarter turn about z maps the screen's right to world up.
    camObject.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    // Pixel (600, 500) is one unit right of the centre, so after the turn the ray must start at
    // (0, 1).
    const PickRay ray = Picker::ScreenPointToRay(camera, {600, 500}, {1000, 1000});
    EXPECT_NEAR(ray.origin.y, 1.0f, 1e-4f);
    EXPECT_NEAR(ray.origin.x, 0.0f, 1e-4f);
}

// Builds a three-level template and checks what each key became, then picks the ball to show that
// its hit shape follows the transforms above it.
TEST(Prefab, BuildsTheAssetBuildsTemplates) {
    Engine engine;
    // As the asset build writes a rotation puzzle's model: named layer, quaternions, unit meshes
    // scaled, materials by name, hit shapes, and keys for the game.
    const auto model = nlohmann::json::parse(R"({
        "name": "rotor", "layer": "PUZZLES", "localPosition": {"x": 0, "y": 0, "z": 6},
        "localEulerAngles": {"x": 0, "y": 0, "z": 45},
        "localRotation": {"x": 0, "y": 0, "z": 0.7071068, "w": 0.7071068},
        "children": [{"name": "grupo", "children": [
          {"name": "Sphere.000", "mesh": "sphere", "localPosition": {"x": 0, "y": 1, "z": 0},
           "localScale": {"x": 0.32, "y": 0.32, "z": 0.32}, "material": "materialBolaBien",
           "collider": {"type": "sphere", "radius": 0.5}, "behaviour": "Bola"},
          {"name": "Cylinder.000", "mesh": "cylinder", "material": "materialPaloMal", "active": false},
          {"name": "MAGNET_1", "mesh": "ring", "tag": "MAGNET", "trigger": {"type": "sphere", "radius": 0.14}}
        ]}]})");
    // Holds only one of the two materials the template names, so that the cylinder's is unknown.
    // The options keep a pointer to this map, which must stay alive while the prefab is built.
    std::unordered_map<std::string, Material> materials;
    materials["materialBolaBien"].color = {0.42f, 0.78f, 1.0f, 1.0f};
    std::vector<std::string> seen;
    PrefabOptions options;
    options.materials = &materials;
    // Gets each object with its own piece of the template, which lets a caller act on keys such as
    // "behaviour" and "tag". The filter passes over objects that have neither.
    options.onObject = [&](GameObject& o, const nlohmann::json& j) {
        if (j.contains("behaviour") || j.contains("tag")) seen.push_back(o.name());
    };
    GameObject* root = Prefab::Instantiate(engine.scene(), model, nullptr, options);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->layer(), RenderLayers::kPuzzles);
    EXPECT_NEAR(root->transform().localEulerAngles().z, 90.0f, 1e-3f) << "the quaternion wins over the Euler angles";
    GameObject* ball = root->Find("grupo/Sphere.000");
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->layer(), RenderLayers::kPuzzles) << "children take their parent's layer";
    auto* ballRenderer = ball->GetComponent<MeshRenderer>();
    auto* ballShape = ball->GetComponent<PickShape>();
    ASSERT_TRUE(ballRenderer && ballShape);
    EXPECT_EQ(ballRenderer->material().color, glm::vec4(0.42f, 0.78f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(ballShape->radius, 0.5f);
    // Local (0, 1) turned a quarter about z lands at world (-1, 0), 6 units deep.
    EXPECT_NEAR(ball->transform().position().x, -1.0f, 1e-4f);
    EXPECT_NEAR(ball->transform().position().z, 6.0f, 1e-4f);
    // Found by path although it is inactive: the template's "active": false switches the object
    // off but still builds it with its renderer.
    GameObject* stick = root->Find("grupo/Cylinder.000");
    ASSERT_TRUE(stick);
    EXPECT_FALSE(stick->activeSelf());
    auto* stickRenderer = stick->GetComponent<MeshRenderer>();
    ASSERT_TRUE(stickRenderer);
    EXPECT_EQ(stickRenderer->material().color, glm::vec4(0.6f, 0.6f, 0.6f, 1.0f)) << "an unknown material draws grey";
    EXPECT_EQ(seen, (std::vector<std::string>{"Sphere.000", "MAGNET_1"}));

    // Picking the ball through a camera in front of it.
    auto& cam = engine.scene().CreateGameObject("camera");
    cam.transform().setLocalPosition({0, 0, -10});
    cam.setLayer(0);
    auto& camera = cam.AddComponent<Camera>();
    const glm::vec2 screen(1000, 1000);
    // World (-1, 0) on a square screen of size 5 is pixel (400, 500).
    auto hits = Picker::Pick(engine.scene(), camera, {400, 500}, screen);
    // Only the ball: the magnet's trigger, of radius 0.14, sits at x = 0, a whole unit beside this
    // ray, and the cylinder has no hit shape.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object, ball);
    EXPECT_NEAR(hits[0].distance, 16.0f - 0.16f, 1e-3f) << "radius 0.5 scaled by 0.32";
}

// Each template is valid JSON with one thing wrong. Where the fault is in a child, the root around
// it is sound, so a build that stopped midway would leave an extra root in the scene; the root
// count shows that.
TEST(Prefab, RejectsBrokenTemplatesWithoutLeavingHalfOfThem) {
    Engine engine;
    const std::size_t before = engine.scene().roots().size();
    const char* broken[] = {
        R"({"name": "x", "children": [{"name": "y", "mesh": "torus"}]})",
        R"({"name": "x", "layer": "NOSUCHLAYER"})",
        R"({"name": "x", "children": [{"name": "y", "collider": {"type": "capsule"}}]})",
        R"({"name": "x", "localPosition": "here"})",
        R"([1, 2])",
    };
    for (const char* text : broken) {
        EXPECT_EQ(Prefab::Instantiate(engine.scene(), nlohmann::json::parse(text)), nullptr) << text;
        EXPECT_EQ(engine.scene().roots().size(), before) << text;
    }
}

TEST(SpriteSheet, LoadsTheAssetBuildsMetadataAndAnimates) {
    // The process id keeps runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("inward_sheet_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Fx");
    Texture picture(64, 32);
    ASSERT_TRUE(ImageFile::SavePng(picture, dir / "Fx" / "flash.png"));
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before anything loads it. An event's "frame" counts positions in its clip, not frames of the
    // sheet: the sheet has two frames, yet an event sits at 3.
    std::ofstream(dir / "Fx" / "flash.sprite.json") << R"({"texture": "Fx/flash", "pixelsPerUnit": 32, "pivot": [0.5, 0],
        "frameWidth": 32, "frameHeight": 32, "frames": [[0, 0, 32, 32], [32, 0, 32, 32]],
        "clips": [{"name": "pulse", "frames": [0, 1, 0, 1], "frameDuration": 0.1, "loop": false,
                   "events": [{"frame": 1, "function": "OnPaso"}, {"frame": 3, "function": "OnComplete", "intParameter": 7}]},
                  {"name": "idle", "frames": [1], "frameDuration": 1, "loop": true, "events": []}]})";
    Engine engine;
    auto& resources = engine.Use<Resources>();
    resources.setRoot(dir);
    ImageFile::RegisterLoaders(resources);

    auto sprite = resources.Load<Sprite>("Fx/flash");
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 32.0f) << "from the sidecar";
    EXPECT_EQ(sprite->pivot, glm::vec2(0.5f, 0.0f));
    auto sheet = resources.Load<SpriteSheet>("Fx/flash.sprite");
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->sprites().size(), 2u);
    EXPECT_EQ(sheet->sprites()[1]->rect, glm::vec4(32, 0, 32, 32));

    auto& o = engine.scene().CreateGameObject("fx");
    auto& renderer = o.AddComponent<SpriteRenderer>();
    auto& animator = o.AddComponent<Animator>();
    animator.setSheet(sheet);
    std::vector<std::string> events;
    animator.onEvent = [&](const std::string& f, int p) { events.push_back(f + " " + std::to_string(p)); };
    EXPECT_FALSE(animator.Play("missing"));
    ASSERT_TRUE(animator.Play("pulse"));
    // Play shows the clip's first frame at once, without waiting for Advance.
    EXPECT_EQ(renderer.sprite(), sheet->sprites()[0]);
    // At 0.1 a frame, 0.15 lands in position 1, which fires OnPaso; with no intParameter given it
    // passes 0.
    animator.Advance(0.15f);
    EXPECT_EQ(renderer.sprite(), sheet->sprites()[1]);
    EXPECT_EQ(events, std::vector<std::string>{"OnPaso 0"});
    // The clip lasts 0.4 in all. This one step passes positions 2 and 3, and the event on the way
    // must still fire, and only once.
    animator.Advance(1.0f);  // far past the end of a clip that does not loop
    EXPECT_EQ(events, (std::vector<std::string>{"OnPaso 0", "OnComplete 7"}));
    EXPECT_TRUE(animator.finished());
    EXPECT_EQ(renderer.sprite(), sheet->sprites()[1]) << "it rests on its last frame";

    // States driven by a bool parameter, as the title's eyes open.
    animator.AddTransition("", "idle", "ABRIR", true);
    animator.AddTransition("idle", "pulse", "ABRIR", false);
    // The state changes inside SetBool itself: no Advance comes between this call and the check.
    animator.SetBool("ABRIR", true);
    EXPECT_EQ(animator.currentState(), "idle");
    EXPECT_TRUE(animator.GetBool("ABRIR"));
    // Setting the same value again must leave the state where it is.
    animator.SetBool("ABRIR", true);
    EXPECT_EQ(animator.currentState(), "idle");
    animator.SetBool("ABRIR", false);
    EXPECT_EQ(animator.currentState(), "pulse");

    // One frame makes 0 the only valid index, so the clip's 5 must fail the whole sheet at load.
    std::ofstream(dir / "Fx" / "bad.sprite.json") << R"({"texture": "Fx/flash", "frames": [[0, 0, 32, 32]],
        "clips": [{"name": "c", "frames": [0, 5]}]})";
    EXPECT_FALSE(resources.Load<SpriteSheet>("Fx/bad.sprite")) << "a clip naming a missing frame";
    std::filesystem::remove_all(dir);
}
