/*
 * Draws UI elements through the real renderer and reads the screen back to check single pixels.
 * The fixture adds a canvas and a small wide screen to the camera scene of DrawFixture; each test
 * then places its elements, draws a frame and samples it. Positions are given in the canvas's 1920
 * x 1080 reference units, counted from the bottom-left, and converted to pixels when sampled.
 */
#include <gtest/gtest.h>

#include "engine/host/HeadlessHost.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerPicture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "render/RenderTestScene.h"

using namespace engine;

namespace {
// The UI over a camera's picture, on a 192 x 108 screen (a tenth of the reference).
struct UiDraw : inward_test::DrawFixture {
    UISystem* ui = nullptr;
    GameObject* canvas = nullptr;
    void SetUp() override {
        DrawFixture::SetUp();
        // The base's skip only ended the base's SetUp; without this check the null renderer would
        // be used next.
        if (IsSkipped()) return;
        renderer->setScreenTarget(std::make_shared<RenderTarget>(192, 108));
        // Input is given the same size as the render target, so pointer positions and drawn pixels
        // share one scale. A test that changes one must change the other.
        engine->Use<Input>().setScreenSize(192, 108);
        ui = &engine->Use<UISystem>();
        canvas = &engine->scene().CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
    }
    // With both anchors and the pivot at zero, the position is the panel's bottom-left corner
    // measured from its parent's, and the size delta is its full size. At {960, 0} with size {960,
    // 100} it covers x 960 to 1920 and y 0 to 100.
    GameObject& Panel(glm::vec2 at, glm::vec2 size, glm::vec4 colour, GameObject* parent = nullptr) {
        auto& o = engine->scene().CreateGameObject("panel", parent ? parent : canvas);
        auto& r = o.AddComponent<RectTransform>();
        r.setAnchors({0, 0}, {0, 0});
        r.setPivot({0, 0});
        r.setAnchoredPosition(at);
        r.setSizeDelta(size);
        o.AddComponent<Image>().setColor(colour);
        return o;
    }
    // Pixel at reference coordinates from the bottom-left.
    static glm::vec4 Px(const Texture& t, float x, float y) { return t.GetPixel(int(x / 10), 107 - int(y / 10)); }
};
}  // namespace

TEST_F(UiDraw, ImagesGroupsAndLabelsDrawOverTheCameras) {
    // At 100 units a side the stage overfills the view, which is 10 units high and about 17.8
    // wide, so red shows wherever no UI covers it.
    AddSprite("stage", {1, 0, 0, 1}, {0, 0, 0}, 0, nullptr, 100.0f);
    Panel({0, 0}, {960, 1080}, {0, 1, 0, 1});
    auto& faded = Panel({960, 540}, {960, 540}, {1, 1, 1, 1});
    faded.AddComponent<CanvasGroup>().setAlpha(0.5f);
    auto& bar = Panel({960, 0}, {960, 100}, {1, 1, 1, 1});
    auto* image = bar.GetComponent<Image>();
    image->setFillMethod(Image::FillMethod::Horizontal);
    // Half of the 960 wide bar is filled, x 960 to 1440: the sample at 1200 falls inside and the
    // one at 1700 outside.
    image->setFillAmount(0.5f);

    auto picture = Draw();
    EXPECT_COLOUR(Px(*picture, 400, 500), glm::vec4(0, 1, 0, 1));
    EXPECT_COLOUR(Px(*picture, 1500, 800), glm::vec4(1, 0.5f, 0.5f, 1)) << "half white over the red stage";
    EXPECT_COLOUR(Px(*picture, 1500, 300), glm::vec4(1, 0, 0, 1)) << "the stage where no UI is";
    EXPECT_COLOUR(Px(*picture, 1200, 50), glm::vec4(1, 1, 1, 1)) << "filled half of the bar";
    EXPECT_COLOUR(Px(*picture, 1700, 50), glm::vec4(1, 0, 0, 1)) << "empty half of the bar";
}

TEST_F(UiDraw, ALabelDrawsItsGlyphsInsideItsRectangle) {
    if (!ui->font()) GTEST_SKIP() << "no font";
    // This screen is half the reference size, so the 1600 x 200 label becomes 800 x 100 pixels.
    // Centred, it spans columns 80 to 880 and rows 220 to 320, the box counted below. Px does not
    // fit this size, so pixels are read directly.
    renderer->setScreenTarget(std::make_shared<RenderTarget>(960, 540));
    engine->Use<Input>().setScreenSize(960, 540);
    camera->setBackgroundColor({0, 0, 0, 1});
    auto& label = engine->scene().CreateGameObject("label", canvas);
    auto& r = label.AddComponent<RectTransform>();
    r.setSizeDelta({1600, 200});
    auto& text = label.AddComponent<Text>();
    text.setText("Inward 内へ Внутрь");
    text.setFontSize(120);
    text.setColor({1, 1, 0, 1});
    auto picture = Draw();
    int lit = 0, outside = 0;
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 960; ++x) {
            const glm::vec4 p = picture->GetPixel(x, y);
            // Background and the fainter edge pixels of glyphs are passed over; the colour checks
            // need pixels that are mostly text.
            if (p.r < 0.5f) continue;
            EXPECT_LT(p.b, 0.1f) << "text is yellow";
            EXPECT_NEAR(p.g, p.r, 0.05f) << "text is yellow: the glyphs' one channel reads as white";
            if (x >= 80 && x < 880 && y >= 220 && y < 320) ++lit;
            else ++outside;
        }
    EXPECT_GT(lit, 2000) << "glyphs in the label's box";
    EXPECT_EQ(outside, 0);
    EXPECT_LE(renderer->stats().drawCalls, 2) << "one camera call, one UI call";
    const auto& atlas = *ui->font()->atlas();
    // The 64 KiB on top leaves room for small buffers and textures, while an atlas stored at four
    // bytes a pixel would exceed the bound if it is larger than about 21,800 pixels.
    EXPECT_LE(renderer->gpuBytes(), std::size_t(atlas.width()) * std::size_t(atlas.height()) + 64u * 1024u)
        << "the glyphs' picture takes a byte a pixel on the GPU";
}

TEST_F(UiDraw, PointerPictureFollowsThePointer) {
    auto& o = engine->scene().CreateGameObject("pointer", canvas);
    auto& p = o.AddComponent<PointerPicture>();
    p.sprite = inward_test::SolidSprite(4, 4, {1, 1, 1, 1});
    // The size is in reference units, whatever the sprite's own 4 x 4 pixels: 200 units are 20
    // pixels here.
    p.size = {200, 200};
    EXPECT_TRUE(ui->customPointerShown());
    auto& input = engine->Use<Input>();
    // Pixel (100, 54) is (1000, 540) in reference units. With the hotspot at its top-left, the
    // picture covers x 1000 to 1200 and y 340 to 540, so (1050, 450) is white and (900, 600) stays
    // background.
    input.Push(InputEvent::PointerAt(100, 54));  // the screen's centre, from the top-left
    HeadlessHost host(*engine, 0);
    // The host runs once before drawing, so that the pushed pointer position is taken in first.
    host.Run(1);
    auto picture = Draw();
    EXPECT_COLOUR(Px(*picture, 1050, 450), glm::vec4(1, 1, 1, 1)) << "below and right of the hotspot";
    EXPECT_COLOUR(Px(*picture, 900, 600), glm::vec4(0, 0, 1, 1)) << "above and left of it";
}
