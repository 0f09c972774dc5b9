/*
 * Checks how mixer parameters, set by name in decibels, turn into group gains and effect amounts.
 * Values go in through SetFloat at once or through TweenFloat over time, and are read back by
 * GetFloat, GroupGain and the two amount getters. The tween case also needs an Engine and a
 * FrameLoop, because the loop's ticks are what move the Tweener on.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"

using namespace engine;

TEST(AudioMixer, DecibelsMapToGainsAndMinus80IsSilence) {
    struct Case {
        float db, gain;
    } cases[] = {{0.0f, 1.0f}, {-6.0206f, 0.5f}, {-18.0f, 0.125893f}, {-36.0f, 0.0158489f}, {3.0f, 1.41254f},
                 {-79.9f, 1.0116e-4f}, {-80.0f, 0.0f}, {-120.0f, 0.0f}};
    // The gain is 10^(dB/20), which at -80 dB would still be 1e-4, ten times the tolerance, so the
    // -80 case holds only with a hard cut to zero.
    for (const auto& c : cases) EXPECT_NEAR(AudioMixer::DecibelsToLinear(c.db), c.gain, 1e-5f) << c.db;
}

TEST(AudioMixer, GroupsMultiplyWithTheMasterAndSendsBlendFromMinus80ToOne) {
    AudioMixer mixer;
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -6.0206f));
    EXPECT_TRUE(mixer.SetFloat("effectsVolume", -6.0206f));
    EXPECT_TRUE(mixer.SetFloat("vocesVolume", 3.0f));
    EXPECT_NEAR(mixer.GroupGain(AudioGroup::Effects), 0.25f, 1e-5f);
    EXPECT_NEAR(mixer.GroupGain(AudioGroup::Voices), 0.5f * 1.41254f, 1e-4f);
    EXPECT_NEAR(mixer.GroupGain(AudioGroup::Music), 0.5f, 1e-5f);

    EXPECT_FLOAT_EQ(mixer.lowPassAmount(), 0.0f);
    EXPECT_TRUE(mixer.SetFloat("LOWPASS", 1.0f));
    EXPECT_FLOAT_EQ(mixer.lowPassAmount(), 1.0f);
    // The blend spans 81 dB, from -80 to 1: (-39.5 + 80) / 81 = 0.5.
    EXPECT_TRUE(mixer.SetFloat("SFX1", -39.5f));
    EXPECT_NEAR(mixer.voiceEffectAmount(), 0.5f, 1e-5f);

    const unsigned before = mixer.revision();
    float value = 0.0f;
    EXPECT_FALSE(mixer.SetFloat("NoSuchParameter", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("NoSuchParameter", value));
    EXPECT_TRUE(mixer.GetFloat("vocesVolume", value));
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(mixer.revision(), before);
}

TEST(AudioMixer, ParametersTweenOverTimeAndCanBeKilledByKey) {
    Engine engine;
    FrameLoop loop(engine);
    auto& tweener = engine.Use<Tweener>();
    AudioMixer mixer;
    mixer.SetFloat("effectsVolume", -80.0f);
    mixer.TweenFloat(tweener, "effectsVolume", 0.0f, 2.0f).SetEase(Ease::Linear);
    for (int i = 0; i < 60; ++i) loop.Tick(1 / 60.f);
    float v = 0.0f;
    mixer.GetFloat("effectsVolume", v);
    // 60 ticks are 1 s of the 2 s tween, half-way from -80 to 0. One tick moves 0.67 dB, so the
    // tolerance allows about two ticks.
    EXPECT_NEAR(v, -40.0f, 1.5f);
    EXPECT_EQ(tweener.Kill(mixer.ParameterKey("effectsVolume")), 1);
    // 1.5 s more would carry a surviving tween to its end at 0 dB.
    for (int i = 0; i < 90; ++i) loop.Tick(1 / 60.f);
    float after = 0.0f;
    mixer.GetFloat("effectsVolume", after);
    EXPECT_FLOAT_EQ(after, v);
    EXPECT_FALSE(mixer.TweenFloat(tweener, "NoSuchParameter", 1.0f, 1.0f).IsActive());
}
