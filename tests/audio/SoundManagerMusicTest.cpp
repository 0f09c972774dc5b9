// Music loops that follow the character's panel, and the light groups of loop 1.
#include "audio/SoundManagerFixture.h"

using namespace soundtest;
using engine::AudioSource;

namespace {
// Moves a fake character between panels and checks which music loop the manager starts, keeps or
// fades out. Walk sets the depth and reports the panel, and the manager decides within that call.
// The area loops and loop 1 share the static slot audioSourceLoop1, which Loop reads, while loop 1
// has a second layer in audioSourceLoop1b. A fading loop stays in the slot until its fade ends, so
// tests step 2.1 s before they expect it empty.
class SoundManagerMusic : public SoundManagerTest {
protected:
    // The depth must be set before the update, which reads it. Leaving it out puts the character
    // back at depth 0.
    void Walk(int panel, float zen = 0.0f) {
        personaja.zen = zen;
        manager->UpdatePersonEscenayPos(panel, &fondo);
    }
    AudioSource* Loop() const { return SoundManager::audioSourceLoop1.get(); }
    FakeFondo fondo{1};
};
}  // namespace

TEST_F(SoundManagerMusic, FacesLoopStartsInItsAreaKeepsOneBackAndFadesOutBeyond) {
    Walk(27);
    EXPECT_EQ(Loop(), nullptr);
    Walk(28);
    ASSERT_NE(Loop(), nullptr);
    AudioSource* caras = &Must(Loop());
    EXPECT_EQ(caras->gameObject().name(), "loopCaras");
    EXPECT_EQ(caras->clip(), manager->acLoopCaras);
    EXPECT_TRUE(caras->loop());
    EXPECT_TRUE(caras->isPlaying());
    EXPECT_FLOAT_EQ(caras->volume(), 0.0f);
    Seconds(2.1);
    EXPECT_FLOAT_EQ(caras->volume(), 1.0f);
    // Panel 27 is too early to start the loop but does not end one already playing, so stepping
    // back and forth over the border does not restart it. Panel 26 ends it.
    Walk(27);
    EXPECT_TRUE(SoundManager::loopCaras);
    EXPECT_EQ(Loop(), caras);
    Walk(26);
    EXPECT_FALSE(SoundManager::loopCaras);
    Seconds(1.0);
    // Halfway through the fade the exact volume is not fixed, only that it is neither finished nor
    // untouched.
    EXPECT_GT(caras->volume(), 0.1f);
    EXPECT_LT(caras->volume(), 0.9f);
    Seconds(1.1);
    EXPECT_FALSE(caras->isPlaying());
    EXPECT_EQ(Loop(), nullptr);
    EXPECT_EQ(SoundManager::poolAvailableAudioSources.size(), 1u);
    EXPECT_EQ(Logged("PlayLoop->[2]"), 1);
    EXPECT_EQ(Logged("StopLoop->[2]"), 1);
}

TEST_F(SoundManagerMusic, ANewLoopWhileTheOldFadesStopsTheOldAtOnce) {
    Walk(30);
    AudioSource* caras = &Must(Loop());
    Seconds(2.1);
    Walk(26);  // fading out
    Seconds(0.5);
    Walk(38);
    AudioSource* notas = &Must(Loop());
    EXPECT_EQ(notas->gameObject().name(), "loopNotas");
    EXPECT_EQ(notas->clip(), manager->acLoopNotasMusicales);
    // The old source went back at once and, first free, carries the new loop; its fade was killed,
    // so it does not give the source back again.
    EXPECT_EQ(notas, caras);
    EXPECT_FALSE(SoundManager::loopCaras);
    // The old fade was 0.5 s in and had at most 1.6 s left. Had it survived, it would have ended
    // within these 3 s and put the source back in the list.
    Seconds(3.0);
    EXPECT_TRUE(SoundManager::poolAvailableAudioSources.empty());
    EXPECT_TRUE(notas->isPlaying());
    EXPECT_FLOAT_EQ(notas->volume(), 1.0f);
    EXPECT_EQ(Loop(), notas);
}

TEST_F(SoundManagerMusic, EveryLoopHasItsAreaAndName) {
    // The loop starts at enter, survives keep and fades out at leave. Equal keep and leave, as in
    // the row with 73, mean the area has no panel of grace on that side, so the keep step is
    // skipped.
    struct Case {
        int enter, keep, leave;
        const char* name;
        SoundManager::Clip SoundManager::*clip;
    } cases[] = {{38, 37, 36, "loopNotas", &SoundManager::acLoopNotasMusicales},
                 {72, 73, 73, "loopNotas", &SoundManager::acLoopNotasMusicales},
                 {82, 81, 80, "loopTeletransporte", &SoundManager::acLoopTeletransporte},
                 {125, 125, 126, "loopTeletransporte", &SoundManager::acLoopTeletransporte}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enter);
        Walk(c.enter);
        ASSERT_NE(Loop(), nullptr);
        EXPECT_EQ(Must(Loop()).gameObject().name(), c.name);
        EXPECT_EQ(Must(Loop()).clip(), manager->*c.clip);
        if (c.keep != c.leave) {
            Walk(c.keep);
            EXPECT_TRUE(Must(Loop()).isPlaying());
            // Long enough for a fade-out wrongly begun at keep to finish and empty the slot.
            Seconds(2.1);
            EXPECT_NE(Loop(), nullptr);
        }
        Walk(c.leave);
        Seconds(2.1);
        // The slot must be empty here, or the next row would start with this row's loop still in
        // it.
        EXPECT_EQ(Loop(), nullptr);
    }
}

TEST_F(SoundManagerMusic, FinalLoopNeedsDepthAboveOneSixtyAndStartsOnlyOnce) {
    Walk(161, 0.2f);
    EXPECT_EQ(Loop(), nullptr);
    // In the same panel, depth 0.2 is too little and 0.3 is enough.
    Walk(161, 0.3f);
    ASSERT_NE(Loop(), nullptr);
    EXPECT_TRUE(SoundManager::loopFinal);
    AudioSource* final = &Must(Loop());
    EXPECT_EQ(final->gameObject().name(), "acLoopFinal");
    manager->PlayLoopFinal();  // already on the loop source
    EXPECT_EQ(Loop(), final);
    EXPECT_EQ(Logged("PlayLoop->[10]"), 1);
    manager->StopLoopFinal();
    // The flag drops when the fade begins, not when it ends, so it does not tell whether the slot
    // is free.
    EXPECT_FALSE(SoundManager::loopFinal);
    manager->PlayLoopFinal();  // the fading source still plays loop 10: nothing
    EXPECT_EQ(Logged("PlayLoop->[10]"), 1);
    Seconds(2.1);
    manager->PlayLoopFinal();
    EXPECT_EQ(Logged("PlayLoop->[10]"), 2);
    // Even at full depth, panel 160 lies outside the area and ends the loop.
    Walk(160, 1.0f);
    Seconds(2.1);
    EXPECT_EQ(Loop(), nullptr);

    manager->PlayLoop(7);  // not a loop: only the log
    EXPECT_EQ(Logged("PlayLoop->[7]"), 1);
    EXPECT_EQ(Loop(), nullptr);
    manager->StopLoop(3);  // nothing playing: only the flag
}

TEST_F(SoundManagerMusic, LoopOneStartsHalfASecondIntoPanelTwelveOrAtOnceInThirteen) {
    Walk(12, 0.4f);
    EXPECT_EQ(SoundManager::loop1State, 0);
    // Depth 0.5 itself counts, while 0.4 does not.
    Walk(12, 0.5f);
    EXPECT_FALSE(SoundManager::needPlayVoice6);
    // The checks at 0.45 s and 0.55 s bracket the half-second delay.
    Seconds(0.45);
    EXPECT_EQ(Loop(), nullptr);
    Seconds(0.1);
    ASSERT_NE(Loop(), nullptr);
    EXPECT_EQ(SoundManager::loop1State, 1);
    EXPECT_EQ(Must(Loop()).clip(), manager->loop1);
    EXPECT_FLOAT_EQ(Must(Loop()).volume(), 1.0f);
    AudioSource* b = &Must(SoundManager::audioSourceLoop1b.get());
    EXPECT_EQ(b->clip(), manager->loop1b);
    // The second layer runs silently from the start, so bringing it in later only takes a volume
    // fade.
    EXPECT_FLOAT_EQ(b->volume(), 0.0f);
    EXPECT_TRUE(b->isPlaying());
    EXPECT_TRUE(b->loop());

    manager->ResetAll();
    Walk(13, 0.4f);
    // ResetAll has put the state back to 0; without that, loop 1 could not start a second time.
    EXPECT_EQ(SoundManager::loop1State, 0);
    Walk(13, 0.5f);
    EXPECT_EQ(SoundManager::loop1State, 1);
    EXPECT_NE(Loop(), nullptr);
}

TEST_F(SoundManagerMusic, LightGroupsBringInTheSecondLayerThenEndLoopOne) {
    Walk(13, 0.6f);
    AudioSource* a = &Must(Loop());
    AudioSource* b = &Must(SoundManager::audioSourceLoop1b.get());
    manager->OnGroupTriggered("LUCES_2");
    EXPECT_TRUE(SoundManager::GroupTriggerLuces2);
    EXPECT_EQ(manager->sourceEfectos->oneShotsPlaying(), 1u);
    Seconds(2.1);
    EXPECT_FLOAT_EQ(b->volume(), 1.0f);
    EXPECT_FLOAT_EQ(a->volume(), 1.0f);
    // A snapshot of the running total, so the next call can be shown to add exactly one sound.
    const std::size_t sounds = manager->sourceEfectos->oneShotsStarted();
    manager->OnGroupTriggered("LUCES_2");  // again: only the sound
    EXPECT_EQ(manager->sourceEfectos->oneShotsStarted(), sounds + 1);
    EXPECT_EQ(manager->sourceEfectos->oneShotClips().back(), manager->sonidoGroupTrigger1);
    EXPECT_EQ(SoundManager::loop1State, 1);
    manager->OnGroupTriggered("LUCES_1");
    EXPECT_EQ(SoundManager::loop1State, 2);
    Seconds(2.1);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    EXPECT_EQ(SoundManager::audioSourceLoop1.get(), nullptr);
    EXPECT_EQ(SoundManager::audioSourceLoop1b.get(), nullptr);
    EXPECT_EQ(SoundManager::poolAvailableAudioSources.size(), 2u);
    // Loop 1 never restarts.
    Walk(12, 1.0f);
    Walk(13, 1.0f);
    // Longer than the half-second delay of panel 12, so a pending start would show by now.
    Seconds(1.0);
    EXPECT_EQ(Loop(), nullptr);

    // Clears sounds still ringing from the earlier groups, so a count of 0 proves that LUCES_3
    // started none.
    manager->sourceEfectos->Stop();
    manager->OnGroupTriggered("LUCES_3");
    EXPECT_EQ(manager->sourceEfectos->oneShotsPlaying(), 0u);
}
