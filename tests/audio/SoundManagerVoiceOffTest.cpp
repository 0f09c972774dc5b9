// The narrator's lines on the virtual clock: subtitles, takes, chains, repeats and the opening.
#include "app/UserData.h"
#include "audio/SoundManagerFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace soundtest;

namespace {
// Plays the narrator's lines on a virtual clock and checks when each starts, what it shows and
// what follows it. Run steps the frames and Collect turns new "[VoiceOff] => line,take" log
// entries into pairs of line and time, which StartOf and Count query. A line fades its subtitle in
// for 0.2 s, then sounds, then fades the subtitle out, while follow-up lines and repeats wait on
// delayed calls. Start times are read after a frame has run, so comparisons allow a few frames of
// slack. Call Collect right after PlayVoiceOff, or the start is recorded a frame late.
class VoiceOff : public SoundManagerTest {
protected:
    // Records when each line starts (its log line) while frames run.
    void Run(double seconds) {
        const int frames = int(std::lround(seconds * 60.0));
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            Collect();
        }
    }
    void Collect() {
        const auto lines = LogLines("[VoiceOff] => ");
        for (std::size_t i = seen; i < lines.size(); ++i) {
            // Skips the three characters of the arrow; stoi then stops at the comma, so "=> 14,1"
            // gives 14.
            const auto at = lines[i].find("=> ") + 3;
            starts.push_back({std::stoi(lines[i].substr(at)), Now()});
        }
        seen = lines.size();
    }
    double StartOf(int line, int nth = 0) const {
        for (const auto& s : starts)
            if (s.first == line && nth-- == 0) return s.second;
        return -1.0;
    }
    int Count(int line) const {
        return int(std::count_if(starts.begin(), starts.end(), [line](const auto& s) { return s.first == line; }));
    }
    static constexpr double kFrame = 1.0 / 60.0;
    std::vector<std::pair<int, double>> starts;
    // Number of log entries already read; the log keeps growing, so each entry is taken once.
    std::size_t seen = 0;
};
}  // namespace

TEST_F(VoiceOff, SubtitleFadesInBeforeTheSoundAndOutAfterIt) {
    Voice(1, 1, 1.0f);
    Subtitles({{1, "Where am I?"}});
    // The returned length is the voice alone, without the two fades.
    EXPECT_NEAR(manager->PlayVoiceOff(1), 1.0f, 1e-3f);
    EXPECT_EQ(Logged("[VoiceOff] => 1,1"), 1);
    auto shown = SubtitlesShown();
    ASSERT_EQ(shown.size(), 1u);
    auto* group = &Must(shown[0]->GetComponent<engine::CanvasGroup>());
    EXPECT_EQ(Must(shown[0]->GetComponent<engine::Text>()).text(), "Where am I?");
    // The subtitle exists as soon as the call returns, but is still transparent.
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(manager->sourceVocesOff->oneShotsPlaying(), 0u);
    // The checks fall at 0.1, 0.22, 1.17, 1.32 and 1.44 s: inside the fade-in, after it, before
    // the voice ends at 1.2 s, inside the fade-out and after it.
    Seconds(0.1);
    EXPECT_GT(group->alpha(), 0.2f);
    EXPECT_LT(group->alpha(), 1.0f);
    EXPECT_EQ(manager->sourceVocesOff->oneShotsPlaying(), 0u);
    Seconds(0.12);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(manager->sourceVocesOff->oneShotsPlaying(), 1u);  // the sound starts after the fade-in
    Seconds(0.95);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    Seconds(0.15);  // the line ended 1.2 s in: fading out
    EXPECT_LT(group->alpha(), 1.0f);
    EXPECT_GT(group->alpha(), 0.0f);
    Seconds(0.12);
    EXPECT_TRUE(SubtitlesShown().empty());
    EXPECT_FALSE(manager->text);
    EXPECT_FALSE(manager->delayCallPlayVoiceOff.IsActive());
    EXPECT_FLOAT_EQ(Mixer("SFX1"), -80.0f);
    EXPECT_FLOAT_EQ(Mixer("LOWPASS"), -80.0f);
}

TEST_F(VoiceOff, SubtitleSizeAndBandFollowTheSettings) {
    Voice(1, 1, 1.0f);
    Subtitles({{1, "Where am I?"}});
    struct Look {
        float fontSize, height;
        bool band;
    };
    // The settings are read when a line starts, so they are set before the call. The look is
    // copied out while the subtitle exists, because it is gone by the time the lambda returns.
    auto look = [this](int size, bool band) {
        aplicacion.ajustes.subtitleSize = size;
        aplicacion.ajustes.subtitleBand = band;
        manager->PlayVoiceOff(1);
        engine::GameObject* shown = SubtitlesShown().back();
        const Look l{Must(shown->GetComponent<engine::Text>()).fontSize(),
                     Must(shown->GetComponent<engine::RectTransform>()).sizeDelta().y,
                     shown->GetComponent<engine::Image>() != nullptr};
        // Outlasts the 1 s line and both fades, so the next look starts with no subtitle on
        // screen.
        Seconds(1.6);
        return l;
    };
    const Look small = look(0, false), normal = look(1, false), large = look(2, true);
    EXPECT_LT(small.fontSize, normal.fontSize);
    EXPECT_LT(normal.fontSize, large.fontSize);
    EXPECT_GT(large.height, normal.height) << "the line's box grows with its text";
    EXPECT_FALSE(normal.band);
    EXPECT_TRUE(large.band);
    EXPECT_TRUE(SubtitlesShown().empty());
}

TEST_F(VoiceOff, TakesAreDrawnForLinesThatHaveThemAndLineOneIsAlwaysTakeOne) {
    Voice(1, 1, 0.1f);
    Voice(5, 1, 0.1f);
    Voice(5, 2, 0.1f);
    // If both takes are equally likely, the chance that 30 draws miss one of them is 2 / 2^30,
    // about one in 500 million.
    for (int i = 0; i < 30; ++i) {
        manager->PlayVoiceOff(5);
        manager->PlayVoiceOff(1);
    }
    EXPECT_GT(Logged("[VoiceOff] => 5,1"), 0);
    EXPECT_GT(Logged("[VoiceOff] => 5,2"), 0);
    // The pattern ends at the comma, so it counts both takes together.
    EXPECT_EQ(Logged("[VoiceOff] => 5,"), 30);
    EXPECT_EQ(Logged("[VoiceOff] => 1,1"), 30);
    EXPECT_EQ(Logged("No hemos encontrado la voz"), 0);
}

TEST_F(VoiceOff, LineFourteenTakesTheControlsAndChainsFifteenAndSixteenBackToBack) {
    Voice(14, 1, 1.0f);
    Voice(15, 1, 0.5f);
    Voice(16, 1, 2.0f);
    manager->PlayVoiceOff(14);
    Collect();
    EXPECT_EQ(personaja.quietoCalls, 1);
    EXPECT_EQ(personaja.disableCalls, 1);
    EXPECT_FLOAT_EQ(Mixer("SFX1"), 1.0f);
    EXPECT_FLOAT_EQ(Mixer("LOWPASS"), 1.0f);
    bool droppedMidChain = false;
    for (int i = 0; i < 60 * 4; ++i) {  // 14, 15 and most of 16
        Frames(1);
        Collect();
        droppedMidChain = droppedMidChain || Mixer("LOWPASS") < 0.0f;
    }
    EXPECT_FALSE(droppedMidChain);
    Run(2.0);
    const double t14 = StartOf(14);
    // The next line starts 0.25 s after the voice ends: 1.0 + 0.25 here, 0.5 + 0.25 for the one
    // after.
    EXPECT_NEAR(StartOf(15) - t14, 1.25, 2 * kFrame);
    EXPECT_NEAR(StartOf(16) - StartOf(15), 0.75, 2 * kFrame);
    // Controls come back once, after the last line, and not between the lines of the chain.
    ASSERT_EQ(escenario.enableGameTimes.size(), 1u);
    EXPECT_NEAR(escenario.enableGameTimes[0] - StartOf(16), 2.25, 2 * kFrame);
    // The low-pass and voice effect lasted through the chain and ended with line 16.
    EXPECT_FLOAT_EQ(Mixer("SFX1"), -80.0f);
    EXPECT_FLOAT_EQ(Mixer("LOWPASS"), -80.0f);
    // Lines that do not take the controls leave the character alone.
    EXPECT_EQ(personaja.quietoCalls, 1);
    // Only one subtitle at a time, and none once the chain is over.
    EXPECT_TRUE(SubtitlesShown().empty());
}

TEST_F(VoiceOff, OtherChainsAndTheirDelays) {
    // Each gap is the voice length plus 0.25 s, except from 31 to 32, which waits 5 s more: 1.0 +
    // 0.25 + 5 = 6.25.
    struct Case {
        int first, next;
        float length;
        double gap;  // from the start of `first` to the start of `next`
    } cases[] = {{18, 19, 0.4f, 0.65}, {19, 20, 0.4f, 0.65}, {20, 21, 0.4f, 0.65}, {23, 24, 0.3f, 0.55},
                 {24, 25, 0.3f, 0.55}, {27, 28, 0.6f, 0.85}, {30, 31, 0.2f, 0.45}, {31, 32, 1.0f, 6.25},
                 {34, 35, 0.2f, 0.45}, {35, 36, 0.2f, 0.45}};
    for (const auto& c : cases) Voice(c.first, 1, c.length);
    for (int line : {21, 25, 26, 28, 32, 36}) Voice(line, 1, 0.3f);
    Voice(26, 2, 0.3f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        starts.clear();
        // Starts reading at the end of the log, so lines of the previous chain are not counted for
        // this one.
        seen = LogLines("[VoiceOff] => ").size();
        manager->PlayVoiceOff(c.first);
        Collect();
        Run(c.gap + 0.2);
        ASSERT_GE(StartOf(c.next), 0.0);
        EXPECT_NEAR(StartOf(c.next) - StartOf(c.first), c.gap, 2 * kFrame);
        Run(8.0);  // let the rest of the chain finish
        manager->CancelVoiceOff26Repeat(true);
    }
    // Controls come back at the end of 18-21, 19-21, 20-21, 23-26, 24-26, 34-36 and 35-36.
    EXPECT_EQ(escenario.enableGameCalls, 7);
}

TEST_F(VoiceOff, OnlyFiveLinesTakeTheControlsAndOnlyTheListedOnesFilter) {
    const std::vector<int> taking = {14, 18, 23, 29, 34};
    const std::vector<int> filtered = {14, 15, 16, 18, 19, 20, 21, 27, 28, 30, 31, 34, 35, 36};
    for (int line = 1; line <= 40; ++line) {
        SCOPED_TRACE(line);
        const int before = personaja.disableCalls;
        // No voices are loaded and no frame runs between calls, so each line's effect on controls
        // and mixer is seen right after its call, before any follow-up can start.
        manager->PlayVoiceOff(line);
        const bool takes = std::find(taking.begin(), taking.end(), line) != taking.end();
        EXPECT_EQ(personaja.disableCalls - before, takes ? 1 : 0);
        const float expected = std::find(filtered.begin(), filtered.end(), line) != filtered.end() ? 1.0f : -80.0f;
        EXPECT_FLOAT_EQ(Mixer("SFX1"), expected);
        EXPECT_FLOAT_EQ(Mixer("LOWPASS"), expected);
    }
    EXPECT_EQ(personaja.quietoCalls, 5);
    // Line 29 gives the controls back by itself.
    manager->CancelVoiceOff26Repeat(false);
    manager->CancelVoiceOff40Repeat(false);
    Run(1.0);
    Voice(29, 1, 0.8f);
    escenario.enableGameTimes.clear();
    manager->PlayVoiceOff(29);
    const double start = Now();
    Run(1.2);
    ASSERT_FALSE(escenario.enableGameTimes.empty());
    // 0.8 s of voice plus 0.25 s.
    EXPECT_NEAR(escenario.enableGameTimes.back() - start, 1.05, 2 * kFrame);
}

TEST_F(VoiceOff, LineTwentySixRepeatsUntilCancelledAndFortyEveryThirtySeconds) {
    Voice(26, 1, 2.0f);
    Voice(26, 2, 2.0f);
    Voice(40, 1, 1.0f);
    manager->PlayVoiceOff(26);
    Collect();
    // Starts fall at about 0, 17.25 and 34.5 s, so 40 s hold three of them.
    Run(40.0);
    ASSERT_GE(Count(26), 3);
    // Two delayed calls in a row: a frame of latency each.
    EXPECT_NEAR(StartOf(26, 1) - StartOf(26, 0), 17.25, 3 * kFrame);
    EXPECT_NEAR(StartOf(26, 2) - StartOf(26, 1), 17.25, 3 * kFrame);
    manager->CancelVoiceOff26Repeat(false);
    const int heard = Count(26);
    Run(40.0);
    EXPECT_EQ(Count(26), heard);

    manager->PlayVoiceOff(40);
    Collect();
    Run(10.0);
    manager->PlayVoiceOff(40);  // the second call moves the repeat
    Collect();
    const double second = StartOf(40, 1);
    // This ends 39.5 s after the first call. A repeat still tied to that call would have come at
    // 30 s and made the count 3.
    Run(29.5);
    EXPECT_EQ(Count(40), 2);
    Run(1.0);
    EXPECT_EQ(Count(40), 3);
    // Counted from the start of the line, whatever the length of its voice.
    EXPECT_NEAR(StartOf(40, 2) - second, 30.0, 2 * kFrame);
    manager->CancelVoiceOff40Repeat(false);
    Run(31.0);
    EXPECT_EQ(Count(40), 3);
    // ResetAll leaves the repeats alone.
    manager->PlayVoiceOff(33);
    manager->ResetAll();
    Run(30.5);
    EXPECT_EQ(Count(40), 4);
}

TEST_F(VoiceOff, CancellingTwentySixWhileItPlaysEndsTheRepeatsToo) {
    Voice(26, 1, 2.0f);
    Voice(26, 2, 2.0f);
    manager->PlayVoiceOff(26);
    Collect();
    // One second in, the voice is sounding (0.2 to 2.2 s), so there is something to stop.
    Run(1.0);
    manager->CancelVoiceOff26Repeat(true);  // stops the line as well
    EXPECT_TRUE(SubtitlesShown().empty());
    EXPECT_EQ(manager->sourceVocesOff->oneShotsPlaying(), 0u);
    // Covers the two repeats that would have come at 17.25 and 34.5 s.
    Run(40.0);
    EXPECT_EQ(Count(26), 1);
}

TEST_F(VoiceOff, ALineStartedWithinTheFadeInReplacesTheEarlierWhichIsNeverHeard) {
    Voice(3, 1, 1.0f);
    Voice(4, 1, 1.0f);
    manager->PlayVoiceOff(3);
    Seconds(0.1);
    manager->PlayVoiceOff(4);
    EXPECT_EQ(SubtitlesShown().size(), 1u);
    Seconds(0.3);
    ASSERT_EQ(manager->sourceVocesOff->oneShotClips().size(), 1u);
    EXPECT_EQ(Must(manager->sourceVocesOff->oneShotClips()[0].get()).name(), "Voces/4_1");

    // Cancelling within the fade-in has the same effect.
    manager->sourceVocesOff->Stop();
    manager->PlayVoiceOff(3);
    Seconds(0.1);
    manager->CancelCurrentVoiceOff();
    Seconds(0.5);
    EXPECT_EQ(manager->sourceVocesOff->oneShotsPlaying(), 0u);
    EXPECT_TRUE(SubtitlesShown().empty());

    // A later line does not stop an earlier one's sound: it plays on under the new subtitle.
    manager->PlayVoiceOff(3);
    Seconds(0.5);
    manager->PlayVoiceOff(4);
    Seconds(0.3);
    EXPECT_EQ(manager->sourceVocesOff->oneShotsPlaying(), 2u);
    EXPECT_EQ(SubtitlesShown().size(), 1u);

    // Cancels with nothing pending change nothing, even with stopcurrent.
    manager->CancelVoiceOff26Repeat(true);
    manager->CancelVoiceOff40Repeat(true);
    EXPECT_EQ(manager->sourceVocesOff->oneShotsPlaying(), 2u);
    EXPECT_EQ(SubtitlesShown().size(), 1u);
}

TEST_F(VoiceOff, MissingVoiceOrTextLogsShowsTheSubtitleAndTheChainGoesOn) {
    Voice(15, 1, 0.5f);
    Subtitles({{14, "Hush."}});
    // A line without a voice has length 0, so its follow-up comes after the bare 0.25 s.
    EXPECT_FLOAT_EQ(manager->PlayVoiceOff(14), 0.0f);
    Collect();
    EXPECT_EQ(Logged("No hemos encontrado la voz, algo pasa "), 1);
    ASSERT_EQ(SubtitlesShown().size(), 1u);
    EXPECT_EQ(Must(SubtitlesShown()[0]->GetComponent<engine::Text>()).text(), "Hush.");
    Run(0.55);
    EXPECT_NEAR(StartOf(15) - StartOf(14), 0.25, 2 * kFrame);
    // 15 has no text: an empty line, its voice still plays.
    ASSERT_EQ(SubtitlesShown().size(), 1u);
    EXPECT_EQ(Must(SubtitlesShown()[0]->GetComponent<engine::Text>()).text(), "");
    EXPECT_EQ(manager->sourceVocesOff->oneShotsPlaying(), 1u);
    // Outside 1-40: refused with a log line, length 0.
    EXPECT_FLOAT_EQ(manager->PlayVoiceOff(41), 0.0f);
    EXPECT_FLOAT_EQ(manager->PlayVoiceOff(0), 0.0f);
    EXPECT_EQ(Logged("no such line"), 2);
}

TEST_F(VoiceOff, InitGameOpensWithLinesOneAndTwoThenTheWalkingTutorial) {
    Voice(1, 1, 1.5f);
    Voice(2, 1, 1.0f);
    escenario.id = 1;
    manager->InitGame();
    Collect();
    EXPECT_TRUE(engine.scene().routines().count() > 0);  // heartbeats
    Run(4.0);
    EXPECT_NEAR(StartOf(2) - StartOf(1), 2.0, 2 * kFrame);
    ASSERT_EQ(personaja.tutos.size(), 1u);
    EXPECT_EQ(personaja.tutos[0], PersonajaSonido::TUTO_AVANZAR_RETROCEDER);
    EXPECT_FALSE(SoundManager::initTween.IsActive());
}

TEST_F(VoiceOff, InitGameByPanelAndTutorialFlag) {
    Voice(1, 1, 1.0f);
    // Heartbeats start in panels 2, 3 and 6 but not in 7. The narration needs an early panel and
    // the walking tutorial not yet done: panel 2 has it only with the flag off.
    struct Case {
        int panel;
        bool tutoAndar;
        bool heartbeats, narration;
    } cases[] = {{2, false, true, true}, {2, true, true, false}, {3, false, true, false}, {6, false, true, false},
                 {7, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        // Stops the routines of the previous case, or their count would pass for heartbeats of
        // this one.
        manager->ResetAll();
        // The log is not cleared between cases, so the difference is compared.
        const int before = Logged("[VoiceOff] => 1,1");
        escenario.id = c.panel;
        aplicacion.tutoAndar = c.tutoAndar;
        manager->InitGame();
        EXPECT_EQ(engine.scene().routines().count() > 0, c.heartbeats);
        EXPECT_EQ(Logged("[VoiceOff] => 1,1") - before, c.narration ? 1 : 0);
    }
    // ResetAll cancels the opening chain.
    manager->ResetAll();
    escenario.id = 1;
    aplicacion.tutoAndar = false;
    manager->InitGame();
    Run(0.5);
    manager->ResetAll();
    Run(3.0);
    EXPECT_EQ(Count(2), 0);
    EXPECT_TRUE(personaja.tutos.empty());
}
