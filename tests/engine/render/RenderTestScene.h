// Shared pieces of the drawing tests: an off-screen context, a small screen, plain pictures.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace inward_test {

// The sprite's size in world units is its pixel size divided by ppu: 40 x 40 pixels at 10 per unit
// cover 4 x 4 units. Its rect spans the whole texture, which the sprite shares.
inline std::shared_ptr<engine::Sprite> SolidSprite(int w, int h, glm::vec4 colour, float ppu = 10.0f) {
    auto texture = std::make_shared<engine::Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) texture->SetPixel(x, y, colour);
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = texture;
    sprite->rect = glm::vec4(0, 0, w, h);
    sprite->pixelsPerUnit = ppu;
    return sprite;
}

// A camera at the origin looking along +z, size 5 (the screen shows y in [-5, 5]).
struct DrawFixture : ::testing::Test {
    // Declared before the engine, so it is destroyed after it: whatever the engine holds on the
    // GPU needs a living context to be released.
    engine::OffscreenContext context;
    std::unique_ptr<engine::Engine> engine;
    engine::RenderSystem* renderer = nullptr;
    engine::Camera* camera = nullptr;
    static constexpr int kSize = 100;

    void SetUp() override {
        // The skip returns from this function only. A derived SetUp that calls it must check
        // IsSkipped() before going on, since engine, renderer and camera are still null.
        if (!context.ok()) GTEST_SKIP() << "no off-screen GL: " << context.error();
        engine = std::make_unique<engine::Engine>();
        renderer = &engine->Use<engine::RenderSystem>();
        ASSERT_TRUE(renderer->ok());
        // A square target over a view 10 units high gives 10 pixels per unit on both axes, which
        // At relies on.
        renderer->setScreenTarget(std::make_shared<engine::RenderTarget>(kSize, kSize));
        auto& cam = engine->scene().CreateGameObject("camera");
        // Set back to z = -10, so that sprites placed at z = 0 lie in front of it.
        cam.transform().setLocalPosition({0, 0, -10});
        camera = &cam.AddComponent<engine::Camera>();
        camera->setBackgroundColor({0, 0, 1, 1});
    }
    void TearDown() override { engine.reset(); }

    engine::SpriteRenderer& AddSprite(const char* name, glm::vec4 colour, glm::vec3 position, int order = 0,
                                      engine::GameObject* parent = nullptr, float units = 4.0f) {
        auto& o = engine->scene().CreateGameObject(name, parent);
        o.transform().setLocalPosition(position);
        auto& r = o.AddComponent<engine::SpriteRenderer>();
        r.setSprite(SolidSprite(int(units * 10), int(units * 10), colour));
        r.setSortingOrder(order);
        return r;
    }
    // Colour at a world point of the default camera (x, y in [-5, 5]).
    glm::vec4 At(const engine::Texture& picture, float x, float y) const {
        // World x = 0 gives column 50; x = 5 gives 100, which is clamped to 99. Rows count from
        // the top, so y is flipped: y = 5 is row 0. This holds for a kSize target only.
        const int px = int((x + 5.0f) / 10.0f * kSize);
        const int py = int((5.0f - y) / 10.0f * kSize);
        return picture.GetPixel(std::min(px, kSize - 1), std::min(py, kSize - 1));
    }
    std::shared_ptr<engine::Texture> Draw() {
        renderer->DrawFrame();
        return renderer->ReadScreen();
    }
};

}  // namespace inward_test

namespace inward_test {
// Alpha is not compared. The tolerance of 0.02 is about five steps of an 8-bit channel, enough for
// rounding in blending.
inline ::testing::AssertionResult SameColour(const glm::vec4& a, const glm::vec4& e) {
    for (int c = 0; c < 3; ++c)
        if (std::fabs(a[c] - e[c]) > 0.02f)
            return ::testing::AssertionFailure() << "got (" << a.r << ", " << a.g << ", " << a.b << "), expected (" << e.r
                                                 << ", " << e.g << ", " << e.b << ")";
    return ::testing::AssertionSuccess();
}
}  // namespace inward_test

#define EXPECT_COLOUR(actual, expected) EXPECT_TRUE(inward_test::SameColour((actual), (expected)))
