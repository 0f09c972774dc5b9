/*
 * Round trips of generated tones through the file system check how clips are saved, loaded and
 * looked up. The fixture gives each test a scratch directory: a test saves clips there, reads them
 * back and compares length, level and format within tolerances. The last test goes through an
 * engine with audio and resource services, with the scratch directory as resource root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/audio/AudioTestSignals.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class AudioClipFiles : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files,
        // since TearDown deletes the whole tree.
        dir = fs::temp_directory_path() / ("inward-clip-" + std::to_string(::getpid()));
        fs::create_directories(dir / "Voces");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};
}  // namespace

TEST_F(AudioClipFiles, WavAndOggKeepLengthChannelsAndSignal) {
    auto tone = audiotest::Tone(440.0f, 0.5f, 0.5f, 2);
    for (const char* ext : {".wav", ".ogg"}) {
        SCOPED_TRACE(ext);
        const fs::path file = dir / (std::string("tone") + ext);
        ASSERT_TRUE(tone->Save(file));
        auto back = AudioClip::Load(file, "tone");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->channels(), 2);
        EXPECT_EQ(back->sampleRate(), audiotest::kRate);
        EXPECT_NEAR(back->length(), 0.5f, 0.01f);
        // A sine of amplitude 0.5 has an RMS of 0.354; lossy coding keeps it close.
        double sum = 0.0;
        // The sum runs over the interleaved samples of both channels, so it is divided by the
        // sample count, not the frame count.
        for (float v : back->samples()) sum += double(v) * v;
        EXPECT_NEAR(std::sqrt(sum / double(back->samples().size())), 0.354, 0.02);
    }
}

TEST_F(AudioClipFiles, DamagedOrMissingFilesGiveNoClip) {
    std::ofstream(dir / "junk.ogg") << "not a sound at all";
    EXPECT_EQ(AudioClip::Load(dir / "junk.ogg", "junk"), nullptr);
    EXPECT_EQ(AudioClip::Load(dir / "absent.wav", "absent"), nullptr);
    // An empty clip cannot be written.
    EXPECT_FALSE(AudioClip().Save(dir / "empty.wav"));
}

TEST_F(AudioClipFiles, ResourcesLoadClipsByPathOnceTheAudioServiceExists) {
    ASSERT_TRUE(audiotest::Tone(300.0f, 0.25f)->Save(dir / "Voces" / "1_1.ogg"));
    ASSERT_TRUE(audiotest::Tone(300.0f, 0.1f)->Save(dir / "Voces" / "2_1.wav"));
    Engine engine;
    auto& audio = engine.Use<AudioSystem>();
    audio.Open(AudioSystem::Output::None);
    auto& resources = engine.Use<Resources>();
    resources.setRoot(dir);
    // The path carries no extension, so one lookup has to find an .ogg and the other a .wav.
    auto ogg = resources.Load<AudioClip>("Voces/1_1");
    auto wav = resources.Load<AudioClip>("Voces/2_1");
    ASSERT_NE(ogg, nullptr);
    ASSERT_NE(wav, nullptr);
    EXPECT_NEAR(ogg->length(), 0.25f, 0.01f);
    EXPECT_NEAR(wav->length(), 0.1f, 0.001f);
    // Equal pointers show that the second load returned the same clip object.
    EXPECT_EQ(resources.Load<AudioClip>("Voces/1_1"), ogg);  // cached
    EXPECT_EQ(resources.Load<AudioClip>("Voces/99_1"), nullptr);
}
