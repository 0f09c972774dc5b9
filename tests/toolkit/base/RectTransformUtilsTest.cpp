// Placing UI rectangles just outside the reference rectangle.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/RectTransformUtils.h"
#include "toolkit/base/LogCapture.h"

using Quillfen::Transforms::RectTransformUtils;
using POSITION = RectTransformUtils::POSITION;

namespace {

// A 1920x1080 canvas with one child rectangle.
class RectTransformUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas_ = &engine_.scene().CreateGameObject("Canvas").AddComponent<engine::RectTransform>();
        canvas_->setSizeDelta({1920.0f, 1080.0f});
        // Created under the Canvas object, so the canvas is the parent that stretched anchors are
        // measured against.
        panelObject_ = &engine_.scene().CreateGameObject("panel", &canvas_->gameObject());
        panel_ = &panelObject_->AddComponent<engine::RectTransform>();
        panel_->setSizeDelta({200.0f, 100.0f});
    }
    // mainRectTransform is static, so a value left by one test would reach the next; the test of
    // missing rectangles needs it null at its start. The reset runs while engine_ still exists,
    // because fixture members outlive TearDown.
    void TearDown() override { RectTransformUtils::mainRectTransform = nullptr; }

    engine::Engine engine_;
    engine::RectTransform* canvas_ = nullptr;
    engine::GameObject* panelObject_ = nullptr;
    engine::RectTransform* panel_ = nullptr;
};

TEST_F(RectTransformUtilsTest, CentredRectangleLeftOfTheScreen) {
    // Half the canvas plus half the panel, negated: -(1920 * 0.5 + 200 * 0.5) = -1060. The
    // overload with its first two arguments swapped must agree.
    EXPECT_FLOAT_EQ(RectTransformUtils::GetRectTransformOutPositionFloat(POSITION::LEFT, *panel_, canvas_), -1060.0f);
    EXPECT_FLOAT_EQ(RectTransformUtils::GetRectTransformOutPositionFloat(*panel_, POSITION::LEFT, canvas_), -1060.0f);
}

TEST_F(RectTransformUtilsTest, EachSideUsesTheLowerAnchorAndThePivot) {
    panel_->setAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    panel_->setPivot({0.25f, 0.75f});
    // The lower anchor (0, 1) scales the canvas size and the pivot fraction scales the panel's,
    // giving 1155, -1155, -150 and 50. The anchor's 0 in x takes the canvas width out of LEFT and
    // RIGHT.
    const std::pair<POSITION, float> cases[] = {
        {POSITION::TOP, 1080.0f * 1.0f + 100.0f * 0.75f},
        {POSITION::BOTTOM, -1080.0f * 1.0f - 100.0f * 0.75f},
        {POSITION::LEFT, -1920.0f * 0.0f - 200.0f * 0.75f},
        {POSITION::RIGHT, 1920.0f * 0.0f + 200.0f * 0.25f},
    };
    for (const auto& [pos, expected] : cases)
        EXPECT_FLOAT_EQ(RectTransformUtils::GetRectTransformOutPositionFloat(pos, *panel_, canvas_), expected)
            << static_cast<int>(pos);
    // 7 is none of the four sides above; the result is then 0, not an exception.
    EXPECT_EQ(RectTransformUtils::GetRectTransformOutPositionFloat(static_cast<POSITION>(7), *panel_, canvas_), 0.0f);
}

TEST_F(RectTransformUtilsTest, StretchedRectangleMeasuresItsWidthFromItsParent) {
    // Anchors spanning the full width turn the size delta into an addition to the parent's width:
    // 1920 - 20 = 1900, and half of that is 950. Taking the raw -20 as the width would give 10.
    panel_->setAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    panel_->setSizeDelta({-20.0f, 100.0f});  // 1900 wide
    EXPECT_FLOAT_EQ(RectTransformUtils::GetRectTransformOutPositionFloat(POSITION::LEFT, *panel_, canvas_), -950.0f);
}

TEST_F(RectTransformUtilsTest, SettersMoveOneAxisAndKeepTheOther) {
    panel_->setAnchoredPosition({12.0f, 34.0f});
    // The two calls that follow are given no reference and fall back on this one.
    RectTransformUtils::mainRectTransform = canvas_;
    RectTransformUtils::SetRectTransformOutCanvasLeft(*panel_);
    EXPECT_EQ(panel_->anchoredPosition(), glm::vec2(-1060.0f, 34.0f));
    // TOP comes to 1080 * 0.5 + 100 * 0.5 = 590. Just y is written, so x keeps the -1060 from the
    // call before.
    RectTransformUtils::SetRectTransformOutCanvas(*panelObject_, POSITION::TOP);
    EXPECT_EQ(panel_->anchoredPosition(), glm::vec2(-1060.0f, 590.0f));
    // An empty optional leaves its axis alone.
    RectTransformUtils::SetRectTransformAnchoredPosition(*panelObject_, std::nullopt, 7.0f);
    EXPECT_EQ(panel_->anchoredPosition(), glm::vec2(-1060.0f, 7.0f));
    RectTransformUtils::SetRectTransformAnchoredPosition(*panel_, glm::vec2(1.0f, 2.0f));
    EXPECT_EQ(panel_->anchoredPosition(), glm::vec2(1.0f, 2.0f));
}

TEST_F(RectTransformUtilsTest, MissingRectanglesAreLoggedAndChangeNothing) {
    panel_->setAnchoredPosition({12.0f, 34.0f});
    LogCapture log;
    // No reference rectangle anywhere.
    RectTransformUtils::SetRectTransformOutCanvasRight(*panel_);
    EXPECT_EQ(panel_->anchoredPosition(), glm::vec2(12.0f, 34.0f));
    EXPECT_TRUE(log.Contains("no reference rectangle"));
    // An object without a UI rectangle.
    engine::GameObject& plain = engine_.scene().CreateGameObject("sinRect");
    RectTransformUtils::SetRectTransformAnchoredPosition(plain, 1.0f, 2.0f);
    // 0 is also a valid position, so the log line is what tells this failure from a real result.
    EXPECT_EQ(RectTransformUtils::GetRectTransformOutPositionFloat(POSITION::TOP, plain, canvas_), 0.0f);
    EXPECT_TRUE(log.Contains("sinRect has no RectTransform"));
    // The reference destroyed: its handle goes null instead of dangling.
    RectTransformUtils::mainRectTransform = canvas_;
    // canvas_ is a plain pointer that this does not clear, so nothing after this line may use it.
    engine_.scene().DestroyImmediate(&canvas_->gameObject());
    EXPECT_FALSE(RectTransformUtils::mainRectTransform.alive());
}

}  // namespace
