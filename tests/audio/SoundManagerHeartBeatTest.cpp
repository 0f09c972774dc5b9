// Heartbeats that open the game and follow flashbacks, and the flashback ambience.
#include "audio/SoundManagerFixture.h"

using namespace soundtest;
using engine::AudioSource;
using Clip = SoundManager::Clip;

namespace {
// Steps the scene one frame at a time and turns the one-shots started on sourceLatidos into a list
// of tempo names, so tests can compare which beats came and in what order. Run calls Collect after
// each frame, and Collect appends what began since its last call. Tests also call Collect straight
// after a manager call, before time moves on. Clearing beats leaves started as it is, so beats
// already read are not read again.
class HeartBeat : public SoundManagerTest {
protected:
    // Runs frames and records each beat started on the heartbeat source.
    void Run(double seconds, const std::function<void()>& eachFrame = {}) {
        // Rounded, not truncated, so a product that lands just under a whole number does not lose
        // a frame: 1.1 s gives 66.
        const int frames = int(std::lround(seconds * 60.0));
        for (int i = 0; i < frames; ++i) {
            if (eachFrame) eachFrame();
            Frames(1);
            Collect();
        }
    }
    void Collect() {
        const AudioSource* s = manager->sourceLatidos;
        const std::size_t fresh = s->oneShotsStarted() - started;
        started = s->oneShotsStarted();
        // The start count is a running total, while this list may hold fewer clips. With 3 fresh
        // and 2 listed, min gives 2 and the loop begins at 0; a bare 2 - 3 would wrap around.
        auto clips = s->oneShotClips();
        // The newest one-shots are at the end.
        for (std::size_t i = clips.size() - std::min(fresh, clips.size()); i < clips.size(); ++i)
            beats.push_back(Name(clips[i]));
    }
    std::string Name(const Clip& c) const {
        if (c == manager->sonidoLatido160) return "160";
        if (c == manager->sonidoLatido120) return "120";
        if (c == manager->sonidoLatido90) return "90";
        if (c == manager->sonidoLatido60) return "60";
        return "?";
    }
    std::vector<std::string> beats;
    std::size_t started = 0;
};
}  // namespace

TEST_F(HeartBeat, OpeningBeatsSlowWithTheHighestPanelSeenAndDieAwayAfterPanelFive) {
    SoundManager::idEscenario = 1;
    manager->PlayHeartBeat();
    Collect();
    Run(1.0);  // 160 lasts 0.375 s
    EXPECT_GE(beats.size(), 2u);
    for (const auto& b : beats) EXPECT_EQ(b, "160");
    beats.clear();
    SoundManager::idEscenario = 3;
    Run(1.2);
    EXPECT_FALSE(beats.empty());
    // Only the last beat is compared, because the first one after a panel change may still have
    // the old tempo.
    EXPECT_EQ(beats.back(), "120");
    SoundManager::idEscenario = 2;  // walking back does not speed it up again
    Run(1.2);
    EXPECT_EQ(beats.back(), "120");
    SoundManager::idEscenario = 4;
    Run(1.5);
    EXPECT_EQ(beats.back(), "90");
    SoundManager::idEscenario = 5;
    SoundManager::personajeZ = 0.2f;
    Run(2.2);
    EXPECT_EQ(beats.back(), "60");
    SoundManager::personajeZ = 0.6f;
    Run(1.1);
    AudioSource* s = manager->sourceLatidos;
    // Being the clip and not a one-shot, this beat is invisible to Collect and never appears in
    // beats.
    EXPECT_EQ(s->clip(), manager->sonidoLatido60);  // the last beat plays as the clip, fading
    EXPECT_TRUE(s->ignoreListenerVolume());
    Run(2.1);
    EXPECT_EQ(s->clip(), nullptr);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(engine.scene().routines().count(), 0u);
}

TEST_F(HeartBeat, AfterAFlashbackTheSequenceIs160_160_120_90ThenAFading60) {
    manager->ShowFlashBack(1);
    // The raw pointer is kept because asFlashBack is emptied later, while the source itself
    // survives in the pool.
    AudioSource* ambience = &Must(SoundManager::asFlashBack.get());
    EXPECT_EQ(ambience->clip(), manager->sonidoFlashBack[0]);
    EXPECT_TRUE(ambience->loop());
    EXPECT_TRUE(ambience->isPlaying());
    EXPECT_FLOAT_EQ(ambience->spatialBlend(), 0.0f);
    manager->StopFlashBack(1);
    Collect();
    Run(1.1);
    EXPECT_EQ(SoundManager::asFlashBack.get(), nullptr);
    EXPECT_FALSE(ambience->gameObject().activeSelf());  // back in the pool
    Run(4.0);
    EXPECT_EQ(beats, (std::vector<std::string>{"160", "160", "120", "90"}));
    EXPECT_EQ(manager->sourceLatidos->clip(), nullptr);
    EXPECT_EQ(Logged("PlayHeartBeatPostFlashBack"), 1);
    // The trailing number is the step, counted from 0: 160 at 0 and 1, 120 at 2, 90 at 3, the
    // fading 60 at 4.
    EXPECT_EQ(Logged("sourceLatidos.PlayOneShot(sonidoLatido160, volume); 1"), 1);
    EXPECT_EQ(Logged("sourceLatidos.PlayOneShot(sonidoLatido90, volume); 3"), 1);
    EXPECT_EQ(Logged("FadeOut Latidos.... 4"), 1);
}

TEST_F(HeartBeat, FlashbackThreeHoldsThe160BeatUntilLineSeventeenEnds) {
    Voice(17, 1, 1.0f);
    manager->ShowFlashBack(3);
    manager->StopFlashBack(3);
    EXPECT_TRUE(manager->_keepLatidos);
    Collect();
    Run(5.0);
    // 5 s / 0.375 s is about 13 beats; 12 leaves room for frame latency.
    EXPECT_GE(beats.size(), 12u);
    for (const auto& b : beats) EXPECT_EQ(b, "160");
    beats.clear();
    manager->PlayVoiceOff(17);
    Run(0.9);
    EXPECT_TRUE(manager->_keepLatidos);
    Run(4.0);
    EXPECT_FALSE(manager->_keepLatidos);
    // From where it held: one more 160, then 120 and 90.
    ASSERT_GE(beats.size(), 3u);
    // Only the tail is compared, as the number of 160s depends on how long the hold lasted.
    EXPECT_EQ(std::vector<std::string>(beats.end() - 2, beats.end()), (std::vector<std::string>{"120", "90"}));

    // DisableKeep ends a hold the same way; a restart replaces the running sequence.
    beats.clear();
    manager->PlayHeartBeatPostFlashBack(true);
    manager->PlayHeartBeatPostFlashBack(true);
    Run(2.0);
    EXPECT_EQ(engine.scene().routines().count(), 1u);
    manager->DisableKeep();
    Run(5.0);
    EXPECT_EQ(beats.back(), "90");
    EXPECT_EQ(engine.scene().routines().count(), 0u);
}

TEST_F(HeartBeat, ResetAllStopsBothSequencesAndClearsTheHold) {
    SoundManager::idEscenario = 1;
    manager->PlayHeartBeat();
    manager->PlayHeartBeatPostFlashBack(true);
    // The two sequences are separate routines, so starting one does not stop the other.
    EXPECT_EQ(engine.scene().routines().count(), 2u);
    manager->ResetAll();
    EXPECT_EQ(engine.scene().routines().count(), 0u);
    EXPECT_FALSE(manager->_keepLatidos);
    beats.clear();
    Run(2.0);
    EXPECT_TRUE(beats.empty());
}
