/*
 * Builds a sample scene in code, with generated pictures instead of asset files. It exercises
 * sprite order, a sprite mask, a second camera drawing meshes on their own layer over the first,
 * and a canvas with text in several scripts and a button. Two helpers make the sprites; Build
 * places everything in the engine's current scene, with the two cameras' culling masks deciding
 * which of them draws an object.
 */
#include "engine/window/TestScene.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// A picture of w x h pixels filled by fn(x, y) (y from the top), 100 pixels per unit.
template <class Fn>
std::shared_ptr<Sprite> Picture(int w, int h, Fn fn) {
    // The sprite's rect covers the whole texture in pixels, so a 200 x 200 picture measures 2 x 2
    // units.
    auto texture = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) texture->SetPixel(x, y, fn(x, y));
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->rect = glm::vec4(0, 0, w, h);
    return sprite;
}

// The position is local to the parent, or to the scene when there is none. The renderer is
// returned so that the caller can set more on it, as the door does with its mask.
SpriteRenderer& AddSprite(Scene& scene, const char* name, std::shared_ptr<Sprite> sprite, glm::vec3 at, int order,
                          GameObject* parent = nullptr) {
    auto& o = scene.CreateGameObject(name, parent);
    o.transform().setLocalPosition(at);
    auto& r = o.AddComponent<SpriteRenderer>();
    r.setSprite(std::move(sprite));
    r.setSortingOrder(order);
    return r;
}

}  // namespace

void TestScene::Build(Engine& engine) {
    Scene& scene = engine.scene();
    auto& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.transform().setLocalPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.setOrthographicSize(5);
    camera.setBackgroundColor(kBackground);
    // Every layer except the puzzle's. The puzzle camera uses the opposite mask, so no object is
    // drawn by both; a new object on another layer appears in this camera only.
    camera.setCullingMask(~(1u << kPuzzleLayer));

    // The inner lambda copies the colour, since the outer parameter is gone by the time Picture
    // calls it for each pixel.
    auto solid = [](glm::vec4 c) { return [c](int, int) { return c; }; };
    // The squares are set off from the named points, which therefore do not fall on their
    // positions. Green has the higher sorting order and covers red where the two overlap.
    AddSprite(scene, "red", Picture(200, 200, solid(kRed)), {kRedAt.x + 0.5f, kRedAt.y - 0.5f, 0}, 0);
    AddSprite(scene, "green", Picture(200, 200, solid(kGreen)), {kGreenOverRedAt.x - 0.4f, kGreenOverRedAt.y - 0.4f, 0}, 1);

    // A panel: a grey frame with a transparent opening; its mask is a 2 x 2 square; the door is larger
    // than the mask and shows only inside it.
    auto& panel = scene.CreateGameObject("Panel");
    AddSprite(scene, "frame", Picture(400, 400, [](int x, int y) {
                  // Both comparisons are strict, so the opening runs from pixel 151 to 249, which
                  // is 99 x 99 pixels in the 400 x 400 frame.
                  const bool opening = x > 150 && x < 250 && y > 150 && y < 250;
                  return opening ? glm::vec4(0.0f) : kPanel;
              }), {0, 0, 1}, 0, &panel);
    auto& maskObject = scene.CreateGameObject("mask", &panel);
    maskObject.transform().setLocalPosition({-0.3f, 0.5f, 0});
    maskObject.AddComponent<SpriteMask>().setSprite(Picture(200, 200, solid(glm::vec4(1.0f))));
    // Measured about their middles, the mask spans x from -1.3 to 0.7 and the door from -1.3 to
    // 1.7, both with the same height. The left 2 units of the door show and the right 1 unit is
    // cut off.
    auto& door = AddSprite(scene, "door", Picture(300, 200, solid(kDoor)), {0.2f, 0.5f, 0}, 2, &panel);
    door.setMaskInteraction(MaskInteraction::VisibleInsideMask);

    // The puzzle camera draws the puzzle layer over the stage.
    auto& puzzleCamera = scene.CreateGameObject("Puzzle Camera");
    puzzleCamera.transform().setLocalPosition({0, 0, -10});
    auto& pc = puzzleCamera.AddComponent<Camera>();
    // The greater depth makes this camera draw after the main one, and it must not clears the
    // colour, or the stage already drawn would be lost.
    pc.setDepth(1);
    pc.setClearsColor(false);
    pc.setCullingMask(1u << kPuzzleLayer);
    auto& ball = scene.CreateGameObject("ball");
    ball.setLayer(kPuzzleLayer);
    ball.transform().setLocalPosition({kBallAt.x, kBallAt.y, 0});
    auto& br = ball.AddComponent<MeshRenderer>();
    br.setMesh(Mesh::Sphere(1.2f, 32));
    br.material().color = {0.2f, 0.4f, 1.0f, 1.0f};
    auto& stick = scene.CreateGameObject("stick");
    stick.setLayer(kPuzzleLayer);
    stick.transform().setLocalPosition({5.0f, -1.5f, 0});
    stick.transform().setLocalEulerAngles({30, 0, 60});
    auto& sr = stick.AddComponent<MeshRenderer>();
    sr.setMesh(Mesh::Cylinder(0.25f, 3.0f));
    sr.material().color = {0.8f, 0.8f, 0.85f, 1.0f};

    // The UI: a line in each language along the bottom and a button.
    engine.Use<UISystem>();
    auto& canvas = scene.CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    const char* lines[] = {"English: Press any key", "Deutsch: Drücke eine Taste", "Español: Pulsa una tecla",
                           "Italiano: Premi un tasto", "Français: Appuyez sur une touche", "中文：按任意键",
                           "日本語：キーを押してください", "Русский: Нажмите любую клавишу"};
    // The bound must match the number of strings in lines. The layout holds two columns and four
    // rows: a ninth label would get y = 30 - 56 = -26, below the canvas edge.
    for (int i = 0; i < 8; ++i) {
        auto& label = scene.CreateGameObject("label_" + std::to_string(i), &canvas);
        auto& r = label.AddComponent<RectTransform>();
        r.setAnchors({0, 0}, {0, 0});
        r.setPivot({0, 0});
        // Even indices go to the left column and odd ones to the right, from the top row down.
        // Label 0 is at (40, 198) and label 7 at (800, 30). A size of 740 x 52 in a grid of 760 x
        // 56 leaves gaps of 20 and 4.
        r.setAnchoredPosition({40.0f + float(i % 2) * 760.0f, 30.0f + float(3 - i / 2) * 56.0f});
        r.setSizeDelta({740, 52});
        auto& text = label.AddComponent<Text>();
        text.setText(lines[i]);
        text.setFontSize(36);
        text.setAlign(Text::Align::Left);
    }
    auto& button = scene.CreateGameObject("StartButton", &canvas);
    auto& br2 = button.AddComponent<RectTransform>();
    // Anchor and pivot are both the top right corner, so the negative offsets keep the button 40
    // units in from the top and right edges at any canvas size.
    br2.setAnchors({1, 1}, {1, 1});
    br2.setPivot({1, 1});
    br2.setAnchoredPosition({-40, -40});
    br2.setSizeDelta({320, 100});
    button.AddComponent<Image>().setColor({0.2f, 0.3f, 0.6f, 1.0f});
    button.AddComponent<Button>();
    auto& caption = scene.CreateGameObject("Label", &button);
    auto& cr = caption.AddComponent<RectTransform>();
    // Anchors at opposite corners with a zero size delta make the caption exactly as large as the
    // button, here 320 x 100, and it follows if the button is resized.
    cr.setAnchors({0, 0}, {1, 1});
    cr.setSizeDelta({0, 0});
    caption.AddComponent<Text>().setText("Start");
}

}  // namespace engine
