// What the game's sounds cost in memory and time: loading every clip of the shipped Sonidos folder as
// the game does at start-up (short clips decoded to 16 bits and handed to the device, long ones kept
// as their file's bytes to stream), side by side with the way it was done before (every clip decoded
// whole to floats, kept, and copied again into a float buffer of the device) in the same run. Then
// the start of a long clip and one frame of the audio system while three long clips stream, against
// the same clips held whole.
// OpenAL's null output, which mixes on its own thread as a real card does.
#include <AL/al.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sndfile.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"

namespace fs = std::filesystem;

namespace {

constexpr double kMB = 1048576.0;

fs::path Assets() { return fs::path(INWARD_BENCH_ASSETS); }

// The Sonidos folder's clips as resource paths and files, in a fixed order.
struct ClipFile {
    std::string path;
    fs::path file;
};
std::vector<ClipFile> SoundBank() {
    std::vector<ClipFile> clips;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(Assets() / "Sonidos", ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() != ".ogg" && p.extension() != ".wav") continue;
        std::string path = fs::relative(p, Assets()).replace_extension().generic_string();
        clips.push_back({path, p});
    }
    std::sort(clips.begin(), clips.end(), [](const ClipFile& a, const ClipFile& b) { return a.path < b.path; });
    return clips;
}

// Bytes the allocator hands out now (the heap and its large mappings), OpenAL's own buffers included.
double HeapMB() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / kMB;
}

void BM_SoundBank_FloatsAsBefore(benchmark::State& state) {
    spdlog::set_level(spdlog::level::err);
    const std::vector<ClipFile> bank = SoundBank();
    if (bank.empty()) {
        state.SkipWithError("no asset build");
        return;
    }
    double held = 0, device = 0, heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const double before = HeapMB();
        {
            engine::Engine engine;
            auto& audio = engine.Use<engine::AudioSystem>();
            audio.Open(engine::AudioSystem::Output::Default);
            state.ResumeTiming();
            std::vector<std::vector<float>> clips;
            std::vector<ALuint> buffers;
            held = device = 0;
            for (const ClipFile& c : bank) {
                SF_INFO info{};
                SNDFILE* sf = sf_open(c.file.c_str(), SFM_READ, &info);
                if (!sf) continue;
                std::vector<float> samples(std::size_t(info.frames) * std::size_t(info.channels));
                sf_readf_float(sf, samples.data(), info.frames);
                sf_close(sf);
                ALuint buffer = 0;
                alGenBuffers(1, &buffer);
                alBufferData(buffer, info.channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32,
                             samples.data(), ALsizei(samples.size() * sizeof(float)), info.samplerate);
                buffers.push_back(buffer);
                held += double(samples.size() * sizeof(float));
                device += double(samples.size() * sizeof(float));
                clips.push_back(std::move(samples));
            }
            state.PauseTiming();
            heap = HeapMB() - before;
            alDeleteBuffers(ALsizei(buffers.size()), buffers.data());
        }
        state.ResumeTiming();
    }
    state.counters["clips"] = double(bank.size());
    state.counters["held_MB"] = held / kMB;
    state.counters["device_MB"] = device / kMB;
    state.counters["heap_MB"] = heap;
}

void BM_SoundBank_Game(benchmark::State& state) {
    spdlog::set_level(spdlog::level::err);
    const std::vector<ClipFile> bank = SoundBank();
    if (bank.empty()) {
        state.SkipWithError("no asset build");
        return;
    }
    double held = 0, device = 0, heap = 0, streamed = 0, files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const double before = HeapMB();
        {
            engine::Engine engine;
            auto& audio = engine.Use<engine::AudioSystem>();
            audio.Open(engine::AudioSystem::Output::Default);
            auto& resources = engine.Use<engine::Resources>();
            resources.setRoot(Assets());
            state.ResumeTiming();
            std::vector<std::shared_ptr<engine::AudioClip>> clips;
            for (const ClipFile& c : bank) clips.push_back(resources.Load<engine::AudioClip>(c.path));
            state.PauseTiming();
            held = streamed = files = 0;
            for (const auto& clip : clips) {
                if (!clip) continue;
                held += double(clip->heldBytes());
                if (clip->streamed()) ++streamed;
            }
            for (const ClipFile& c : bank) files += double(fs::file_size(c.file));
            device = double(audio.deviceBytes());
            heap = HeapMB() - before;
        }
        state.ResumeTiming();
    }
    state.counters["clips"] = double(bank.size());
    state.counters["streamed"] = streamed;
    state.counters["held_MB"] = held / kMB;
    state.counters["files_MB"] = files / kMB;
    state.counters["device_MB"] = device / kMB;
    state.counters["heap_MB"] = heap;
}

// The shipped clips at paths on the null device, streamed or held; none (and the benchmark skipped)
// without the device or the asset build.
std::vector<std::shared_ptr<engine::AudioClip>> ShippedClips(benchmark::State& state, engine::Engine& engine,
                                                             std::initializer_list<const char*> paths, bool stream) {
    spdlog::set_level(spdlog::level::err);
    if (!engine.Use<engine::AudioSystem>().Open(engine::AudioSystem::Output::Default)) {
        state.SkipWithError("no null device");
        return {};
    }
    auto& resources = engine.Use<engine::Resources>();
    resources.setRoot(Assets());
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (const char* path : paths) {
        auto clip = resources.Load<engine::AudioClip>(path);
        if (!clip) {
            state.SkipWithError("no asset build");
            return {};
        }
        clip->setStreamed(stream);
        clips.push_back(std::move(clip));
    }
    return clips;
}

// One frame of the audio system (Update, as the frame loop calls it) while three long clips play, each
// frame 1/60 s of real time apart so the device drains the streams as it would at 60 frames a second.
void MusicFrame(benchmark::State& state, bool stream) {
    engine::Engine engine;
    const auto clips = ShippedClips(state, engine, {"Sonidos/loop1", "Sonidos/loop1b", "Sonidos/acLoopCaras"}, stream);
    if (clips.empty()) return;
    auto& audio = engine.Use<engine::AudioSystem>();
    std::vector<engine::AudioSource*> sources;
    for (const auto& clip : clips) {
        auto& s = engine.scene().CreateGameObject(clip->name()).AddComponent<engine::AudioSource>();
        s.setClip(clip);
        s.setLoop(true);
        s.Play();
        sources.push_back(&s);
    }
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    for (auto _ : state) {
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
        const auto t0 = Clock::now();
        audio.Update(1.0f / 60.0f);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    std::size_t playing = 0;
    for (auto* s : sources) playing += s->isPlaying() ? 1 : 0;
    state.counters["playing"] = double(playing);
    state.counters["device_MB"] = double(audio.deviceBytes()) / kMB;
}

// Play() of a long clip on the main thread: streamed it hands the worker its buffers (which opens and
// fills them), held it only points its source at the device's copy.
void MusicStart(benchmark::State& state, bool stream) {
    engine::Engine engine;
    const auto clips = ShippedClips(state, engine, {"Sonidos/acLoopFinal"}, stream);
    if (clips.empty()) return;
    auto& audio = engine.Use<engine::AudioSystem>();
    auto& source = engine.scene().CreateGameObject("music").AddComponent<engine::AudioSource>();
    source.setClip(clips.front());
    source.setLoop(true);
    // The held copy is made at the first start: not measured.
    source.Play();
    source.Stop();
    for (auto _ : state) {
        source.Play();
        state.PauseTiming();
        audio.Update(1.0f / 60.0f);
        source.Stop();
        state.ResumeTiming();
    }
}

void BM_MusicStart_Streamed(benchmark::State& state) { MusicStart(state, true); }
void BM_MusicStart_Held(benchmark::State& state) { MusicStart(state, false); }

void BM_MusicFrame_Streamed(benchmark::State& state) { MusicFrame(state, true); }
void BM_MusicFrame_Held(benchmark::State& state) { MusicFrame(state, false); }

}  // namespace

BENCHMARK(BM_SoundBank_FloatsAsBefore)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SoundBank_Game)->Unit(benchmark::kMillisecond)->Iterations(5);
// 600 frames: ten seconds of play, some fifty refills of each stream.
BENCHMARK(BM_MusicStart_Streamed)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_MusicStart_Held)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_MusicFrame_Streamed)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_MusicFrame_Held)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);

int main(int argc, char** argv) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
