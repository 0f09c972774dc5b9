// One frame of the sound manager while walking through a busy panel: 30 stage objects update their
// positional sources and footsteps fall 10 times a second. With sound on (OpenAL's null output,
// mixing on its own thread as on a real card) and with sound off (no device), in one run.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <vector>

#include "audio/FondoSonido.h"
#include "audio/PersonajaSonido.h"
#include "audio/SoundManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"

namespace {

struct Walker : PersonajaSonido {
    float z = 0.0f;
    float PosX() const override { return 0.0f; }
    float GlobalZ() const override { return z; }
    float ZenEscenario() const override { return 0.2f; }
    int Posicion() const override { return ESPALDAS; }
    void Quieto(bool) override {}
    void DisableButtons() override {}
    void CheckTuto(int) override {}
};

struct Hall : FondoSonido {
    int resonance() const override { return RESONANCE_OPEN; }
};

std::shared_ptr<engine::AudioClip> Clip(float seconds, float hz) {
    const int rate = 22050;
    std::vector<float> s(std::size_t(seconds * float(rate)));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * float((i * std::size_t(hz) / std::size_t(rate)) % 2) - 0.15f;
    return std::make_shared<engine::AudioClip>("bench", 1, rate, std::move(s));
}

void SoundFrame(benchmark::State& state, engine::AudioSystem::Output output) {
    spdlog::set_level(spdlog::level::err);
    SoundManager::ResetClassState();
    engine::Engine engine;
    engine::FrameLoop loop(engine);
    engine.Use<engine::AudioSystem>().Open(output);
    auto& object = engine.scene().CreateGameObject("SoundManager");
    SoundManager& manager = object.AddComponent<SoundManager>();
    Walker walker;
    Hall hall;
    manager.personaja = &walker;
    manager.sonidoPasosEscenarioAbierto = Clip(0.25f, 300.0f);

    struct Emitter {
        engine::AudioSource* source;
        float x, z;
    };
    std::vector<Emitter> emitters;
    auto hum = Clip(2.0f, 180.0f);
    for (int i = 0; i < 30; ++i) {
        engine::AudioSource* s = manager.getAudioSource3D();
        s->setClip(hum);
        s->setLoop(true);
        s->Play();
        emitters.push_back({s, float(i % 3 - 1), float(i) * 0.2f});
    }
    auto frame = [&](std::int64_t n) {
        walker.z += 1.1f / 60.0f;
        for (const auto& e : emitters) manager.Update3DSound(e.source, e.x, e.z);
        if (n % 6 == 0) manager.OnPaso(3, &hall, 2);  // 10 footsteps per second
        loop.Tick(1.0f / 60.0f);
    };
    // Warm up past the first footsteps' return, so the pool holds its steady set.
    std::int64_t n = 0;
    for (; n < 120; ++n) frame(n);
    const std::size_t poolBefore = SoundManager::poolParent->childCount();
    const std::size_t voicesBefore = engine.Use<engine::AudioSystem>().voicesCreated();
    for (auto _ : state) frame(n++);
    state.counters["pool_sources_created"] = double(SoundManager::poolParent->childCount() - poolBefore);
    state.counters["device_voices_created"] = double(engine.Use<engine::AudioSystem>().voicesCreated() - voicesBefore);
    state.counters["silent"] = engine.Use<engine::AudioSystem>().silent() ? 1 : 0;
    engine.scene().DestroyAll();
    SoundManager::ResetClassState();
}

void BM_SoundManagerFrame_SoundOn(benchmark::State& state) { SoundFrame(state, engine::AudioSystem::Output::Default); }
void BM_SoundManagerFrame_SoundOff(benchmark::State& state) { SoundFrame(state, engine::AudioSystem::Output::None); }

}  // namespace

BENCHMARK(BM_SoundManagerFrame_SoundOn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoundManagerFrame_SoundOff)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // No sound card needed: OpenAL's null output mixes on its thread like a real one.
    setenv("ALSOFT_DRIVERS", "null", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
