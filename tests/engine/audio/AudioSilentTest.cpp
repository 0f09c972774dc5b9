// Without any sound device the game runs on: sources keep time by the clock and nothing is heard.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestSignals.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

TEST(AudioSilent, NoDeviceSaysSoOnceAndSourcesStillEndOnTime) {
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
    auto previous = spdlog::default_logger();
    // Swapped in before the engine exists and put back after it is gone, so the count at the end
    // covers start-up, both Open calls and teardown.
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink));
    {
        Engine engine;
        auto& audio = engine.Use<AudioSystem>();
        EXPECT_FALSE(audio.Open(AudioSystem::Output::None));
        EXPECT_TRUE(audio.silent());
        auto& source = engine.scene().CreateGameObject("s").AddComponent<AudioSource>();
        source.setClip(audiotest::Tone(440.0f, 0.5f));
        source.setPitch(-2.0f);  // backwards at double speed: 0.25 s
        source.Play();
        source.PlayOneShot(audiotest::Tone(440.0f, 0.1f));
        EXPECT_TRUE(source.isPlaying());
        for (int i = 0; i < 12; ++i) audio.Update(1 / 60.f);
        // 12 updates are 0.2 s, past the one-shot's 0.1 s but short of the 0.25 s the main clip
        // needs.
        EXPECT_EQ(source.oneShotsPlaying(), 0u);
        EXPECT_TRUE(source.isPlaying());
        // Backwards play starts from the clip's end: 0.5 - 2 * 0.2 leaves 0.1 s.
        EXPECT_NEAR(source.time(), 0.5f - 2.0f * 12 / 60.f, 0.02f);
        // 16 updates in all make 0.267 s, just past the 0.25 s end.
        for (int i = 0; i < 4; ++i) audio.Update(1 / 60.f);
        EXPECT_FALSE(source.isPlaying());
        source.setLoop(true);
        source.Play();
        // 1.67 s is more than six passes of the clip, so only looping keeps the source playing.
        for (int i = 0; i < 100; ++i) audio.Update(1 / 60.f);
        EXPECT_TRUE(source.isPlaying());
        EXPECT_EQ(audio.voicesCreated(), 0u);
        EXPECT_FALSE(audio.Open(AudioSystem::Output::Loopback));  // the choice is made once
    }
    spdlog::set_default_logger(previous);
    int said = 0;
    for (const auto& line : sink->last_formatted())
        if (line.find("no sound device; the game runs silent") != std::string::npos) ++said;
    EXPECT_EQ(said, 1);
}
