// The flashback sequence on the virtual clock: its pictures, the timed steps of the three images,
// and what happens when it closes (sound, achievement, narration, completion, saving).
#include "engine/render/Sprite.h"
#include "ui/juego/UiJuegoFixture.h"

using namespace uijuego;

namespace {

float Scale(engine::Image* image) {
    return Must(image).transform().localScale().x;
}
glm::vec2 Anchored(engine::Image* image) {
    return Comp<engine::RectTransform>(&Must(image).gameObject()).anchoredPosition();
}

}  // namespace

// Times are measured from t0, taken just before the call, so the waits below do not add up their
// frame rounding.
TEST_F(UiJuegoTest, FlashbackStepsItsImagesOnTheClockAndClosesAfter2_3Seconds) {
    int completed = 0;
    double completedAt = -1.0;
    const double t0 = Now();
    ui->ShowFlashBack(4, [&] {
        ++completed;
        completedAt = Now();
    });
    // No frame has run yet: the sound, the panel, the pictures and the starting alphas are all set
    // inside ShowFlashBack itself.
    EXPECT_EQ(calls.Count("flashback sound 4"), 1);
    ASSERT_TRUE(ui->FlashBackShown());
    // Fatal, because the names are read through these pointers next.
    ASSERT_TRUE(ui->flimg1->sprite() && ui->flimg3->sprite());
    EXPECT_NE(ui->flimg1->sprite()->name.find("FlashBacks/4"), std::string::npos);
    EXPECT_NE(ui->flimg3->sprite()->name.find("FlashBacks/4_i"), std::string::npos);
    EXPECT_FLOAT_EQ(Alpha(ui->flimg1), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(ui->flimg2), 1.0f) << "the flash starts white";
    EXPECT_FLOAT_EQ(Alpha(ui->flimg3), 0.0f);

    // The scale and position hold their last values while the inserted picture is invisible. At
    // 0.5 its alpha is 0, yet it still has the 1.2 and (100, 100) of the row before.
    struct Sample {
        double at;  // seconds after the call
        float flash, inserted, insertedScale;
        glm::vec2 insertedAt;
    };
    // Sampled between the steps, away from the frames where they land.
    const Sample samples[] = {
        {0.25, 0.0f, 1.0f, 1.2f, {100, 100}},  // flash faded out by 0.2; first inserted picture
        {0.5, 0.0f, 0.0f, 1.2f, {100, 100}},   // gone again at 0.3
        {0.95, 0.0f, 1.0f, 1.7f, {-400, 0}},   // second one at 0.9
        {1.2, 0.0f, 0.0f, 1.7f, {-400, 0}},    // gone at 1.0
        {1.6, 1.0f, 0.0f, 1.7f, {-400, 0}},    // the flash back to white from 1.3 to 1.5
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        Until(t0 + s.at);
        EXPECT_NEAR(Alpha(ui->flimg2), s.flash, 1e-3f);
        EXPECT_NEAR(Alpha(ui->flimg3), s.inserted, 1e-3f);
        EXPECT_NEAR(Scale(ui->flimg3), s.insertedScale, 1e-3f);
        EXPECT_EQ(Anchored(ui->flimg3), s.insertedAt);
    }
    EXPECT_NEAR(Scale(ui->flimg1), 1.5f, 1e-3f) << "the main picture grew to 1.5 over 1.5 s";

    // 2.25 and 2.35 stand on either side of the close at 2.3, which shows that the save comes with
    // the close and not before it.
    Until(t0 + 2.25);
    EXPECT_TRUE(ui->FlashBackShown());
    EXPECT_EQ(calls.Count("save"), 0);
    Until(t0 + 2.35);
    EXPECT_FALSE(ui->FlashBackShown());
    EXPECT_EQ(ui->flimg1->sprite(), nullptr) << "pictures let go";
    EXPECT_EQ(calls.Count("flashback sound stop 4"), 1);
    EXPECT_EQ(calls.Count("achievement 5"), 1);
    EXPECT_EQ(calls.Count("save"), 1) << "saved as the panel closes";
    // Closing and completing are separate steps. The callback comes 0.25 s after the close, at
    // about 2.55, so it has not run yet at 2.35.
    EXPECT_EQ(completed, 0);
    Until(t0 + 2.7);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(completedAt, t0 + 2.3 + 0.25, 0.05);
}

TEST_F(UiJuegoTest, EachFlashbackUnlocksItsAchievementAndTheFirstThreeWaitForTheirLine) {
    // For a flashback with a line, the delay is the length of that line: number 2 completes at 2.3
    // + 2.0 = 4.3 s. Without a line it is the fixed 0.25 s.
    struct Case {
        int number;
        int achievement;
        int voice;     // 0: none
        double delay;  // after the panel closes
    };
    // Three different lengths, none of them 0.25, so the completion time tells which line was
    // waited for.
    voiceLengths = {{11, 1.5f}, {12, 2.0f}, {13, 0.8f}};
    // The achievement is the flashback's number plus one up to the fourth and plus two from the
    // fifth, which leaves 6 without a flashback.
    const Case cases[] = {{1, 2, 11, 1.5}, {2, 3, 12, 2.0}, {3, 4, 13, 0.8},
                          {4, 5, 0, 0.25}, {5, 7, 0, 0.25}, {6, 8, 0, 0.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Emptied for each case, so the exact lists and the single save below belong to this
        // flashback alone.
        calls.list.clear();
        double completedAt = -1.0;
        const double t0 = Now();
        ui->ShowFlashBack(c.number, [&] { completedAt = Now(); });
        // Runs 0.2 s past the expected completion, so the next flashback starts only after this
        // one has finished and does not cut it short.
        Until(t0 + 2.3 + c.delay + 0.2);
        EXPECT_EQ(calls.Named("achievement"), std::vector<std::string>{"achievement " + std::to_string(c.achievement)});
        std::vector<std::string> voices;
        if (c.voice) voices.push_back("voice " + std::to_string(c.voice));
        EXPECT_EQ(calls.Named("voice"), voices);
        EXPECT_NEAR(completedAt, t0 + 2.3 + c.delay, 0.05);
        EXPECT_EQ(calls.Count("save"), 1);
    }
    EXPECT_EQ(calls.Count("achievement 6"), 0);
}

TEST_F(UiJuegoTest, AFlashbackWithoutPicturesIsLoggedAndStillCompletes) {
    int completed = 0;
    // The callback must come even without pictures, since a caller waiting on it would otherwise
    // never go on.
    ui->ShowFlashBack(9, [&] { ++completed; });
    EXPECT_EQ(log.Count("Flashback 9 has no pictures"), 1);
    EXPECT_FALSE(ui->flimg1->enabled()) << "nothing drawn in place of a missing picture";
    // Covers the 2.3 s a flashback shows plus the 0.25 s after it.
    Seconds(2.7);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(calls.Named("achievement").empty());
    EXPECT_FALSE(ui->FlashBackShown());
}

TEST_F(UiJuegoTest, AFlashbackStartedDuringAnotherEndsTheFirstAtOnce) {
    // Keeps the numbers in the order they complete, so the test sees which callback ran as well as
    // how many.
    std::vector<int> completed;
    ui->ShowFlashBack(5, [&] { completed.push_back(5); });
    Seconds(1.0);
    ui->ShowFlashBack(6, [&] { completed.push_back(6); });
    // Checked before another frame runs: the second call itself stops the first one's sound and
    // unlocks its achievement.
    EXPECT_EQ(calls.Count("flashback sound stop 5"), 1);
    EXPECT_EQ(calls.Count("achievement 7"), 1);
    EXPECT_TRUE(ui->FlashBackShown()) << "the second one is showing";
    Seconds(0.5);
    EXPECT_EQ(completed, std::vector<int>{5});
    EXPECT_TRUE(ui->FlashBackShown()) << "the first one's steps no longer close the panel";
    // 2.7 s after the second call, past its own close at 2.3 and its completion at 2.55.
    Seconds(2.2);
    EXPECT_EQ(completed, (std::vector<int>{5, 6}));
    EXPECT_FALSE(ui->FlashBackShown());
    // One save for each flashback, the interrupted one included.
    EXPECT_EQ(calls.Count("save"), 2);
}
