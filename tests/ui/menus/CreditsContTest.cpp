/*
 * Checks the credits roll by reading the container's anchored y as simulated time passes. A start
 * call puts the container at its offset at once; enmarcha turns true a quarter second later and y
 * climbs to the label's height. There the menu roll starts over, while the end roll calls its
 * callback once and stops. Frame counts are derived from the measured height, so they follow the
 * length of the text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui/CreditsCont.h"
#include "ui/menus/MenusFixture.h"

using namespace menus_test;

namespace {

struct CreditsContTest : MenusFixture {
    CreditsCont* credits = nullptr;

    void SetUp() override {
        MenusFixture::SetUp();
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so credits is not
        // used while still null.
        if (!ui.font()) GTEST_SKIP() << "no font to measure the credits with";
        credits = &CreditsCont::Create(*root);
        credits->gameObject().SetActive(true);
    }
    float Y() const { return credits->container->anchoredPosition().y; }
    // Frames the roll needs from y0 up to the label's height at 80 px/s.
    std::int64_t FramesTo(float from, float h) const { return std::int64_t(std::ceil((h - from) / 80.0f * 60.0f)); }
};

}  // namespace

TEST_F(CreditsContTest, TheMenuRollStartsAtMinus500AfterAQuarterSecondAndLoopsFromMinus600) {
    credits->EmpiezaScrollMenu();
    const float h = credits->PreferredHeight();
    ASSERT_GT(h, 300.0f) << "thirty lines of credits";
    EXPECT_EQ(credits->textoScroll->text().substr(0, 6), "INWARD");
    EXPECT_FLOAT_EQ(credits->container->sizeDelta().y, h) << "the container takes the label's height";
    EXPECT_FLOAT_EQ(Y(), -500.0f);
    Seconds(0.2f);
    EXPECT_FALSE(credits->enmarcha);
    EXPECT_FLOAT_EQ(Y(), -500.0f);
    Seconds(0.1f);
    EXPECT_TRUE(credits->enmarcha);

    // Up at 80 reference pixels a second until the label's height, then back to -600.
    const float before = Y();
    host.Run(60);
    EXPECT_NEAR(Y() - before, 80.0f, 0.5f);
    host.Run(FramesTo(Y(), h) + 1);
    EXPECT_FLOAT_EQ(Y(), -600.0f);
    EXPECT_TRUE(credits->enmarcha) << "the menu's credits loop";
    // With a height of 1000 the climb is 1600 px, 20 s or 1200 frames. The check below is exact to
    // the frame: one frame after the jump back y would already be about -598.7.
    host.Run(FramesTo(-600.0f, h) + 1);
    EXPECT_FLOAT_EQ(Y(), -600.0f);
}

TEST_F(CreditsContTest, TheEndRollStartsBelowTheScreenAndReportsOnceAtTheLabelsHeight) {
    int ends = 0;
    credits->EmpiezaScroll(true, [&] { ++ends; });
    const float h = credits->PreferredHeight();
    EXPECT_FLOAT_EQ(Y(), -1100.0f);
    Seconds(0.25f);
    // Counted from the present y and not from -1100, since the roll may have moved already when
    // the wait ends.
    const std::int64_t frames = FramesTo(Y(), h);
    host.Run(frames - 2);
    EXPECT_EQ(ends, 0);
    host.Run(4);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(credits->enmarcha);
    EXPECT_GE(Y(), h);
    host.Run(120);
    EXPECT_EQ(ends, 1);
}

TEST_F(CreditsContTest, AShortTextStillRollsFromBelowUntilItsHeight) {
    Quillfen::Textos::Textos::init("ru", "Textos/textos-ru");  // one line of credits
    int ends = 0;
    credits->EmpiezaScroll(true, [&] { ++ends; });
    const float h = credits->PreferredHeight();
    ASSERT_GT(h, 0.0f);
    // Proves the short text is the one being measured.
    ASSERT_LT(h, 500.0f);
    Seconds(0.25f);
    // Stops just short of the end; the six frames further down carry it past.
    host.Run(FramesTo(-1100.0f, h) - 3);
    EXPECT_EQ(ends, 0);
    EXPECT_GT(Y(), 0.0f) << "climbed past the start offset";
    host.Run(6);
    EXPECT_EQ(ends, 1);
}

TEST_F(CreditsContTest, DisablingStopsTheRollAndReopeningStartsItAgain) {
    credits->EmpiezaScrollMenu();
    Seconds(1.0f);
    ASSERT_TRUE(credits->enmarcha);
    credits->gameObject().SetActive(false);
    EXPECT_FALSE(credits->enmarcha);
    credits->gameObject().SetActive(true);
    const float at = Y();
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Y(), at) << "stays stopped until started again";
    credits->EmpiezaScrollMenu();
    // A new start goes back to the offset and does not resume from where the roll stopped.
    EXPECT_FLOAT_EQ(Y(), -500.0f);
    Seconds(1.0f);
    EXPECT_GT(Y(), -500.0f);

    // Closed during the quarter-second wait: it does not start behind the closed screen.
    credits->EmpiezaScrollMenu();
    credits->AcabaScroll();
    Seconds(0.5f);
    EXPECT_FALSE(credits->enmarcha);
}
