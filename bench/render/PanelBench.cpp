// The cost of a panel picture (2048x2048) on the main thread, side by side: decoding the PNG (what
// a window move used to cost the main thread), the hand-off of a picture the worker decoded ahead,
// the whole GPU upload with GL making the mipmaps (what the first draw of a panel used to cost),
// one frame's slice of the upload ahead with the worker's mip levels (target: under 2 ms), the
// frame that cuts a panel's GPU copy down when it is drawn small, and the first upload of a plain
// picture with its mip levels.
// The pictures are the asset build's (INWARD_BENCH_ASSETS overrides the folder).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/PictureStreamer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

std::filesystem::path Assets() {
    const char* env = std::getenv("INWARD_BENCH_ASSETS");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path(INWARD_BENCH_ASSETS);
}

// The first panels of the level, in walking order.
std::vector<std::string> PanelPaths(std::size_t count) {
    std::vector<std::string> paths;
    for (std::size_t i = 1; i <= count; ++i) paths.push_back("Escenarios/despertar_0" + std::to_string(i));
    return paths;
}

void BM_PanelDecodeOnMainThread(benchmark::State& state) {
    const auto file = Assets() / "Escenarios" / "despertar_01.png";
    for (auto _ : state) {
        int w = 0, h = 0;
        auto pixels = ImageFile::DecodePixels(file, w, h);
        if (pixels.empty()) {
            state.SkipWithError("no panel picture (build the assets)");
            return;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}

// What the main thread pays for a panel that was asked for ahead: the sprite, and its pixels handed
// over by the worker.
void BM_PanelHandOffFromWorker(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    Engine engine;
    engine.Use<Resources>().setRoot(Assets());
    auto& streamer = engine.Use<PictureStreamer>();
    streamer.setCapacity(1);
    streamer.setBackgroundDecoding(true);
    const auto paths = PanelPaths(5);
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string& path = paths[next++ % paths.size()];
        streamer.Prefetch(path);
        streamer.WaitIdle();
        state.ResumeTiming();
        auto sprite = streamer.Load(path);
        if (!sprite || std::as_const(*sprite->texture).pixels().empty()) {
            state.SkipWithError("no panel picture (build the assets)");
            return;
        }
    }
    const auto stats = streamer.stats();
    state.counters["main_decodes"] = double(stats.mainDecodes);
    state.counters["main_waits"] = double(stats.mainWaits);
}

// Upload of one decoded panel with its mipmaps, until GL has it (glFinish).
void BM_PanelUpload(benchmark::State& state) {
    OffscreenContext context;
    if (!context.ok()) {
        state.SkipWithError("no off-screen GL");
        return;
    }
    SpriteBatch batch;
    int w = 0, h = 0;
    const auto pixels = ImageFile::DecodePixels(Assets() / "Escenarios" / "despertar_01.png", w, h);
    if (pixels.empty()) {
        state.SkipWithError("no panel picture (build the assets)");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto texture = std::make_shared<Texture>(w, h);
        texture->pixels() = pixels;
        glFinish();
        state.ResumeTiming();
        benchmark::DoNotOptimize(batch.GpuTexture(texture));
        glFinish();
        state.PauseTiming();
        texture.reset();
        batch.CollectGarbage();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) + " with mipmaps");
}

// What a frame pays to upload a panel the worker decoded ahead, with the mip levels it made: one
// slice of RenderSystem::kUploadAheadBytes per frame until the picture is up, then drawing it costs
// no upload at all. Each slice is timed until GL has it (glFinish); the first slice of a panel also
// makes its storage: new (Arg 0: no spares kept) or the storage of the panel before, kept as a spare
// (Arg 1, as the renderer does). Counters: the first slice's and the slowest slice's milliseconds.
void BM_PanelUploadAheadSlice(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    OffscreenContext context;
    if (!context.ok()) {
        state.SkipWithError("no off-screen GL");
        return;
    }
    Engine engine;
    engine.Use<Resources>().setRoot(Assets());
    auto& streamer = engine.Use<PictureStreamer>();
    streamer.setCapacity(1);
    streamer.setBackgroundDecoding(true);
    SpriteBatch batch;
    if (state.range(0) == 0) batch.setSpareBytes(0);
    const auto paths = PanelPaths(5);
    std::size_t next = 0, slices = 0, panels = 0;
    double firstSum = 0, slowest = 0;
    bool first = false;
    std::shared_ptr<Sprite> sprite;
    for (auto _ : state) {
        if (!sprite) {
            sprite = streamer.Load(paths[next++ % paths.size()]);
            streamer.WaitIdle();
            if (!sprite) {
                state.SkipWithError("no panel picture (build the assets)");
                return;
            }
            // The panel before leaves the streamer's cache with this load: its copy goes now.
            batch.CollectGarbage();
            batch.EndFrame();
            glFinish();
            first = true;
        }
        const auto start = std::chrono::steady_clock::now();
        std::size_t budget = RenderSystem::kUploadAheadBytes;
        const bool done = batch.UploadAhead(sprite->texture, budget);
        glFinish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds * 1000.0);
        if (first) firstSum += seconds * 1000.0;
        first = false;
        ++slices;
        batch.EndFrame();
        if (done) {
            ++panels;
            sprite.reset();
        }
    }
    state.counters["slices_per_panel"] = panels ? double(slices) / double(panels) : 0.0;
    state.counters["first_slice_ms"] = next ? firstSum / double(next) : 0.0;
    state.counters["slowest_slice_ms"] = slowest;
    state.counters["main_decodes"] = double(streamer.stats().mainDecodes);
    state.SetLabel(state.range(0) ? "storage kept as a spare" : "new storage for each panel");
}

// A panel that was drawn large and is now drawn small: the frame that cuts its GPU copy down to the
// levels it can show, copied on the GPU's side (Args 1, 1) or read back and uploaded again (1, 0),
// beside a frame that draws it without cutting (0, 1). Counters: the bytes of its GPU copy before
// and after.
void BM_PanelCutDownFrame(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    OffscreenContext context;
    if (!context.ok()) {
        state.SkipWithError("no off-screen GL");
        return;
    }
    const bool cut = state.range(0) != 0;
    Engine engine;
    engine.Use<Resources>().setRoot(Assets());
    auto& renderer = engine.Use<RenderSystem>();
    renderer.setCopyOnGpu(state.range(1) != 0);
    renderer.setScreenTarget(std::make_shared<RenderTarget>(1280, 720));
    auto& cameraObject = engine.scene().CreateGameObject("camera");
    cameraObject.transform().setLocalPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().setOrthographicSize(6.0f);
    auto& streamer = engine.Use<PictureStreamer>();
    streamer.setBackgroundDecoding(true);
    auto sprite = streamer.Load("Escenarios/despertar_01");
    if (!sprite) {
        state.SkipWithError("no panel picture (build the assets)");
        return;
    }
    streamer.WaitIdle();
    auto& panel = engine.scene().CreateGameObject("panel");
    panel.AddComponent<SpriteRenderer>().setSprite(sprite);
    double full = 0, small = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Drawn at the size of the screen, with the full picture on the GPU.
        panel.transform().setLocalScale(glm::vec3(1.0f));
        while (renderer.gpuBaseLevel(*sprite->texture) != 0) {
            renderer.DrawFrame();
            streamer.WaitIdle();
            renderer.UploadAhead(SIZE_MAX);
        }
        full = double(renderer.gpuBytes());
        if (cut) panel.transform().setLocalScale(glm::vec3(1.0f / 16.0f));
        glFinish();
        state.ResumeTiming();
        renderer.DrawFrame();
        glFinish();
        state.PauseTiming();
        small = double(renderer.gpuBytes());
        // The next round starts from the full picture again.
        if (cut) panel.transform().setLocalScale(glm::vec3(1.0f));
        state.ResumeTiming();
    }
    state.counters["gpu_mb_before"] = full / 1048576.0;
    state.counters["gpu_mb_after"] = small / 1048576.0;
    state.SetLabel(!cut ? "drawn at full size: no cut"
                        : state.range(1) ? "drawn at 1/16: cut on the GPU's side" : "drawn at 1/16: read back and uploaded again");
}

// The first upload of a plain picture with its mip levels (an object on a panel: 512x320, as the
// tutorial cards, or 160x680, whose levels turn odd at 20x85), until GL has it: levels made by the
// batch where they halve exactly, the rest by GL (Arg 1, as the renderer does), or every level by
// glGenerateMipmap (Arg 0), which on a software rasteriser draws each level and waits for it.
void BM_PictureFirstUpload(benchmark::State& state) {
    OffscreenContext context;
    if (!context.ok()) {
        state.SkipWithError("no off-screen GL");
        return;
    }
    const int width = int(state.range(1)), height = int(state.range(2));
    SpriteBatch batch;
    batch.setMipLevelsMadeHere(state.range(0) != 0);
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 2654435761u >> 24);
    double slowest = 0;
    for (auto _ : state) {
        auto texture = std::make_shared<Texture>(width, height);
        texture->pixels() = pixels;
        glFinish();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(batch.GpuTexture(texture));
        glFinish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds * 1000.0);
        texture.reset();
        batch.CollectGarbage();
    }
    state.counters["slowest_ms"] = slowest;
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height) +
                   (state.range(0) ? ": levels made by the batch" : ": every level by glGenerateMipmap"));
}

}  // namespace

BENCHMARK(BM_PanelCutDownFrame)->Args({0, 1})->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_PanelDecodeOnMainThread)->Unit(benchmark::kMillisecond);
// Each round decodes a panel outside the timing: a fixed count keeps the run short.
BENCHMARK(BM_PanelHandOffFromWorker)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PanelUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_PictureFirstUpload)
    ->Args({0, 512, 320})
    ->Args({1, 512, 320})
    ->Args({0, 160, 680})
    ->Args({1, 160, 680})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(50);
BENCHMARK(BM_PanelUploadAheadSlice)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);
