// Stepping 1000 running Juggler tweens per frame, and the heap allocations each frame makes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "toolkit/tweens/Ease.h"
#include "toolkit/tweens/Juggler.h"

namespace {
std::atomic<long> g_allocations{0};
}

// Replacing the global operators pairs malloc with free on purpose; GCC cannot see that pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

using namespace Quillfen::Tweens;

namespace {

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;

// Endless ping-pong tweens, like the rings' bobbing; `rich` animates five properties of four kinds.
void StepTweens(benchmark::State& state, bool rich) {
    engine::Engine engine;
    engine::FrameLoop loop(engine);
    Juggler::ResetForTests();
    loop.Tick(kFrame);
    for (int i = 0; i < kTweens; ++i) {
        engine::GameObject& go = engine.scene().CreateGameObject("ring_" + std::to_string(i));
        TweenParams params{.repeatCount = 0, .reverse = true, .localPositionX = 0.4f};
        if (rich) {
            go.AddComponent<engine::CanvasGroup>();
            go.AddComponent<engine::Renderer>();
            params.alpha = 0.2f;
            params.materialColor = glm::vec4(0.5f, 0.2f, 0.1f, 1.0f);
            params.trLocalPositionVector = glm::vec3(1.0f, 2.0f, 0.0f);
            params.trLocalRotationQuaternion = glm::angleAxis(1.0f, glm::vec3(0.0f, 0.0f, 1.0f));
            params.localPositionX.reset();
        }
        // Spread the phases so that reversals fall on different frames.
        Juggler::TweenTo(&go, 0.5f + 0.001f * static_cast<float>(i), Ease::SineInOut, false, std::move(params));
    }
    for (int i = 0; i < 120; ++i) loop.Tick(kFrame);  // past every first reversal
    const long before = g_allocations.load();
    for (auto _ : state) loop.Tick(kFrame);
    const long allocations = g_allocations.load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["tweens"] = static_cast<double>(Juggler::numTweensActivos);
    Juggler::ResetForTests();
}

void BM_Step1000Tweens(benchmark::State& state) {
    StepTweens(state, false);
}
void BM_Step1000TweensFiveProperties(benchmark::State& state) {
    StepTweens(state, true);
}

}  // namespace

BENCHMARK(BM_Step1000Tweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step1000TweensFiveProperties)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
