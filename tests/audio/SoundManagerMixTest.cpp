// What the manager's choices sound like, rendered on the loopback device.
#include "audio/SoundManagerFixture.h"

using namespace soundtest;
using audiotest::kRate;
using audiotest::Rms;

namespace {
class SoundManagerMix : public SoundManagerTest {
protected:
    SoundManagerMix() : SoundManagerTest(engine::AudioSystem::Output::Loopback) {}
    engine::AudioSystem& audio() { return engine.Use<engine::AudioSystem>(); }
    std::vector<float> Listen(float seconds) {
        auto out = audio().Render(int(seconds * kRate));
        out.erase(out.begin(), out.begin() + std::min<std::ptrdiff_t>(4096, std::ptrdiff_t(out.size())));
        return out;
    }
    static double Level(const std::vector<float>& s) { return std::hypot(Rms(s, 0), Rms(s, 1)); }
    // Level of the 8 kHz test tone alone (the narrator's own sound is elsewhere in the spectrum).
    static double High(const std::vector<float>& s) { return audiotest::ToneLevel(s, 8000.0f); }
    // The settings screen's volume (0-100) in decibels, as the application sets "MasterVolume".
    static float MasterDb(int volume) { return volume < 10 ? -80.0f : (1.0f - float(volume) / 100.0f) * -40.0f; }
};
}  // namespace

TEST_F(SoundManagerMix, MasterVolumeOfTheSettingsMapsToTheHeardLevel) {
    manager->sourceEfectos->setClip(audiotest::Tone(440.0f, 2.0f));
    manager->sourceEfectos->setLoop(true);
    manager->sourceEfectos->Play();
    manager->masterMixer->SetFloat("MasterVolume", MasterDb(100));
    const double full = Level(Listen(0.2f));
    ASSERT_GT(full, 0.1);
    struct Case {
        int volume;
        double ratio;
    } cases[] = {{9, 0.0}, {10, 0.015849}, {55, 0.125893}, {100, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        manager->masterMixer->SetFloat("MasterVolume", MasterDb(c.volume));
        const auto heard = Listen(0.2f);
        if (c.ratio == 0.0) {
            EXPECT_EQ(*std::max_element(heard.begin(), heard.end()), 0.0f);
            EXPECT_EQ(*std::min_element(heard.begin(), heard.end()), 0.0f);
        } else {
            EXPECT_NEAR(Level(heard) / full, c.ratio, c.ratio * 0.03);
        }
    }
}

TEST_F(SoundManagerMix, AnObjectLeftOfTheCharacterIsHeardInTheLeftChannel) {
    engine::AudioSource* s = &Must(manager->getAudioSource3D());
    s->setClip(audiotest::Tone(500.0f, 2.0f));
    s->Play();
    personaja.x = 0.0f;
    personaja.z = 3.0f;
    manager->Update3DSound(s, -1.0f, 3.2f);
    auto left = Listen(0.2f);
    EXPECT_GT(Rms(left, 0), 1.5 * Rms(left, 1));
    manager->Update3DSound(s, 1.0f, 3.2f);
    auto right = Listen(0.2f);
    EXPECT_GT(Rms(right, 1), 1.5 * Rms(right, 0));
    // Farther in depth is quieter.
    manager->Update3DSound(s, 0.0f, 3.0f);
    const double near = Level(Listen(0.2f));
    manager->Update3DSound(s, 0.0f, 5.0f);
    EXPECT_LT(Level(Listen(0.2f)), 0.5 * near);
}

TEST_F(SoundManagerMix, NarratorLinesOfTheListCutTheHighsOfEffectsWhileTheyPlay) {
    Voice(28, 1, 0.5f);  // of the list, and followed by nothing
    Voice(1, 1, 0.5f);
    manager->sourceEfectos->setClip(audiotest::Tone(8000.0f, 2.0f));
    manager->sourceEfectos->setLoop(true);
    manager->sourceEfectos->Play();
    const double open = High(Listen(0.2f));
    manager->PlayVoiceOff(28);
    EXPECT_LT(High(Listen(0.2f)) / open, 0.2);
    manager->PlayVoiceOff(1);
    EXPECT_NEAR(High(Listen(0.2f)) / open, 1.0, 0.05);
    // The filter lasts as long as the line, then the highs come back.
    manager->PlayVoiceOff(28);
    EXPECT_LT(High(Listen(0.2f)) / open, 0.2);
    Seconds(1.0);  // 0.2 s in, 0.5 s of voice, 0.2 s out
    EXPECT_NEAR(High(Listen(0.2f)) / open, 1.0, 0.05);
}
