// Long clips play from a few small buffers refilled as they go: what is heard must be what a clip held
// whole would give, sample for sample, through its end, its loop seam, a pause and a seek.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestSignals.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;
using audiotest::kRate;
namespace fs = std::filesystem;

namespace {

// A sweep: no two stretches alike, so a gap, a repeat or a shift shows as a difference.
std::vector<float> Sweep(float seconds, int channels) {
    const auto frames = std::size_t(seconds * kRate);
    std::vector<float> s(frames * std::size_t(channels));
    double phase = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double hz = 150.0 + 900.0 * double(i) / double(frames);
        phase += 2.0 * std::numbers::pi * hz / kRate;
        for (int c = 0; c < channels; ++c)
            s[i * std::size_t(channels) + std::size_t(c)] = float((0.3 + 0.1 * c) * std::sin(phase + c));
    }
    return s;
}

// From frame `skip` on. A held clip started at an offset fades in over its first frames (some 1500),
// and its offset in seconds lands a fraction of a sample off, so it is compared past the fade and
// within 1e-3: a sample missing or repeated in the sweep moves it by up to 0.04.
double MaxDifference(const std::vector<float>& a, const std::vector<float>& b, std::size_t skip = 0) {
    double worst = a.size() == b.size() ? 0.0 : 1e9;
    for (std::size_t i = skip * 2; i < std::min(a.size(), b.size()); ++i)
        worst = std::max(worst, double(std::abs(a[i] - b[i])));
    return worst;
}

class AudioStreaming : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(audio.Open(AudioSystem::Output::Loopback, kRate)) << "no loopback device"; }

    AudioSource& Source() { return engine.scene().CreateGameObject("source").AddComponent<AudioSource>(); }

    struct Take {
        std::vector<float> heard;
        bool playingAfter = false;
        float timeAfter = 0.0f;
    };
    // Plays the clip from `from` seconds for `seconds`, on a source of its own, after a short silence
    // that lets the previous source's stop fade out.
    Take Play(const std::shared_ptr<AudioClip>& clip, bool loop, float seconds, float from = 0.0f) {
        audio.Render(int(0.05f * kRate));
        auto& source = Source();
        source.setClip(clip);
        source.setLoop(loop);
        source.setTime(from);
        source.Play();
        Take take;
        take.heard = audio.Render(int(seconds * kRate));
        audio.Update(0.0f);
        take.playingAfter = source.isPlaying();
        take.timeAfter = source.time();
        source.Stop();
        return take;
    }

    Engine engine;
    AudioSystem& audio = engine.Use<AudioSystem>();
};

}  // namespace

TEST(AudioClipPcm, SamplesKeepSixteenBitsWithinHalfAStepAndClampOutsideTheRange) {
    const struct {
        float in;
        float out;
    } cases[] = {
        {0.0f, 0.0f},   {1.0f, 1.0f},        {-1.0f, -1.0f}, {0.5f, 0.5f},       {-0.3333f, -0.3333f},
        {1e-5f, 0.0f},  {1.7f, 1.0f},        {-4.0f, -1.0f}, {std::nanf(""), 0.0f},
        {0.123456f, 0.123456f},
    };
    std::vector<float> in;
    for (const auto& c : cases) in.push_back(c.in);
    const AudioClip clip("values", 1, kRate, in);
    const std::vector<float> back = clip.samples();
    ASSERT_EQ(back.size(), in.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "sample " << cases[i].in);
        EXPECT_NEAR(back[i], cases[i].out, 0.5 / 32767.0 + 1e-7);
    }
}

TEST(AudioClipPcm, ASixteenBitWavComesBackExactlyAndOnlyLongClipsStream) {
    const fs::path dir = fs::temp_directory_path() / ("inward-pcm-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::vector<float> sweep = Sweep(0.7f, 2);
    const AudioClip made("sweep", 2, kRate, sweep);
    ASSERT_TRUE(made.Save(dir / "sweep.wav"));
    auto loaded = AudioClip::Load(dir / "sweep.wav", "sweep");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->pcm(), made.pcm());
    // Held until the device has it; afterwards only the file's bytes stay, and decode the same again.
    EXPECT_TRUE(loaded->decoded());
    loaded->ReleaseDecoded();
    EXPECT_FALSE(loaded->decoded());
    EXPECT_EQ(loaded->pcm(), made.pcm());
    EXPECT_FALSE(loaded->streamed());

    // One just under the limit is held, one just over it streams.
    const std::size_t limitFrames = AudioClip::kStreamBytes / (2 * sizeof(std::int16_t));
    EXPECT_FALSE(AudioClip("short", 2, kRate, std::vector<std::int16_t>(limitFrames * 2)).streamed());
    EXPECT_TRUE(AudioClip("long", 2, kRate, std::vector<std::int16_t>((limitFrames + 1) * 2)).streamed());
    fs::remove_all(dir);
}

// A clip streamed and the same clip held whole: the same samples out, from either start, looping or
// not; the stream ends when its clip does and its clock follows the loop.
TEST_F(AudioStreaming, StreamedClipsSoundExactlyAsHeldOnesThroughTheirEndAndLoopSeam) {
    const struct Case {
        const char* name;
        int channels;
        float seconds;  // the clip; several pieces long, and not a whole number of them
        bool loop;
        float from;
        float listen;
    } cases[] = {
        {"mono to its end", 1, 1.3f, false, 0.0f, 1.6f},
        {"stereo to its end", 2, 1.3f, false, 0.0f, 1.6f},
        {"stereo looping", 2, 1.3f, true, 0.0f, 3.4f},
        {"mono looping from mid-way", 1, 1.3f, true, 0.8f, 2.2f},
        {"shorter than a piece, looping", 1, 0.05f, true, 0.0f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> samples = Sweep(c.seconds, c.channels);
        auto held = std::make_shared<AudioClip>("held", c.channels, kRate, samples);
        auto streamed = std::make_shared<AudioClip>("streamed", c.channels, kRate, samples);
        held->setStreamed(false);
        streamed->setStreamed(true);

        const Take a = Play(held, c.loop, c.listen, c.from);
        const Take b = Play(streamed, c.loop, c.listen, c.from);
        EXPECT_GT(audiotest::Rms(b.heard, 0), 0.05);
        if (c.from == 0.0f) EXPECT_LT(MaxDifference(a.heard, b.heard), 1e-5);
        else EXPECT_LT(MaxDifference(a.heard, b.heard, 2048), 1e-3);
        EXPECT_EQ(b.playingAfter, c.loop);
        if (c.loop) {
            EXPECT_NEAR(b.timeAfter, std::fmod(c.from + c.listen, held->length()), 0.01f);
            EXPECT_NEAR(b.timeAfter, a.timeAfter, 0.01f);
        } else {
            // The tail after the end is silence, and the stream gave back its buffers.
            const std::size_t end = std::size_t((c.seconds + 0.01f) * kRate);
            EXPECT_LT(audiotest::Rms(b.heard, 0, end), 1e-6);
        }
        EXPECT_EQ(audio.streamsPlaying(), 0u);
    }
}

TEST_F(AudioStreaming, APausedStreamHoldsItsPlaceAndASeekGoesOnFromThere) {
    const std::vector<float> samples = Sweep(2.0f, 2);
    auto held = std::make_shared<AudioClip>("held", 2, kRate, samples);
    auto streamed = std::make_shared<AudioClip>("streamed", 2, kRate, samples);
    held->setStreamed(false);
    streamed->setStreamed(true);
    auto& source = Source();
    source.setClip(streamed);
    source.setLoop(true);
    source.Play();
    audio.Render(int(0.5f * kRate));
    EXPECT_NEAR(source.time(), 0.5f, 0.01f);
    audio.SetPaused(true);
    const auto paused = audio.Render(int(0.5f * kRate));
    EXPECT_LT(audiotest::Rms(paused, 0, 2048), 1e-6);
    EXPECT_NEAR(source.time(), 0.5f, 0.01f);
    audio.SetPaused(false);
    audio.Render(int(0.25f * kRate));
    EXPECT_NEAR(source.time(), 0.75f, 0.01f);
    EXPECT_TRUE(source.isPlaying());

    // Seeking a playing stream: from there on the same samples as a held clip started there.
    source.setTime(1.2f);
    EXPECT_NEAR(source.time(), 1.2f, 0.01f);
    const auto afterSeek = audio.Render(int(1.0f * kRate));
    source.Stop();
    const Take reference = Play(held, true, 1.0f, 1.2f);
    // The stopped buffer's fade-out overlaps the first frames of the seek: compared past it.
    EXPECT_LT(MaxDifference(afterSeek, reference.heard, 2048), 1e-3);
}

// A voice comes back to the pool stopped; a stream started on it, or sought, while the game is
// paused queues its buffers before it plays: none of them may count as played.
TEST_F(AudioStreaming, AStreamStartedOrSoughtWhilePausedSoundsFromItsFrameOnAVoiceUsedBefore) {
    const std::vector<float> samples = Sweep(2.0f, 2);
    auto held = std::make_shared<AudioClip>("held", 2, kRate, samples);
    auto streamed = std::make_shared<AudioClip>("streamed", 2, kRate, samples);
    held->setStreamed(false);
    streamed->setStreamed(true);
    const auto reference = [&](float from) { return Play(held, false, 1.0f, from).heard; };
    const std::vector<float> fromStart = reference(0.0f), fromSeek = reference(0.6f);

    enum class Before { Nothing, HeldToItsEnd, StreamStopped };
    const struct Case {
        const char* name;
        Before before;
        bool seek;  // played, then sought to 0.6 s while paused; otherwise played while paused
    } cases[] = {
        {"fresh voice, played while paused", Before::Nothing, false},
        {"after a held clip ended, played while paused", Before::HeldToItsEnd, false},
        {"after a stopped stream, played while paused", Before::StreamStopped, false},
        {"after a held clip ended, sought while paused", Before::HeldToItsEnd, true},
        {"after a stopped stream, sought while paused", Before::StreamStopped, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio.Render(int(0.05f * kRate));
        if (c.before == Before::HeldToItsEnd) {
            auto& earlier = Source();
            earlier.setClip(audiotest::Tone(440.0f, 0.1f));
            earlier.Play();
            audio.Render(int(0.2f * kRate));
            audio.Update(0.0f);
            ASSERT_FALSE(earlier.isPlaying());
        } else if (c.before == Before::StreamStopped) {
            Play(streamed, true, 0.3f);
        }
        const std::size_t voices = audio.voicesCreated();
        auto& source = Source();
        source.setClip(streamed);
        if (c.seek) {
            source.Play();
            audio.Render(int(0.2f * kRate));
            audio.SetPaused(true);
            source.setTime(0.6f);
        } else {
            audio.SetPaused(true);
            source.Play();
        }
        const float at = c.seek ? 0.6f : 0.0f;
        EXPECT_LT(audiotest::Rms(audio.Render(int(0.5f * kRate)), 0, 2048), 1e-6) << "paused";
        EXPECT_NEAR(source.time(), at, 0.01f);
        audio.SetPaused(false);
        const std::vector<float> heard = audio.Render(int(1.0f * kRate));
        EXPECT_NEAR(source.time(), at + 1.0f, 0.01f);
        source.Stop();
        if (c.before != Before::Nothing) {
            EXPECT_EQ(audio.voicesCreated(), voices) << "the same voice again";
        }
        // Unpaused at its frame: from the start sample for sample; from a seek past the held
        // reference's fade-in.
        if (c.seek) EXPECT_LT(MaxDifference(heard, fromSeek, 2048), 1e-3);
        else EXPECT_LT(MaxDifference(heard, fromStart), 1e-5);
    }
}

TEST_F(AudioStreaming, AStreamTurnedBackwardsPlaysTheHeldReverseAndForwardsStreamsAgain) {
    auto clip = audiotest::QuietThenTone(0.5f, 0.5f);
    clip->setStreamed(true);
    auto& source = Source();
    source.setClip(clip);
    source.setLoop(true);
    source.Play();
    audio.Render(int(0.3f * kRate));
    EXPECT_EQ(audio.streamsPlaying(), 1u);
    source.setPitch(-1.0f);
    audio.Update(0.0f);
    EXPECT_EQ(audio.streamsPlaying(), 0u);
    EXPECT_NEAR(source.time(), 0.3f, 0.02f);
    audio.Render(int(0.2f * kRate));
    EXPECT_NEAR(source.time(), 0.1f, 0.02f);
    source.setPitch(1.0f);
    audio.Update(0.0f);
    EXPECT_EQ(audio.streamsPlaying(), 1u);
    const auto forward = audio.Render(int(0.7f * kRate));
    EXPECT_NEAR(source.time(), 0.8f, 0.02f);
    // From 0.1 s: the quiet half until 0.5 s, then the tone.
    EXPECT_LT(audiotest::Rms(forward, 0, 4096, std::size_t(0.35f * kRate)), 1e-3);
    EXPECT_GT(audiotest::Rms(forward, 0, std::size_t(0.45f * kRate), std::size_t(0.65f * kRate)), 0.1);
}

TEST_F(AudioStreaming, DamagedLongFilesPlayWhatTheyHoldWithOneLogLineAndJunkIsRefused) {
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
    auto previous = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink));
    const fs::path dir = fs::temp_directory_path() / ("inward-stream-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ASSERT_TRUE(AudioClip("long", 2, kRate, Sweep(16.0f, 2)).Save(dir / "long.ogg"));
    std::vector<char> bytes(fs::file_size(dir / "long.ogg"));
    std::ifstream(dir / "long.ogg", std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
    // Garbage over a stretch a third of the way in: the header still counts every frame.
    std::vector<char> holed = bytes;
    for (std::size_t i = holed.size() / 3; i < holed.size() / 3 + 4000; ++i) holed[i] = char(holed[i] * 7 + 13);
    std::ofstream(dir / "holed.ogg", std::ios::binary).write(holed.data(), std::streamsize(holed.size()));
    // Cut off half-way.
    std::ofstream(dir / "cut.ogg", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size() / 2));
    std::ofstream(dir / "junk.ogg") << "OggS but not really";

    EXPECT_EQ(AudioClip::Load(dir / "junk.ogg", "junk"), nullptr);
    const struct {
        const char* file;
        float minLength, maxLength;
    } cases[] = {{"holed.ogg", 15.9f, 16.1f}, {"cut.ogg", 5.0f, 9.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto clip = AudioClip::Load(dir / c.file, c.file);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->streamed());
        EXPECT_GE(clip->length(), c.minLength);
        EXPECT_LE(clip->length(), c.maxLength);
        auto& source = Source();
        source.setClip(clip);
        source.Play();
        const auto heard = audio.Render(int((clip->length() + 0.5f) * kRate));
        audio.Update(0.0f);
        EXPECT_GT(audiotest::Rms(heard, 0, std::size_t(0.5f * kRate), std::size_t(2.0f * kRate)), 0.05);
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(audio.streamsPlaying(), 0u);
    }

    std::size_t holedLines = 0, cutLines = 0, junkLines = 0;
    for (const std::string& line : sink->last_formatted()) {
        if (line.find("holed.ogg ends after") != std::string::npos) ++holedLines;
        if (line.find("cut.ogg does not say how long") != std::string::npos) ++cutLines;
        if (line.find("junk.ogg") != std::string::npos) ++junkLines;
    }
    EXPECT_EQ(holedLines, 1u);
    EXPECT_EQ(cutLines, 1u);
    EXPECT_EQ(junkLines, 1u);
    spdlog::set_default_logger(previous);
    fs::remove_all(dir);
}
