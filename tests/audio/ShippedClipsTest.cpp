// The shipped narrator lines, music and loop-room sounds as the loopback device renders them now
// (16-bit buffers, the long clips streamed) and as the float decode of each file renders them (how
// they were handed to the device before): the same within 16-bit steps, from the first frame through
// a loop's seam.
#include <AL/al.h>
#include <AL/alext.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
// A 16-bit sample is within 1.5/32768 of its float, and a stereo clip's two channels both reach each
// side of a plain source's mix.
constexpr double kTolerance = 3.0 / 32768.0;

fs::path Assets() { return fs::path(INWARD_ASSET_DIR); }

std::vector<float> FloatDecode(const fs::path& file, int& channels) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) return {};
    std::vector<float> samples(std::size_t(info.frames) * std::size_t(info.channels));
    samples.resize(std::size_t(sf_readf_float(sf, samples.data(), info.frames)) * std::size_t(info.channels));
    sf_close(sf);
    channels = info.channels;
    return samples;
}

}  // namespace

TEST(ShippedClips, SoundAsTheirFloatDecodeDidWithinSixteenBitSteps) {
    if (!fs::exists(Assets() / "Sonidos" / "loop1.ogg")) GTEST_SKIP() << "no asset build at " << Assets();
    spdlog::set_level(spdlog::level::warn);
    engine::Engine engine;
    auto& audio = engine.Use<engine::AudioSystem>();
    ASSERT_TRUE(audio.Open(engine::AudioSystem::Output::Loopback, kRate));
    auto& resources = engine.Use<engine::Resources>();
    resources.setRoot(Assets());

    const struct {
        const char* path;
        bool loop;  // played one second past its end
        bool streamed;
    } cases[] = {
        {"Voces/1_1", false, false},       {"Voces/26_2", false, false},
        {"Sonidos/musicaMenu", true, true}, {"Sonidos/loop1", true, true},
        {"Sonidos/loopBlanca", true, true}, {"Sonidos/loopNegra", true, true},
        {"Sonidos/sonidoLatido60", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto clip = resources.Load<engine::AudioClip>(c.path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->streamed(), c.streamed);
        EXPECT_FALSE(clip->decoded()) << "the device has the samples; the clip keeps only the file";
        int channels = 0;
        const std::vector<float> decoded = FloatDecode(Assets() / (std::string(c.path) + ".ogg"), channels);
        ASSERT_EQ(channels, clip->channels());
        ASSERT_EQ(decoded.size() / std::size_t(channels), clip->frames());
        const int frames = int(clip->length() * kRate) + (c.loop ? kRate : kRate / 4);

        // Before: the floats themselves in a float buffer, on a plain source like the engine's.
        ALuint buffer = 0, source = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32, decoded.data(),
                     ALsizei(decoded.size() * sizeof(float)), kRate);
        alGenSources(1, &source);
        alSourcei(source, AL_BUFFER, ALint(buffer));
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcei(source, AL_LOOPING, c.loop ? AL_TRUE : AL_FALSE);
        alSourcef(source, AL_MAX_GAIN, 4.0f);
        if (alIsExtensionPresent("AL_SOFT_source_spatialize")) alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, AL_FALSE);
        if (alIsExtensionPresent("AL_EXT_source_distance_model")) alSourcei(source, AL_DISTANCE_MODEL, AL_NONE);
        alSourcePlay(source);
        const std::vector<float> before = audio.Render(frames);
        alSourceStop(source);
        audio.Render(kRate / 20);
        alDeleteSources(1, &source);
        alDeleteBuffers(1, &buffer);

        // Now: the clip as the game plays it.
        auto& played = engine.scene().CreateGameObject(c.path).AddComponent<engine::AudioSource>();
        played.setClip(clip);
        played.setLoop(c.loop);
        played.Play();
        const std::vector<float> now = audio.Render(frames);
        played.Stop();
        audio.Render(kRate / 20);

        ASSERT_EQ(before.size(), now.size());
        double worst = 0.0, energy = 0.0;
        std::size_t at = 0;
        for (std::size_t i = 0; i < now.size(); ++i) {
            const double d = std::abs(double(before[i]) - double(now[i]));
            if (d > worst) worst = d, at = i / 2;
            energy += double(before[i]) * before[i];
        }
        EXPECT_GT(std::sqrt(energy / double(now.size())), 0.005) << "the clip is heard";
        EXPECT_LT(worst, kTolerance) << "worst at frame " << at << " of " << clip->frames();
    }
}
