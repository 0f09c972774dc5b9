// One frame of a stage-like scene (8 nested panels, 60 objects on them, a UI canvas) with drawing
// and without, side by side: the CPU drawing costs and the draw calls it takes. Off-screen
// llvmpipe at 1280x720.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

std::shared_ptr<Sprite> Picture(int size, glm::vec4 colour, bool opening) {
    auto t = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool hole = opening && std::abs(x - size / 2) < size / 8 && std::abs(y - size / 2) < size / 8;
            t->SetPixel(x, y, hole ? glm::vec4(0.0f) : colour * (0.6f + 0.4f * float((x / 32 + y / 32) % 2)));
        }
    auto s = std::make_shared<Sprite>();
    s->texture = t;
    s->rect = glm::vec4(0, 0, size, size);
    s->pixelsPerUnit = float(size) / 24.0f;  // a panel is 24 units across
    return s;
}

// Objects share one atlas, as the asset build makes them.
std::shared_ptr<Sprite> AtlasPart(const std::shared_ptr<Texture>& atlas, int index) {
    auto s = std::make_shared<Sprite>();
    s->texture = atlas;
    s->rect = glm::vec4(float(index % 4) * 64.0f, float(index / 4) * 64.0f, 64, 64);
    s->pixelsPerUnit = 64.0f;
    return s;
}

struct StageScene {
    OffscreenContext context;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<FrameLoop> loop;
    RenderSystem* renderer = nullptr;

    bool Build(int doors) {
        if (!context.ok()) return false;
        engine = std::make_unique<Engine>();
        engine->Use<Input>().setScreenSize(1280, 720);
        auto& ui = engine->Use<UISystem>();
        renderer = &engine->Use<RenderSystem>();
        renderer->setScreenTarget(std::make_shared<RenderTarget>(1280, 720));
        Scene& scene = engine->scene();
        auto& cam = scene.CreateGameObject("camera");
        cam.transform().setLocalPosition({0, 0, -10});
        cam.AddComponent<Camera>().setOrthographicSize(6);

        auto atlas = std::make_shared<Texture>(256, 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) atlas->SetPixel(x, y, {float(x) / 255.0f, float(y) / 255.0f, 0.5f, 1.0f});
        int objects = 0;
        for (int k = 0; k < 8; ++k) {
            auto& panel = scene.CreateGameObject("fondo_" + std::to_string(k));
            const float scale = std::pow(4.0f, 1.5f - float(k));
            panel.transform().setLocalScale(glm::vec3(scale));
            panel.transform().setLocalPosition({0, 0, float(k) * 2.0f});
            auto& picture = panel.AddComponent<SpriteRenderer>();
            picture.setSprite(Picture(1024, {0.3f + 0.08f * float(k), 0.4f, 0.5f, 1.0f}, true));
            picture.setSortingOrder(-k * 10);
            // As the stage does: the panel's own picture is the mask its door shows in.
            auto& m = panel.AddComponent<SpriteMask>();
            m.setSprite(picture.sprite());
            m.setAlphaCutoff(0.0f);
            const int count = k < 4 ? 8 : 7;  // 60 in all
            for (int i = 0; i < count; ++i, ++objects) {
                auto& o = scene.CreateGameObject("obj", &panel);
                const float angle = float(i) * 0.8f;
                o.transform().setLocalPosition({std::cos(angle) * 8.0f, std::sin(angle) * 8.0f, 0.5f});
                auto& r = o.AddComponent<SpriteRenderer>();
                r.setSprite(AtlasPart(atlas, (k * 8 + i) % 16));
                r.setSortingOrder(-k * 10 + 1);
                if (i == 0 && k < doors) r.setMaskInteraction(MaskInteraction::VisibleInsideMask);  // the panel's door
            }
        }
        // The in-game interface: a few images and labels.
        auto& canvas = scene.CreateGameObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>();
        for (int i = 0; i < 10; ++i) {
            auto& o = scene.CreateGameObject("bola", &canvas);
            auto& r = o.AddComponent<RectTransform>();
            r.setAnchors({0, 1}, {0, 1});
            r.setAnchoredPosition({80.0f + float(i) * 90.0f, -80.0f});
            r.setSizeDelta({70, 70});
            o.AddComponent<Image>().setSprite(AtlasPart(atlas, i));
        }
        for (int i = 0; i < 3; ++i) {
            auto& o = scene.CreateGameObject("label", &canvas);
            auto& r = o.AddComponent<RectTransform>();
            r.setAnchors({0.5f, 0}, {0.5f, 0});
            r.setAnchoredPosition({0, 80.0f + float(i) * 60.0f});
            r.setSizeDelta({1600, 60});
            o.AddComponent<Text>().setText("Subtitle line " + std::to_string(i) + ": the door opens, 门已经打开");
        }
        (void)ui;
        loop = std::make_unique<FrameLoop>(*engine);
        return objects == 60;
    }
};

void BM_StageFrame(benchmark::State& state) {
    StageScene s;
    if (!s.Build(int(state.range(1)))) {
        state.SkipWithError("no off-screen GL");
        return;
    }
    const bool drawing = state.range(0) != 0;
    s.renderer->setDrawingEnabled(drawing);
    // 2: drawn only when something changed, and nothing moves (a pause, a still menu).
    s.renderer->setDrawOnlyOnChange(state.range(0) == 2);
    s.renderer->setTexturesPerCall(int(state.range(2)));
    for (int i = 0; i < 5; ++i) s.loop->Tick(1.0f / 60.0f);  // uploads and glyphs happen once, not per frame
    glFinish();
    for (auto _ : state) {
        s.loop->Tick(1.0f / 60.0f);
        if (drawing) glFinish();  // the frame is done when the picture is, as a swap would wait
    }
    state.counters["draw_calls"] = drawing ? s.renderer->stats().drawCalls : 0;
    state.counters["sprites"] = drawing ? s.renderer->stats().sprites : 0;
    state.SetLabel(std::string(state.range(0) == 2 ? "drawing on change, still scene" : drawing ? "drawing" : "no drawing") + ", " + std::to_string(state.range(1)) + " masked doors, " +
                   std::to_string(state.range(2)) + " textures per call");
}

}  // namespace

// Every panel has its mask (its own picture, as on the stage); a masked door is clipped by it, so
// the door count is the second argument: clipped in the shader, doors cost no draw call of their own. The third is how many textures one call may hold: fewer calls
// against cheaper fragments on llvmpipe, which fetches from every texture the program can hold.
// CPU time is the main thread's (what the frame costs the game); the second set counts every thread
// of the process, llvmpipe's rasteriser included. drawing 2: drawn only on change, and the scene
// stands still (its draw_calls are the last drawn frame's).
BENCHMARK(BM_StageFrame)
    ->ArgNames({"drawing", "doors", "textures"})
    ->Args({0, 2, 8})
    ->Args({1, 2, 8})
    ->Args({1, 2, 4})
    ->Args({1, 2, 2})
    ->Args({1, 8, 2})
    ->Args({2, 8, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageFrame)
    ->Name("BM_StageFrame_ProcessCPU")
    ->ArgNames({"drawing", "doors", "textures"})
    ->Args({1, 2, 8})
    ->Args({1, 2, 2})
    ->Args({2, 8, 2})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
