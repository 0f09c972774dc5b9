#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PickShape.h"
#include "engine/render/PictureStreamer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteSheet.h"
#include "engine/resources/Resources.h"

#include <epoxy/gl.h>
#include "render/RenderTestScene.h"

using namespace engine;
using inward_test::DrawFixture;
using inward_test::SolidSprite;

namespace {
const glm::vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};
}

TEST_F(DrawFixture, SortingLayerThenOrderThenDepthDecideWhatIsOnTop) {
    struct Case {
        const char* name;
        int layerA, orderA;
        float zA;
        int layerB, orderB;
        float zB;
        bool aOnTop;
    };
    const Case cases[] = {
        {"higher order wins", 0, 2, 5, 0, 1, 0, true},
        {"higher layer beats order", 1, 0, 0, 0, 9, 0, true},
        {"same order: nearer wins", 0, 0, 1, 0, 0, 3, true},
        {"same order: farther loses", 0, 0, 4, 0, 0, 2, false},
        {"same everything: later in the scene wins", 0, 0, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        engine->scene().DestroyAll();
        SetUp();
        auto& a = AddSprite("a", kRed, {0, 0, c.zA});
        a.setSortingLayer(c.layerA);
        a.setSortingOrder(c.orderA);
        auto& b = AddSprite("b", kGreen, {0, 0, c.zB});
        b.setSortingLayer(c.layerB);
        b.setSortingOrder(c.orderB);
        auto picture = Draw();
        EXPECT_COLOUR(At(*picture, 0, 0), c.aOnTop ? kRed : kGreen) << c.name;
        EXPECT_COLOUR(At(*picture, 4, 4), kBlue) << c.name << ": the background around";
    }
}

TEST_F(DrawFixture, ColourAlphaAndMaterialTintMultiply) {
    AddSprite("back", kWhite, {0, 0, 1});
    auto& front = AddSprite("front", kRed, {0, 0, 0}, 1);
    front.setColor({1, 1, 1, 0.5f});
    front.material().color = {1, 1, 0, 1};
    auto picture = Draw();
    EXPECT_COLOUR(At(*picture, 0, 0), glm::vec4(1, 0.5f, 0.5f, 1));
}

TEST_F(DrawFixture, ABatchCoversManySpritesAndTextures) {
    // 60 sprites over 8 pictures in interleaved order: the batch holds 8 textures per call.
    std::vector<std::shared_ptr<Sprite>> pictures;
    for (int i = 0; i < 8; ++i) pictures.push_back(SolidSprite(4, 4, {i / 8.0f, 0, 0, 1}));
    for (int i = 0; i < 60; ++i) {
        auto& o = engine->scene().CreateGameObject("s" + std::to_string(i));
        o.transform().setLocalPosition({float(i % 10) - 5, float(i / 10) - 3, float(i % 7)});
        o.AddComponent<SpriteRenderer>().setSprite(pictures[std::size_t(i) % 8]);
    }
    renderer->setTexturesPerCall(8);
    auto picture = Draw();
    EXPECT_EQ(renderer->stats().sprites, 60);
    EXPECT_LE(renderer->stats().drawCalls, 2);
    // Two textures per call: more calls, the same picture.
    renderer->setTexturesPerCall(2);
    auto again = Draw();
    EXPECT_GT(renderer->stats().drawCalls, 2);
    EXPECT_EQ(again->pixels(), picture->pixels());
}

TEST_F(DrawFixture, AMaskClipsItsPanelsSpritesOnly) {
    // A panel whose mask covers its left half; a door inside it, another drawn outside it, and a
    // second panel's sprite that no mask of the first one may touch.
    auto& panel = engine->scene().CreateGameObject("panel");
    auto& maskObject = engine->scene().CreateGameObject("mask", &panel);
    maskObject.transform().setLocalPosition({-2.5f, 0, 0});
    maskObject.AddComponent<SpriteMask>().setSprite(SolidSprite(50, 100, kWhite));  // 5 x 10 units
    auto& door = AddSprite("door", kRed, {-1.0f, 2.5f, 0}, 1, &panel);
    door.setMaskInteraction(MaskInteraction::VisibleInsideMask);
    auto& outside = AddSprite("outside", kGreen, {-1.0f, -2.5f, 0}, 1, &panel);
    outside.setMaskInteraction(MaskInteraction::VisibleOutsideMask);
    auto& other = engine->scene().CreateGameObject("otherPanel");
    auto& orphan = AddSprite("orphan", kWhite, {3, 3, 0}, 1, &other, 2.0f);
    orphan.setMaskInteraction(MaskInteraction::VisibleOutsideMask);

    auto picture = Draw();
    EXPECT_COLOUR(At(*picture, -2.0f, 2.5f), kRed) << "door inside the mask";
    EXPECT_COLOUR(At(*picture, 0.5f, 2.5f), kBlue) << "door clipped outside the mask";
    EXPECT_COLOUR(At(*picture, -2.0f, -2.5f), kBlue) << "outside-sprite hidden inside the mask";
    EXPECT_COLOUR(At(*picture, 0.5f, -2.5f), kGreen) << "outside-sprite shown outside the mask";
    EXPECT_COLOUR(At(*picture, 3, 3), kWhite) << "a sprite without masks of its own is not clipped";
    EXPECT_COLOUR(At(*picture, -4, 0), kBlue) << "the mask itself draws nothing";
}

TEST_F(DrawFixture, APuzzleCameraDrawsItsLayerOverTheStage) {
    constexpr int kPuzzles = 8;
    camera->setCullingMask(~(1u << kPuzzles));
    auto& puzzleCam = engine->scene().CreateGameObject("puzzleCamera");
    puzzleCam.transform().setLocalPosition({0, 0, -10});
    auto& pc = puzzleCam.AddComponent<Camera>();
    pc.setDepth(1);
    pc.setClearsColor(false);
    pc.setCullingMask(1u << kPuzzles);
    AddSprite("stage", kRed, {0, 0, 0}, 5, nullptr, 10.0f);
    auto& piece = AddSprite("piece", kGreen, {2, 2, 50}, -5, nullptr, 2.0f);
    piece.gameObject().setLayer(kPuzzles);
    auto picture = Draw();
    EXPECT_COLOUR(At(*picture, 2, 2), kGreen) << "the puzzle layer over the stage, whatever the orders";
    EXPECT_COLOUR(At(*picture, -2, -2), kRed);
    EXPECT_EQ(renderer->stats().cameras, 2);

    pc.setEnabled(false);
    picture = Draw();
    EXPECT_COLOUR(At(*picture, 2, 2), kRed) << "the stage camera does not draw the puzzle layer";
}

TEST_F(DrawFixture, FarPlaneAndOrthographicSize) {
    camera->setFarClipPlane(20);  // camera at z = -10: z up to 10 is seen
    AddSprite("near", kRed, {-3, 0, 5}, 0, nullptr, 2.0f);
    AddSprite("far", kGreen, {3, 0, 15}, 0, nullptr, 2.0f);
    auto picture = Draw();
    EXPECT_COLOUR(At(*picture, -3, 0), kRed);
    EXPECT_COLOUR(At(*picture, 3, 0), kBlue) << "beyond the far plane";

    camera->setOrthographicSize(10);  // everything twice as small: the red square now covers x in [-2, -1]
    picture = Draw();
    EXPECT_COLOUR(At(*picture, -1.5f, 0), kRed);
    EXPECT_COLOUR(At(*picture, -3, 0), kBlue);
}

TEST_F(DrawFixture, ACameraDrawsIntoAPictureThatReadsBack) {
    auto target = std::make_shared<RenderTarget>(32, 16);
    camera->setTargetTexture(target);
    camera->setBackgroundColor(kWhite);
    AddSprite("left", kRed, {-5, 0, 0}, 0, nullptr, 10.0f);  // covers x < 0
    Draw();
    auto picture = target->ReadPixels();
    ASSERT_EQ(picture->width(), 32);
    EXPECT_COLOUR(picture->GetPixel(2, 2), kRed);
    EXPECT_COLOUR(picture->GetPixel(30, 2), kWhite);
    auto screen = renderer->ReadScreen();
    EXPECT_COLOUR(At(*screen, 0, 0), kBlack) << "the screen is untouched by a camera with a target";

    // The picture is shown by a sprite of a second camera, the right way up.
    camera->gameObject().SetActive(false);
    auto& viewer = engine->scene().CreateGameObject("viewer");
    viewer.transform().setLocalPosition({0, 0, -10});
    viewer.AddComponent<Camera>().setDepth(2);
    auto& shown = engine->scene().CreateGameObject("shown");
    auto& r = shown.AddComponent<SpriteRenderer>();
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = target->texture();
    sprite->rect = glm::vec4(0, 0, 32, 16);
    sprite->pixelsPerUnit = 3.2f;  // 10 x 5 units
    r.setSprite(sprite);
    screen = Draw();
    EXPECT_COLOUR(At(*screen, -3, 1), kRed);
    EXPECT_COLOUR(At(*screen, 3, 1), kWhite);
}

TEST_F(DrawFixture, MeshesAreDepthTestedLitAndHideSpritesBehind) {
    auto& box = engine->scene().CreateGameObject("box");
    box.transform().setLocalPosition({0, 0, 5});
    auto& br = box.AddComponent<MeshRenderer>();
    br.setMesh(Mesh::Box({8, 8, 1}));
    br.material().color = kRed;
    br.material().lit = false;
    auto& ball = engine->scene().CreateGameObject("ball");
    ball.transform().setLocalPosition({0, 0, 0});
    auto& sr = ball.AddComponent<MeshRenderer>();
    sr.setMesh(Mesh::Sphere(2.0f, 32));
    sr.material().color = kWhite;
    AddSprite("behind", kGreen, {3, 3, 8}, 100, nullptr, 2.0f);
    AddSprite("before", kGreen, {-3, -3, -1}, 100, nullptr, 2.0f);

    auto picture = Draw();
    const glm::vec4 centre = At(*picture, 0, 0);
    EXPECT_GT(centre.g, 0.5f) << "the nearer sphere covers the box";
    const glm::vec4 lit = At(*picture, -1.0f, 1.0f), shaded = At(*picture, 1.0f, -1.0f);
    EXPECT_GT(lit.r, shaded.r + 0.2f) << "light from the upper left";
    EXPECT_COLOUR(At(*picture, 3.5f, 3.5f), kRed) << "a sprite behind the box is hidden by depth";
    EXPECT_COLOUR(At(*picture, -3.5f, -3.5f), kGreen) << "a sprite in front shows";

    // Turning the box by its quaternion: a 45 degree turn about z reaches the corners' diagonal.
    box.transform().setLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
    picture = Draw();
    EXPECT_COLOUR(At(*picture, 0, 4.9f), kRed) << "a corner now points up";
    EXPECT_COLOUR(At(*picture, -3.7f, 3.7f), kBlue) << "where the unturned corner was";
}

TEST_F(DrawFixture, ACameraIsCapturedIntoANewPictureOnDemand) {
    AddSprite("left", kRed, {-5, 0, 0}, 0, nullptr, 10.0f);
    auto picture = RenderSystem::CaptureCamera(*engine, *camera, 40, 20);
    ASSERT_EQ(picture->width(), 40);
    EXPECT_COLOUR(picture->GetPixel(5, 10), kRed);
    EXPECT_COLOUR(picture->GetPixel(35, 10), kBlue);
    EXPECT_EQ(camera->targetTexture(), nullptr) << "the camera draws to the screen again afterwards";

    Engine headless;  // no renderer: a black picture, no crash
    auto& cam = headless.scene().CreateGameObject("cam").AddComponent<Camera>();
    auto blank = RenderSystem::CaptureCamera(headless, cam, 8, 4);
    EXPECT_EQ(blank->width(), 8);
    EXPECT_COLOUR(blank->GetPixel(3, 3), kBlack);
}

TEST_F(DrawFixture, ChangedPicturesAreUploadedAgainWholeOrByRows) {
    auto& r = AddSprite("board", kRed, {0, 0, 0}, 0, nullptr, 10.0f);  // 100 x 100 pixels over the screen
    Texture& t = *r.sprite()->texture;
    auto picture = Draw();
    EXPECT_COLOUR(At(*picture, 0, 4), kRed);
    // Rows 0 to 9 (the top tenth) turn green through a row update.
    auto& px = t.pixelsForRows(0, 10);
    for (int i = 0; i < 100 * 10; ++i) {
        px[std::size_t(i) * 4 + 0] = 0;
        px[std::size_t(i) * 4 + 1] = 255;
    }
    picture = Draw();
    EXPECT_COLOUR(At(*picture, 0, 4.5f), kGreen) << "changed rows";
    EXPECT_COLOUR(At(*picture, 0, 0), kRed) << "the rows below are kept";
    // A whole-picture change.
    for (int y = 0; y < 100; ++y) t.SetPixel(50, y, kWhite);
    t.SetPixel(0, 99, kBlue);
    picture = Draw();
    EXPECT_COLOUR(At(*picture, 0.05f, -2), kWhite);
    EXPECT_COLOUR(At(*picture, -4.99f, -4.99f), kBlue);
}

TEST_F(DrawFixture, APictureFromItsFileLeavesMemoryOnceUpAndComesBackFromTheFile) {
    const auto dir = std::filesystem::temp_directory_path() / ("inward_plain_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Texture file(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) file.SetPixel(x, y, x < 20 ? kRed : kGreen);
    ASSERT_TRUE(ImageFile::SavePng(file, dir / "board.png"));
    auto texture = ImageFile::Load(dir / "board.png");
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->pixelsResident()) << "decoded when loaded, as before";
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->rect = glm::vec4(0, 0, 40, 40);
    sprite->pixelsPerUnit = 4.0f;  // the whole screen
    engine->scene().CreateGameObject("board").AddComponent<SpriteRenderer>().setSprite(sprite);
    auto picture = Draw();
    EXPECT_COLOUR(At(*picture, -2.5f, 0), kRed);
    EXPECT_COLOUR(At(*picture, 2.5f, 0), kGreen);
    EXPECT_FALSE(texture->pixelsResident()) << "its GPU copy is enough";
    EXPECT_EQ(texture->GetPixel(30, 5), kGreen) << "a read decodes the file again";

    // A renderer made anew (a lost context) has no copy of it: it goes up again from the file.
    texture->ReleasePixels();
    engine.reset();
    SetUp();
    engine->scene().CreateGameObject("board").AddComponent<SpriteRenderer>().setSprite(sprite);
    picture = Draw();
    EXPECT_COLOUR(At(*picture, -2.5f, 0), kRed);
    EXPECT_COLOUR(At(*picture, 2.5f, 0), kGreen);
    EXPECT_FALSE(texture->pixelsResident()) << "and left memory again";

    // The file gone meanwhile: a transparent picture of its size, nothing else lost.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(texture->GetPixel(30, 5), glm::vec4(0.0f));
    EXPECT_EQ(texture->width(), 40);
}

TEST_F(DrawFixture, AFullBatchFlushesWithoutLosingTheNextTexture) {
    // Straight through the batch: a buffer's worth of quads in one picture, then one in another.
    auto red = SolidSprite(2, 2, kRed)->texture, green = SolidSprite(2, 2, kGreen)->texture;
    renderer->screenTarget()->Ensure();
    renderer->screenTarget()->Bind();
    glViewport(0, 0, kSize, kSize);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    SpriteBatch batch;
    batch.Begin(glm::mat4(1.0f));  // clip space
    const glm::vec3 left[4] = {{-1, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-1, 1, 0}};
    const glm::vec3 right[4] = {{0, -1, 0}, {1, -1, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 16384; ++i) batch.Add(red, left, {0, 0, 1, 1}, glm::vec4(1.0f));
    batch.Add(green, right, {0, 0, 1, 1}, glm::vec4(1.0f));
    batch.Flush();
    EXPECT_EQ(batch.drawCalls(), 2);
    auto picture = renderer->ReadScreen();
    EXPECT_COLOUR(picture->GetPixel(20, 50), kRed);
    EXPECT_COLOUR(picture->GetPixel(80, 50), kGreen);
}

namespace {
// A square picture of `units` units with a transparent centre a quarter of its size, like a panel.
std::shared_ptr<Sprite> Ring(glm::vec4 colour, float units) {
    auto sprite = SolidSprite(40, 40, colour, 40.0f / units);
    for (int y = 15; y < 25; ++y)
        for (int x = 15; x < 25; ++x) sprite->texture->SetPixel(x, y, glm::vec4(0.0f));
    return sprite;
}
}  // namespace

TEST_F(DrawFixture, DoorsMaskedByTheirPanelsPicturesCostNoDrawCallsAndShowOnlyOnIt) {
    // Two nested panels, each its own picture as its mask (as the stage makes them), each with a
    // door that reaches past its panel's picture into the opening. Room in one call for every
    // picture, so that only masks could add calls.
    renderer->setTexturesPerCall(8);
    std::vector<SpriteRenderer*> doors;
    SpriteRenderer* outer = nullptr;
    for (int k = 0; k < 2; ++k) {
        auto& go = engine->scene().CreateGameObject("panel");
        go.transform().setLocalScale(glm::vec3(k == 0 ? 1.0f : 0.25f));
        go.transform().setLocalPosition({0, 0, float(k) * 10.0f});
        auto& picture = go.AddComponent<SpriteRenderer>();
        picture.setSprite(Ring(k == 0 ? kWhite : kGreen, 8.0f));  // 8 units; opening 2 units across
        if (k == 0) outer = &picture;
        auto& mask = go.AddComponent<SpriteMask>();
        mask.setSprite(picture.sprite());
        mask.setAlphaCutoff(0.0f);
        // The outer door from y -3.5 to -0.5 (its top in the opening); the inner one over the
        // inner panel's opening, from -0.375 to 0.375.
        doors.push_back(&AddSprite("door", k == 0 ? kRed : kBlack, {0, k == 0 ? -2.0f : 0.0f, 0}, 1, &go, 3.0f));
    }
    auto plain = Draw();
    const int unmaskedCalls = renderer->stats().drawCalls;
    EXPECT_COLOUR(At(*plain, 0, -0.75f), kRed) << "unmasked, the outer door covers the opening";
    EXPECT_COLOUR(At(*plain, 0, 0), kBlack);

    for (auto* door : doors) door->setMaskInteraction(MaskInteraction::VisibleInsideMask);
    auto picture = Draw();
    EXPECT_EQ(renderer->stats().drawCalls, unmaskedCalls) << "no stencil pass, no call of their own";
    EXPECT_COLOUR(At(*picture, 0, -2.5f), kRed) << "the outer door on its panel's picture";
    EXPECT_COLOUR(At(*picture, 0, -0.75f), kGreen) << "clipped where the opening shows the next panel";
    EXPECT_COLOUR(At(*picture, 0, -0.35f), kBlack) << "the inner door on its own panel's picture";
    EXPECT_COLOUR(At(*picture, 0, 0), kBlue) << "and clipped at that panel's opening";

    // The outer panel turned a quarter: its door turns with it and is still clipped at the opening.
    outer->transform().setLocalEulerAngles({0, 0, 90});
    picture = Draw();
    EXPECT_COLOUR(At(*picture, 2.5f, 0), kRed);
    EXPECT_COLOUR(At(*picture, 0.75f, 0), kGreen);

    // Seen from outside: the door shows only off its panel's picture.
    doors[0]->setMaskInteraction(MaskInteraction::VisibleOutsideMask);
    picture = Draw();
    EXPECT_COLOUR(At(*picture, 0.75f, 0), kRed);
    EXPECT_COLOUR(At(*picture, 2.5f, 0), kWhite);
}

TEST_F(DrawFixture, AGroupWithSeveralMasksIsClippedByAllOfThem) {
    // Two strips of mask, left and right: the door shows in both, not between them.
    auto& panel = engine->scene().CreateGameObject("panel");
    for (float x : {-3.0f, 3.0f}) {
        auto& strip = engine->scene().CreateGameObject("mask", &panel);
        strip.transform().setLocalPosition({x, 0, 0});
        strip.AddComponent<SpriteMask>().setSprite(SolidSprite(20, 100, kWhite));  // 2 x 10 units
    }
    auto& door = AddSprite("door", kRed, {0, 0, 0}, 1, &panel, 10.0f);
    door.setMaskInteraction(MaskInteraction::VisibleInsideMask);
    auto picture = Draw();
    EXPECT_COLOUR(At(*picture, -3, 0), kRed);
    EXPECT_COLOUR(At(*picture, 3, 0), kRed);
    EXPECT_COLOUR(At(*picture, 0, 0), kBlue);
}

TEST_F(DrawFixture, OnlyAChangedFrameIsDrawnAgain) {
    renderer->setDrawOnlyOnChange(true);
    auto& sprite = AddSprite("board", kRed, {0, 0, 0});
    auto& hidden = AddSprite("hidden", kGreen, {2, 2, 0});
    renderer->OnRender();
    EXPECT_TRUE(renderer->drewLastFrame()) << "the first frame";
    renderer->OnRender();
    EXPECT_FALSE(renderer->drewLastFrame()) << "nothing changed";
    const auto still = renderer->ReadScreen();
    EXPECT_COLOUR(At(*still, 0, 0), kRed) << "the last picture stays";

    struct Change {
        const char* what;
        std::function<void()> make;
    } changes[] = {
        {"a move", [&] { sprite.transform().setLocalPosition({0.5f, 0, 0}); }},
        {"a turn", [&] { sprite.transform().setLocalEulerAngles({0, 0, 10}); }},
        {"a colour", [&] { sprite.setColor({1, 1, 1, 0.5f}); }},
        {"a new picture", [&] { sprite.setSprite(SolidSprite(4, 4, kWhite)); }},
        {"pixels written", [&] { sprite.sprite()->texture->SetPixel(0, 0, kBlue); }},
        {"an object hidden", [&] { hidden.gameObject().SetActive(false); }},
        {"a renderer switched off", [&] { sprite.setEnabled(false); }},
        {"the camera's background", [&] { camera->setBackgroundColor(kBlack); }},
        {"the camera's size", [&] { camera->setOrthographicSize(4); }},
        {"the screen's size", [&] { renderer->setScreenSize(64, 64); }},
        {"a redraw asked for", [&] { renderer->RequestRedraw(); }},
    };
    for (const auto& c : changes) {
        c.make();
        renderer->OnRender();
        EXPECT_TRUE(renderer->drewLastFrame()) << c.what;
        renderer->OnRender();
        EXPECT_FALSE(renderer->drewLastFrame()) << "after " << c.what;
    }
}

TEST_F(DrawFixture, APictureDecodedAheadGoesUpInSlicesAndDrawsAsItsFile) {
    // A 64 x 64 picture: left half red, right half green, on disk as the stage's panels are.
    const auto dir = std::filesystem::temp_directory_path() / ("inward_upload_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Escenarios");
    Texture file(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) file.SetPixel(x, y, x < 32 ? kRed : kGreen);
    ASSERT_TRUE(ImageFile::SavePng(file, dir / "Escenarios" / "panel.png"));
    engine->Use<Resources>().setRoot(dir);
    auto& streamer = engine->Use<PictureStreamer>();
    streamer.setBackgroundDecoding(true);
    auto sprite = streamer.Load("Escenarios/panel");
    ASSERT_TRUE(sprite);
    sprite->pixelsPerUnit = 6.4f;  // 10 units: the whole screen
    streamer.WaitIdle();
    const auto& levels = std::as_const(*sprite->texture).mipLevels();
    ASSERT_EQ(levels.size(), 6u) << "32, 16, 8, 4, 2 and 1 pixels across, made by the worker";
    EXPECT_EQ(levels.back()[0], (255 + 0 + 1) / 2) << "the last level averages red and green";

    // A sixth of the picture a frame, as the renderer does with the pictures the streamer keeps.
    int slices = 0;
    while (sprite->texture->pixelsResident() && slices < 100) {
        renderer->UploadAhead(4096);
        ++slices;
    }
    EXPECT_GT(slices, 4);
    EXPECT_LT(slices, 100);
    EXPECT_FALSE(sprite->texture->pixelsResident()) << "once up, its pixels need not stay in memory";

    auto& panel = engine->scene().CreateGameObject("panel");
    panel.AddComponent<SpriteRenderer>().setSprite(sprite);
    auto picture = Draw();
    EXPECT_COLOUR(At(*picture, -2.5f, 0), kRed);
    EXPECT_COLOUR(At(*picture, 2.5f, 0), kGreen);
    std::filesystem::remove_all(dir);
}

TEST_F(DrawFixture, ADroppedPanelsStorageGoesToTheNextPanelOfItsSizeAndThatOneDrawsAsItsOwnFile) {
    // Two 64 x 64 panels, one red and one green, asked for one after the other as the stage does.
    const auto dir = std::filesystem::temp_directory_path() / ("inward_spare_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Escenarios");
    ASSERT_TRUE(ImageFile::SavePng(*SolidSprite(64, 64, kRed)->texture, dir / "Escenarios" / "red.png"));
    ASSERT_TRUE(ImageFile::SavePng(*SolidSprite(64, 64, kGreen)->texture, dir / "Escenarios" / "green.png"));
    engine->Use<Resources>().setRoot(dir);
    auto& streamer = engine->Use<PictureStreamer>();
    streamer.setBackgroundDecoding(true);
    streamer.setCapacity(1);
    auto& panel = engine->scene().CreateGameObject("panel").AddComponent<SpriteRenderer>();
    std::weak_ptr<Texture> red;
    {
        auto sprite = streamer.Load("Escenarios/red");
        ASSERT_TRUE(sprite);
        sprite->pixelsPerUnit = 6.4f;  // 10 units: the whole screen
        streamer.WaitIdle();
        panel.setSprite(sprite);
        renderer->OnRender();
        red = sprite->texture;
        panel.setSprite(nullptr);
    }
    const unsigned redStorage = red.lock()->gpuHandle;
    const std::size_t bytes = renderer->gpuBytes();
    ASSERT_GT(bytes, 64u * 64u * 4u) << "the whole panel and its levels";
    EXPECT_EQ(renderer->spareBytes(), 0u);

    // Asking for the green panel pushes the red one out of the cache: its storage is kept.
    auto sprite = streamer.Load("Escenarios/green");
    ASSERT_TRUE(sprite);
    sprite->pixelsPerUnit = 6.4f;
    ASSERT_TRUE(red.expired());
    renderer->DrawFrame();
    EXPECT_EQ(renderer->spareBytes(), bytes);
    EXPECT_EQ(renderer->gpuBytes(), 0u);

    streamer.WaitIdle();
    panel.setSprite(sprite);
    renderer->OnRender();
    auto green = sprite->texture;
    sprite.reset();
    EXPECT_EQ(green->gpuHandle, redStorage) << "the red panel's storage, taken again";
    EXPECT_EQ(renderer->spareBytes(), 0u);
    auto picture = Draw();
    EXPECT_COLOUR(At(*picture, -4.0f, 4.0f), kGreen) << "every row and level written again";
    EXPECT_COLOUR(At(*picture, 4.0f, -4.0f), kGreen);
    // Drawn small, from its coarsest levels: none left red.
    panel.transform().setLocalScale(glm::vec3(0.05f));
    picture = Draw();
    EXPECT_COLOUR(At(*picture, 0.0f, 0.0f), kGreen);

    // A spare nobody takes goes after a while.
    panel.setSprite(nullptr);
    green.reset();
    ASSERT_TRUE(streamer.Load("Escenarios/red"));
    renderer->DrawFrame();
    EXPECT_GT(renderer->spareBytes(), 0u);
    for (int frame = 0; frame <= SpriteBatch::kSpareFrames; ++frame) renderer->DrawFrame();
    EXPECT_EQ(renderer->spareBytes(), 0u);
    std::filesystem::remove_all(dir);
}

TEST_F(DrawFixture, APictureTheRecordedFrameNeedsGoesUpBeforeTheFrameDraws) {
    SpriteBatch batch;
    auto sprite = SolidSprite(32, 32, kRed);
    const glm::vec3 corners[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    batch.setRecording(true);
    batch.Begin(glm::mat4(1.0f), {kSize, kSize});
    batch.Add(sprite->texture, corners, {0, 0, 1, 1}, glm::vec4(1.0f));
    batch.Add(sprite->texture, corners, {0, 0, 1, 1}, glm::vec4(1.0f));
    batch.setRecording(false);
    EXPECT_EQ(batch.gpuTextures(), 0u) << "recording uploads nothing";
    batch.UploadPending();
    EXPECT_EQ(batch.gpuTextures(), 1u) << "noted once, up once";
    EXPECT_EQ(sprite->texture->gpuRevision, sprite->texture->revision());
    EXPECT_GT(batch.TakeWork().drawBytes, 32u * 32u * 4u - 1) << "its pixels and levels went up";
    batch.UploadPending();
    EXPECT_EQ(batch.TakeWork().drawBytes, 0u) << "nothing pending twice";
}

TEST_F(DrawFixture, APanelPictureTheStreamerDropsFreesItsGpuCopyByTheNextFrame) {
    const auto dir = std::filesystem::temp_directory_path() / ("inward_drop_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Escenarios");
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(ImageFile::SavePng(*SolidSprite(16, 16, i % 2 == 0 ? kRed : kGreen)->texture,
                                       dir / "Escenarios" / ("p" + std::to_string(i) + ".png")));
    engine->Use<Resources>().setRoot(dir);
    auto& streamer = engine->Use<PictureStreamer>();
    streamer.setCapacity(2);  // the panel shown and the next one, asked for ahead as the stage does
    auto& panel = engine->scene().CreateGameObject("panel").AddComponent<SpriteRenderer>();
    const auto Show = [&](int i) {
        panel.setSprite(streamer.Load("Escenarios/p" + std::to_string(i)));
        streamer.Prefetch("Escenarios/p" + std::to_string(i + 1));
        renderer->OnRender();
    };
    Show(0);
    const std::size_t held = renderer->gpuTextures();
    // Each new panel pushes the one before out of the cache: its GPU copy must not linger.
    for (int i = 1; i < 3; ++i) {
        Show(i);
        EXPECT_EQ(renderer->gpuTextures(), held) << "after panel " << i;
    }
    EXPECT_EQ(streamer.stats().evictions, 2);
    std::filesystem::remove_all(dir);
}

TEST_F(DrawFixture, APanelGoesUpAtTheLevelItIsDrawnAtAndFinerWhenItGrows) {
    // A 256 x 256 panel, left half red, right half green, on disk as the stage's panels are.
    const auto dir = std::filesystem::temp_directory_path() / ("inward_levels_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Escenarios");
    Texture file(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) file.SetPixel(x, y, x < 128 ? kRed : kGreen);
    ASSERT_TRUE(ImageFile::SavePng(file, dir / "Escenarios" / "panel.png"));
    for (const bool worker : {true, false}) {
        engine->Use<Resources>().setRoot(dir);
        SCOPED_TRACE(worker ? "decoded again on the worker" : "decoded again on the main thread");
        renderer->setSmallCopyBytes(0);  // every copy cut to the levels it shows, however small
        auto& streamer = engine->Use<PictureStreamer>();
        streamer.setBackgroundDecoding(worker);
        auto sprite = streamer.Load("Escenarios/panel");
        ASSERT_TRUE(sprite);
        sprite->pixelsPerUnit = 25.6f;  // 10 units: the whole screen at scale 1
        streamer.WaitIdle();
        auto& panel = engine->scene().CreateGameObject("panel");
        panel.AddComponent<SpriteRenderer>().setSprite(sprite);

        // A tenth of the screen: 10 pixels show 256 texels, so 32 x 32 is finer than it can show.
        panel.transform().setLocalScale(glm::vec3(0.1f));
        auto picture = Draw();
        EXPECT_EQ(renderer->gpuBaseLevel(*sprite->texture), 3) << "one level finer than the 16 x 16 drawn";
        EXPECT_LT(renderer->gpuBytes(), 256u * 256u * 4u / 32u) << "a 32 x 32 copy and its levels";
        EXPECT_LT(renderer->peakGpuBytes(), 256u * 256u * 4u / 32u) << "never whole on the GPU on the way";
        picture = Draw();
        EXPECT_COLOUR(At(*picture, -0.3f, 0), kRed);
        EXPECT_COLOUR(At(*picture, 0.3f, 0), kGreen);

        // The whole screen: the full picture comes back, and its edge is sharp again.
        panel.transform().setLocalScale(glm::vec3(1.0f));
        renderer->OnRender();
        streamer.WaitIdle();
        for (int frame = 0; frame < 4; ++frame) renderer->OnRender();
        EXPECT_EQ(renderer->gpuBaseLevel(*sprite->texture), 0);
        EXPECT_FALSE(sprite->texture->pixelsResident()) << "once up, the pixels go again";
        picture = Draw();
        EXPECT_COLOUR(At(*picture, -0.15f, 0), kRed);
        EXPECT_COLOUR(At(*picture, 0.15f, 0), kGreen);
        EXPECT_COLOUR(At(*picture, -4.5f, 4.5f), kRed);

        sprite.reset();
        engine.reset();
        SetUp();
    }
    std::filesystem::remove_all(dir);
}

TEST_F(DrawFixture, APicturesMipLevelsAreThoseGlWouldMakeAtEverySize) {
    // The batch makes the levels that halve exactly itself and leaves the rest to GL: every level
    // must hold what GL's own glGenerateMipmap gives (byte for byte on Mesa's software rasteriser,
    // where the tests draw), so that a picture looks the same however small it is drawn.
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const int tolerance = name && std::string(name).find("llvmpipe") != std::string::npos ? 0 : 1;
    struct Case {
        int width, height;
    } cases[] = {{64, 64}, {64, 40}, {1, 16}, {96, 2}, {7, 5}, {160, 680}};
    SpriteBatch batch;
    batch.setMipLevelsMadeHere(true);
    std::uint32_t seed = 12345;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto picture = std::make_shared<Texture>(c.width, c.height);
        for (auto& byte : picture->pixels()) byte = std::uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
        const std::vector<std::uint8_t> pixels = picture->pixels();
        const unsigned made = batch.GpuTexture(picture);
        unsigned reference = 0;
        glGenTextures(1, &reference);
        glBindTexture(GL_TEXTURE_2D, reference);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, c.width, c.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        int w = c.width, h = c.height, level = 0;
        for (;; ++level, w = std::max(1, w / 2), h = std::max(1, h / 2)) {
            std::vector<std::uint8_t> ours(std::size_t(w) * std::size_t(h) * 4), theirs(ours.size());
            glBindTexture(GL_TEXTURE_2D, made);
            glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, ours.data());
            glBindTexture(GL_TEXTURE_2D, reference);
            glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, theirs.data());
            int worst = 0;
            for (std::size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::abs(int(ours[i]) - int(theirs[i])));
            EXPECT_LE(worst, tolerance) << "level " << level << " (" << w << "x" << h << ")";
            if (w == 1 && h == 1) break;
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        glDeleteTextures(1, &reference);
    }
}

TEST_F(DrawFixture, APanelDrawnSmallerIsCutToTheLevelsItShowsWithoutADecodeAndDrawsAsItsFile) {
    // 256 x 256 in four quadrants, so that a level copied from the wrong level or place shows.
    const auto dir = std::filesystem::temp_directory_path() / ("inward_cut_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Escenarios");
    const glm::vec4 kYellow{1, 1, 0, 1};
    Texture file(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) file.SetPixel(x, y, y < 128 ? (x < 128 ? kRed : kGreen) : (x < 128 ? kWhite : kYellow));
    ASSERT_TRUE(ImageFile::SavePng(file, dir / "Escenarios" / "panel.png"));
    for (const bool onGpu : {true, false}) {
        SCOPED_TRACE(onGpu ? "copied on the GPU" : "read back and uploaded again");
        engine->Use<Resources>().setRoot(dir);
        renderer->setSmallCopyBytes(0);
        renderer->setCopyOnGpu(onGpu);
        auto& streamer = engine->Use<PictureStreamer>();
        streamer.setBackgroundDecoding(true);
        auto sprite = streamer.Load("Escenarios/panel");
        ASSERT_TRUE(sprite);
        sprite->pixelsPerUnit = 25.6f;  // 10 units: the whole screen at scale 1
        streamer.WaitIdle();
        auto& panel = engine->scene().CreateGameObject("panel");
        panel.AddComponent<SpriteRenderer>().setSprite(sprite);
        for (int frame = 0; frame < 4; ++frame) renderer->OnRender();
        ASSERT_EQ(renderer->gpuBaseLevel(*sprite->texture), 0) << "the whole screen: 2.56 texels a pixel";
        const std::size_t whole = renderer->gpuBytes();

        // A quarter of the screen: 10 texels a pixel shows level 3, so level 2 (64 x 64) on is kept.
        panel.transform().setLocalScale(glm::vec3(0.25f));
        renderer->OnRender();
        EXPECT_EQ(renderer->gpuBaseLevel(*sprite->texture), 2);
        EXPECT_LT(renderer->gpuBytes(), whole / 8);
        EXPECT_EQ(renderer->TakeWork().batch.cutDowns, 1);
        EXPECT_FALSE(sprite->texture->pixelsResident()) << "cut from the GPU's own levels";
        EXPECT_EQ(streamer.stats().workerDecodes, 1) << "nothing decoded again";
        auto picture = Draw();
        // Quadrant centres at +-0.625 units; the picture's upper rows show at the top.
        EXPECT_COLOUR(At(*picture, -0.625f, 0.625f), kRed);
        EXPECT_COLOUR(At(*picture, 0.625f, 0.625f), kGreen);
        EXPECT_COLOUR(At(*picture, -0.625f, -0.625f), kWhite);
        EXPECT_COLOUR(At(*picture, 0.625f, -0.625f), kYellow);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        sprite.reset();
        engine.reset();
        SetUp();
    }
    std::filesystem::remove_all(dir);
}

TEST_F(DrawFixture, APanelAskedForAsSmallGoesUpCoarseAndGrowsFromASpeckWithoutADecodeUntilNearItsSize) {
    // 1024 x 1024, left half red, right half green: its level 1 (512 x 512) is the small copy.
    const auto dir = std::filesystem::temp_directory_path() / ("inward_small_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Escenarios");
    Texture file(1024, 1024);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x) file.SetPixel(x, y, x < 512 ? kRed : kGreen);
    ASSERT_TRUE(ImageFile::SavePng(file, dir / "Escenarios" / "panel.png"));
    engine->Use<Resources>().setRoot(dir);
    auto& streamer = engine->Use<PictureStreamer>();
    streamer.setBackgroundDecoding(true);
    streamer.Prefetch("Escenarios/panel", PictureStreamer::Ahead::Small);
    streamer.WaitIdle();
    auto sprite = streamer.Load("Escenarios/panel");
    ASSERT_TRUE(sprite);
    for (int frame = 0; frame < 10 && renderer->gpuBaseLevel(*sprite->texture) < 0; ++frame)
        renderer->UploadAhead(SpriteBatch::kSmallCopyBytes);
    EXPECT_EQ(renderer->gpuBaseLevel(*sprite->texture), 1) << "the small copy, not the whole picture";
    EXPECT_LT(renderer->gpuBytes(), 1024u * 1024u * 4u / 2u);

    sprite->pixelsPerUnit = 102.4f;  // 10 units: the whole screen at scale 1
    auto& panel = engine->scene().CreateGameObject("panel");
    panel.AddComponent<SpriteRenderer>().setSprite(sprite);
    const auto Show = [&](float scale) {
        panel.transform().setLocalScale(glm::vec3(scale));
        for (int frame = 0; frame < 10; ++frame) {  // a finer copy goes up a slice a frame
            renderer->OnRender();
            streamer.WaitIdle();
        }
    };
    // A speck, then a quarter and the whole of this 100-pixel screen: 512 x 512 is fine enough for all.
    for (const float scale : {0.02f, 0.25f, 1.0f}) {
        Show(scale);
        EXPECT_EQ(renderer->gpuBaseLevel(*sprite->texture), 1) << "at scale " << scale;
        EXPECT_EQ(streamer.stats().workerDecodes, 1) << "no decode growing to scale " << scale;
    }
    // Ten screens wide, a texel a pixel: now the whole picture is wanted, and made again once.
    Show(10.0f);
    EXPECT_EQ(renderer->gpuBaseLevel(*sprite->texture), 0);
    EXPECT_EQ(streamer.stats().workerDecodes, 2);
    auto picture = Draw();
    EXPECT_COLOUR(At(*picture, -0.5f, 0), kRed);
    EXPECT_COLOUR(At(*picture, 0.5f, 0), kGreen);
    sprite.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(DrawFixture, APanelGrowingIsDecodedAgainOnlyFromTheLevelItsNewCopyStartsAt) {
    // 256 x 256, left half red, right half green.
    const auto dir = std::filesystem::temp_directory_path() / ("inward_regrow_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Escenarios");
    Texture file(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) file.SetPixel(x, y, x < 128 ? kRed : kGreen);
    ASSERT_TRUE(ImageFile::SavePng(file, dir / "Escenarios" / "panel.png"));
    engine->Use<Resources>().setRoot(dir);
    renderer->setSmallCopyBytes(0);
    auto& streamer = engine->Use<PictureStreamer>();
    streamer.setBackgroundDecoding(true);
    auto sprite = streamer.Load("Escenarios/panel");
    ASSERT_TRUE(sprite);
    sprite->pixelsPerUnit = 25.6f;  // 10 units: the whole 100-pixel screen at scale 1
    streamer.WaitIdle();
    auto& panel = engine->scene().CreateGameObject("panel");
    panel.AddComponent<SpriteRenderer>().setSprite(sprite);
    // A tenth of the screen first: its copy starts at 32 x 32, one level finer than drawn.
    panel.transform().setLocalScale(glm::vec3(0.1f));
    renderer->OnRender();
    ASSERT_EQ(renderer->gpuBaseLevel(*sprite->texture), 3);
    // Growing: the scale and the level its new copy starts at, the finest one decoded for it.
    const struct {
        float scale;
        int base;
    } steps[] = {{0.5f, 1}, {1.0f, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE("scale " + std::to_string(step.scale));
        panel.transform().setLocalScale(glm::vec3(step.scale));
        renderer->OnRender();  // drawn larger than its copy holds: the pixels are asked for again
        streamer.WaitIdle();
        EXPECT_EQ(std::as_const(*sprite->texture).levelsFrom(), step.base) << "nothing finer decoded than it keeps";
        for (int frame = 0; frame < 4; ++frame) renderer->OnRender();
        EXPECT_EQ(renderer->gpuBaseLevel(*sprite->texture), step.base);
        EXPECT_FALSE(sprite->texture->pixelsResident()) << "once up, the pixels go again";
        auto picture = Draw();
        EXPECT_COLOUR(At(*picture, -step.scale * 2.5f, 0), kRed);
        EXPECT_COLOUR(At(*picture, step.scale * 2.5f, 0), kGreen);
    }
    EXPECT_EQ(streamer.stats().mainDecodes, 0);
    sprite.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(DrawFixture, AFrameCutToItsPixelsDrawsAndCollidesAsItsWholeFrameDid) {
    // Two 64 x 96 frames, each a figure in shades well inside it; the same frames whole in a grid,
    // and cut to their parts on an 8-pixel grid, as the asset build writes the character's sheet.
    const auto dir = std::filesystem::temp_directory_path() / ("inward_cut_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Fx");
    const auto Figure = [](int frame, int x, int y) {
        const bool in = x >= 20 + 4 * frame && x < 45 && y >= 30 && y < 80 - 6 * frame;
        return in ? glm::vec4(float(x % 7) / 6.0f, float(y % 5) / 4.0f, float(frame), 0.5f + float((x + y) % 3) / 4.0f)
                  : glm::vec4(0.0f);
    };
    struct Part {
        int x, y, w, h, fromX, fromY;
    };
    const Part parts[] = {{0, 0, 48, 72, 8, 16}, {48, 0, 40, 72, 16, 16}};
    Texture whole(128, 96), cut(88, 72);
    for (int frame = 0; frame < 2; ++frame)
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 64; ++x) {
                whole.SetPixel(64 * frame + x, y, Figure(frame, x, y));
                const Part& p = parts[frame];
                if (x >= p.fromX && x < p.fromX + p.w && y >= p.fromY && y < p.fromY + p.h)
                    cut.SetPixel(p.x + x - p.fromX, p.y + y - p.fromY, Figure(frame, x, y));
            }
    ASSERT_TRUE(ImageFile::SavePng(whole, dir / "Fx" / "whole.png"));
    ASSERT_TRUE(ImageFile::SavePng(cut, dir / "Fx" / "cut.png"));
    std::ofstream(dir / "Fx" / "whole.sprite.json") << R"({"texture": "Fx/whole", "pixelsPerUnit": 9.5, "pivot": [0.5, 1.0],
        "frameWidth": 64, "frameHeight": 96, "frames": [[0, 0, 64, 96], [64, 0, 64, 96]], "clips": []})";
    std::ofstream(dir / "Fx" / "cut.sprite.json") << R"({"texture": "Fx/cut", "pixelsPerUnit": 9.5, "pivot": [0.5, 1.0],
        "frameWidth": 64, "frameHeight": 96, "frames": [[0, 0, 48, 72, 8, 16], [48, 0, 40, 72, 16, 16]], "clips": []})";
    std::ofstream(dir / "Fx" / "broken.sprite.json") << R"({"texture": "Fx/cut", "pixelsPerUnit": 9.5,
        "frames": [[0, 0, 48, 72, 8, 16]], "clips": []})";
    auto& resources = engine->Use<Resources>();
    resources.setRoot(dir);
    ImageFile::RegisterLoaders(resources);
    auto wholeSheet = resources.Load<SpriteSheet>("Fx/whole.sprite");
    auto cutSheet = resources.Load<SpriteSheet>("Fx/cut.sprite");
    ASSERT_TRUE(wholeSheet && cutSheet);
    EXPECT_FALSE(resources.Load<SpriteSheet>("Fx/broken.sprite")) << "a cut frame without its frame's size";

    auto& figure = engine->scene().CreateGameObject("figure");
    figure.transform().setLocalPosition({0.13f, 4.37f, 0.0f});
    auto& renderer = figure.AddComponent<SpriteRenderer>();
    auto& box = figure.AddComponent<BoxCollider2D>();
    auto& pick = figure.AddComponent<PickShape>();
    // Drawn a little larger than its texels and, from farther, a third smaller (its mip levels shown).
    for (const float size : {5.0f, 6.6f}) {
        camera->setOrthographicSize(size);
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE("camera size " + std::to_string(size) + ", frame " + std::to_string(frame));
            renderer.setSprite(wholeSheet->sprites()[std::size_t(frame)]);
            const auto wholeBox = box.Box();
            pick.FitSprite(renderer);
            const glm::vec3 wholeCenter = pick.center, wholeSize = pick.size;
            const auto expected = Draw();
            renderer.setSprite(cutSheet->sprites()[std::size_t(frame)]);
            const auto cutBox = box.Box();
            pick.FitSprite(renderer);
            const auto drawn = Draw();
            ASSERT_TRUE(wholeBox && cutBox);
            EXPECT_EQ(cutBox->center, wholeBox->center) << "the collider keeps the whole frame";
            EXPECT_EQ(cutBox->size, wholeBox->size);
            EXPECT_EQ(pick.center, wholeCenter) << "so does the pick shape";
            EXPECT_EQ(pick.size, wholeSize);
            int differing = 0, shown = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    if (drawn->GetPixel(x, y) != expected->GetPixel(x, y)) ++differing;
                    if (expected->GetPixel(x, y) != glm::vec4(0, 0, 1, 1)) ++shown;
                }
            EXPECT_GT(shown, 100) << "the figure is on the screen";
            EXPECT_EQ(differing, 0);
        }
    }
    std::filesystem::remove_all(dir);
}
