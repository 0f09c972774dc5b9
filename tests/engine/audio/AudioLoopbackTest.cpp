// The mix as OpenAL renders it, measured on the loopback device.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestSignals.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;
using audiotest::kRate;
using audiotest::Rms;
using audiotest::Tone;
using audiotest::ToneLevel;

namespace {
// Counted in frames, so Listen doubles it to get interleaved stereo samples.
constexpr int kSettle = 2048;  // frames OpenAL takes to ramp a gain change

// Each test gets its own engine and an audio system that renders only when asked. Sound time
// therefore advances by exactly the seconds rendered, and results don't depend on the speed of the
// machine.
class AudioLoopback : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test renders without an
    // open device.
    void SetUp() override { ASSERT_TRUE(audio.Open(AudioSystem::Output::Loopback, kRate)) << "no loopback device"; }
    AudioSource& Source(const std::string& name = "source") {
        return engine.scene().CreateGameObject(name).AddComponent<AudioSource>();
    }
    // Renders `seconds` and drops the first frames, where gains still ramp.
    std::vector<float> Listen(float seconds, bool settle = true) {
        auto out = audio.Render(int(seconds * kRate));
        // The min keeps the erase inside the buffer when a render is shorter than the settling
        // time; the result is then empty.
        if (settle) out.erase(out.begin(), out.begin() + std::min<std::ptrdiff_t>(kSettle * 2, std::ptrdiff_t(out.size())));
        return out;
    }
    // Joins both channels by power, so 0.3 left and 0.4 right give 0.5.
    static double Level(const std::vector<float>& s) { return std::hypot(Rms(s, 0), Rms(s, 1)); }

    Engine engine;
    // Bound from engine, so it must stay declared after it.
    AudioSystem& audio = engine.Use<AudioSystem>();
};
}  // namespace

TEST_F(AudioLoopback, MinusEightyDecibelsIsSilenceInEveryGroupAndOtherLevelsScaleTheGain) {
    auto& source = Source();
    source.setClip(Tone(440.0f, 1.0f));
    source.setLoop(true);
    source.Play();
    // Reference level with the mixer untouched; the later checks are ratios to it.
    const double full = Level(Listen(0.2f));
    ASSERT_GT(full, 0.1);

    for (const char* parameter : {"MasterVolume", "effectsVolume"}) {
        SCOPED_TRACE(parameter);
        audio.mixer().SetFloat(parameter, -80.0f);
        const auto quiet = Listen(0.2f);
        // Largest and smallest sample both exactly 0 means the whole buffer is 0. Plain decibel
        // conversion would leave a gain of 0.0001 at -80, so the bottom of the range has to be
        // treated as off.
        EXPECT_EQ(*std::max_element(quiet.begin(), quiet.end()), 0.0f);
        EXPECT_EQ(*std::min_element(quiet.begin(), quiet.end()), 0.0f);
        audio.mixer().SetFloat(parameter, -18.0f);
        // 10^(-18/20) = 0.1259.
        EXPECT_NEAR(Level(Listen(0.2f)) / full, 0.1259, 0.004);
        // Back to full gain, so the next parameter is measured alone.
        audio.mixer().SetFloat(parameter, 0.0f);
    }
    // The voices group is apart from effects.
    audio.mixer().SetFloat("vocesVolume", -80.0f);
    EXPECT_NEAR(Level(Listen(0.2f)) / full, 1.0, 0.01);
}

TEST_F(AudioLoopback, PlacedSourcesPanTowardsTheirSideAndFadeWithDistance) {
    auto& source = Source();
    source.setClip(Tone(440.0f, 1.0f));
    source.setLoop(true);
    source.setSpatialBlend(1.0f);
    source.setMinDistance(1.0f);
    source.setMaxDistance(50.0f);
    source.Play();

    source.transform().setPosition({-5.0f, -2.5f, 5.0f});
    auto left = Listen(0.2f);
    // Channel 0 is left and channel 1 is right; the near side must be more than twice as strong.
    EXPECT_GT(Rms(left, 0), 2.0 * Rms(left, 1));
    source.transform().setPosition({5.0f, -2.5f, 5.0f});
    auto right = Listen(0.2f);
    EXPECT_GT(Rms(right, 1), 2.0 * Rms(right, 0));
    source.transform().setPosition({0.0f, -2.5f, 5.0f});
    auto centre = Listen(0.2f);
    EXPECT_NEAR(Rms(centre, 0) / Rms(centre, 1), 1.0, 0.05);

    // Logarithmic roll-off: gain = min distance / distance. Linear: falls to 0 at the maximum.
    struct Case {
        AudioRolloff rolloff;
        float min, max, near, far;
        // Expected far level divided by near level.
        double ratio;
    } cases[] = {{AudioRolloff::Logarithmic, 1.0f, 50.0f, 1.0f, 4.0f, 0.25},
                 {AudioRolloff::Linear, 1.0f, 11.0f, 1.0f, 6.0f, 0.5},
                 {AudioRolloff::Linear, 1.0f, 11.0f, 1.0f, 20.0f, 0.0}};
    // The near point sits at the minimum distance, where the gain is 1, so the ratio is the far
    // gain itself. Logarithmic at 4: 1 / 4 = 0.25. Linear at 6: (11 - 6) / (11 - 1) = 0.5. Linear
    // at 20 lies beyond the maximum and must stay at 0, not go negative.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.far);
        source.setRolloffMode(c.rolloff);
        source.setMinDistance(c.min);
        source.setMaxDistance(c.max);
        source.transform().setPosition({0.0f, 0.0f, c.near});
        const double nearLevel = Level(Listen(0.15f));
        // Only the distance changes, not the direction, so panning cancels out of the ratio.
        source.transform().setPosition({0.0f, 0.0f, c.far});
        EXPECT_NEAR(Level(Listen(0.15f)) / nearLevel, c.ratio, 0.02);
    }
}

TEST_F(AudioLoopback, ListenerTurnsAndMovesWithItsPose) {
    auto& source = Source();
    source.setClip(Tone(440.0f, 1.0f));
    source.setLoop(true);
    source.setSpatialBlend(1.0f);
    source.transform().setPosition({-5.0f, 0.0f, 5.0f});
    source.Play();
    // Stepping past the source to its left puts it on the right.
    audio.setListenerPose({-10.0f, 0.0f, 5.0f}, glm::quat(1, 0, 0, 0));
    auto heard = Listen(0.2f);
    // Relative to the listener the source is at x = -5 - (-10) = 5, so the right channel leads. If
    // the pose were ignored, x = -5 would make the left one lead.
    EXPECT_GT(Rms(heard, 1), 2.0 * Rms(heard, 0));
}

TEST_F(AudioLoopback, LowPassCutsHighTonesOfMusicAndEffectsButNotVoices) {
    struct Case {
        float hz;
        AudioGroup group;
        // Bounds for the filtered level divided by the open level: 8000 Hz must fall to a fifth or
        // less, 150 Hz may lose up to 20 percent, and voices must stay within 3 percent.
        double lowest, highest;
    } cases[] = {{8000.0f, AudioGroup::Effects, 0.0, 0.2},
                 {8000.0f, AudioGroup::Music, 0.0, 0.2},
                 {150.0f, AudioGroup::Effects, 0.8, 1.05},
                 {8000.0f, AudioGroup::Voices, 0.97, 1.03}};
    auto& source = Source();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hz);
        source.Stop();
        source.setOutputGroup(c.group);
        source.setClip(Tone(c.hz, 1.0f));
        source.setLoop(true);
        source.Play();
        // Undoes the filter setting left by the previous case and gives this tone its own
        // reference level.
        audio.mixer().SetFloat("LOWPASS", -80.0f);
        const double open = Level(Listen(0.2f));
        audio.mixer().SetFloat("LOWPASS", 1.0f);
        const double filtered = Level(Listen(0.2f));
        EXPECT_GE(filtered / open, c.lowest);
        EXPECT_LE(filtered / open, c.highest);
    }
}

TEST_F(AudioLoopback, VoiceEffectAddsATailAfterAVoiceEnds) {
    auto& voice = Source();
    voice.setOutputGroup(AudioGroup::Voices);
    auto tail = [&](float sfx1) {
        audio.mixer().SetFloat("SFX1", sfx1);
        voice.PlayOneShot(Tone(600.0f, 0.1f));
        // Nothing is dropped for settling, so the 0.2 s offset below counts from the start of the
        // sound. The tone lasts 0.1 s, and whatever is heard after 0.2 s can only be the effect.
        auto out = Listen(0.5f, false);
        return Rms(out, 0, std::size_t(0.2f * kRate));
    };
    // The dry run goes first, so no tail from the wet run can leak into its measurement.
    EXPECT_LT(tail(-80.0f), 1e-4);
    EXPECT_GT(tail(1.0f), 1e-3);
}

TEST_F(AudioLoopback, OneShotOverlapsTheLoopingClipWithoutReplacingIt) {
    auto& source = Source();
    auto loop = Tone(300.0f, 0.5f);
    source.setClip(loop);
    source.setLoop(true);
    source.Play();
    source.PlayOneShot(Tone(1200.0f, 0.2f), 1.0f);
    // Ends at 0.15 s, while the 0.2 s one-shot is still sounding.
    auto both = Listen(0.15f);
    EXPECT_GT(ToneLevel(both, 300.0f), 0.1);
    EXPECT_GT(ToneLevel(both, 1200.0f), 0.1);
    EXPECT_EQ(source.clip(), loop);
    EXPECT_EQ(source.oneShotsPlaying(), 1u);

    Listen(0.2f);
    // Rendering has reached 0.35 s, past the end of the one-shot; the update passes zero time and
    // lets the source drop what has finished.
    audio.Update(0.0f);
    EXPECT_EQ(source.oneShotsPlaying(), 0u);  // ended and gave its voice back
    EXPECT_TRUE(source.isPlaying());
    auto after = Listen(0.6f);  // past the loop's end: it wraps
    EXPECT_GT(ToneLevel(after, 300.0f), 0.1);
    EXPECT_LT(ToneLevel(after, 1200.0f), 0.01);

    // Stop ends the clip and every one-shot.
    source.PlayOneShot(Tone(1200.0f, 0.2f));
    source.Stop();
    // The one-shot would last 0.2 s, so silence within 0.1 s comes from Stop and not from the clip
    // running out.
    EXPECT_LT(Level(Listen(0.1f)), 1e-4);
    EXPECT_EQ(source.oneShotsPlaying(), 0u);
}

TEST_F(AudioLoopback, NegativePitchPlaysTheClipBackwardsAndFlippingKeepsThePlace) {
    auto& source = Source();
    // Silence for 0.25 s, then a tone for 0.25 s, so the order of the halves reveals the direction
    // of play.
    source.setClip(audiotest::QuietThenTone(0.25f, 0.25f));
    source.Play();
    // Rendered directly because Listen would cut the start and shift the time windows. The windows
    // keep clear of the change at 0.25 s.
    auto forward = audio.Render(int(0.5f * kRate));
    EXPECT_LT(Rms(forward, 0, 0, std::size_t(0.2f * kRate)), 1e-3);
    EXPECT_GT(Rms(forward, 0, std::size_t(0.3f * kRate), std::size_t(0.45f * kRate)), 0.1);

    source.Stop();
    source.setPitch(-1.0f);
    source.Play();
    EXPECT_NEAR(source.time(), 0.5f, 0.01f);  // backwards starts at the end
    auto backward = audio.Render(int(0.5f * kRate));
    // Reversed, the tone comes first and the silence second.
    EXPECT_GT(Rms(backward, 0, std::size_t(0.02f * kRate), std::size_t(0.2f * kRate)), 0.1);
    EXPECT_LT(Rms(backward, 0, std::size_t(0.3f * kRate), std::size_t(0.45f * kRate)), 1e-3);

    // A looping clip that turns round mid-way carries on from where it was, the other way.
    source.Stop();
    source.setPitch(1.0f);
    source.setLoop(true);
    source.Play();
    audio.Render(int(0.1f * kRate));
    const float before = source.time();
    EXPECT_NEAR(before, 0.1f, 0.02f);
    source.setPitch(-1.0f);
    // A zero step, so the turn is handled without moving the clip's position.
    audio.Update(0.0f);
    EXPECT_NEAR(source.time(), before, 0.02f);
    audio.Render(int(0.05f * kRate));
    // 0.1 - 0.05 = 0.05 s, still above 0, so the loop doesn't wrap and blur the check.
    EXPECT_NEAR(source.time(), before - 0.05f, 0.02f);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioLoopback, PauseAllHoldsEverySourceButThoseThatIgnoreIt) {
    auto& music = Source("music");
    // Both clips last 2 s, longer than all the rendering in this test, so neither ends by itself.
    // Their different pitches let ToneLevel tell them apart in the mix.
    music.setClip(Tone(300.0f, 2.0f));
    music.Play();
    auto& menu = Source("menu");
    menu.setClip(Tone(1200.0f, 2.0f));
    menu.setIgnoreListenerPause(true);
    menu.Play();
    Listen(0.1f);
    const float t = music.time();

    audio.SetPaused(true);
    auto paused = Listen(0.2f);
    EXPECT_LT(ToneLevel(paused, 300.0f), 0.005);
    EXPECT_GT(ToneLevel(paused, 1200.0f), 0.1);
    // The position is held too: 0.2 s were rendered, yet the clip hasn't advanced.
    EXPECT_NEAR(music.time(), t, 0.01f);
    // A sound started during the pause waits for its end.
    music.PlayOneShot(Tone(500.0f, 0.5f));
    EXPECT_LT(ToneLevel(Listen(0.1f), 500.0f), 0.005);

    audio.SetPaused(false);
    auto resumed = Listen(0.2f);
    EXPECT_GT(ToneLevel(resumed, 300.0f), 0.1);
    // The one-shot requested during the pause was kept, not dropped, and is heard now.
    EXPECT_GT(ToneLevel(resumed, 500.0f), 0.1);
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(AudioLoopback, DeactivatingTheObjectStopsItsSoundAndVoicesAreReused) {
    auto& source = Source();
    source.setClip(Tone(440.0f, 0.05f));
    for (int i = 0; i < 20; ++i) {
        source.PlayOneShot(source.clip());
        // 0.06 s outlasts the 0.05 s clip, so each one-shot has ended before the next starts.
        audio.Render(int(0.06f * kRate));
    }
    // A new voice for each shot would make 20.
    EXPECT_LE(audio.voicesCreated(), 2u);
    // A looping clip never ends by itself, so the stop seen below must come from deactivating the
    // object.
    source.setLoop(true);
    source.Play();
    source.gameObject().SetActive(false);
    audio.Update(0.0f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(audio.voicesInUse(), 0u);
    source.Play();  // an inactive source stays silent
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioLoopback, StereoClipsArePlacedWhenPositionalAndPlayAsTheyAreWhenPlain) {
    // Left channel loud, right quiet: a plain source keeps that, a placed one follows its place.
    auto tone = Tone(440.0f, 1.0f, 0.5f, 2);
    std::vector<float> lopsided = tone->samples();
    // Samples are interleaved, so the odd indices are the right channel. It ends up at a tenth of
    // the left, well past the factor of 5 checked below.
    for (std::size_t i = 1; i < lopsided.size(); i += 2) lopsided[i] *= 0.1f;
    auto clip = std::make_shared<AudioClip>("lopsided", 2, kRate, lopsided);
    auto& source = Source();
    source.setClip(clip);
    source.setLoop(true);
    source.Play();
    auto plain = Listen(0.2f);
    EXPECT_GT(Rms(plain, 0), 5.0 * Rms(plain, 1));
    source.setSpatialBlend(1.0f);
    source.transform().setPosition({5.0f, 0.0f, 5.0f});
    auto placed = Listen(0.2f);
    // The clip itself leans 10 to 1 to the left, so a louder right channel shows that position
    // decides the balance, not the clip's own channels.
    EXPECT_GT(Rms(placed, 1), 1.5 * Rms(placed, 0));
}
