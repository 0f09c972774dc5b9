/*
 * Drives the UI from input to callback without a window: tests build rectangles, buttons, views or
 * pop-ups, push input events or call the UI system, step a headless host and read back rectangles,
 * focus, states and counters. The fixture ties one engine to its Input and UISystem, so an event
 * that is pushed takes effect when the host next runs a frame. Rectangles are brought up to date
 * by Layout() or by running frames. Screen positions are pixels from the bottom-left, while sizes
 * and anchored positions are in the canvas's 1920x1080 reference units. The timed tests count on
 * frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/View.h"

using namespace engine;

namespace {

// Fetches a component the test takes for granted. A null object, as from a failed Find, and an
// absent component both end in an exception, which GoogleTest reports as a failure of that test.
template <class T>
T& Comp(const GameObject* o) {
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) throw std::runtime_error("missing component");
    return *c;
}

// GoogleTest builds a new fixture for each test, so no focus, pop-up or scene object carries over
// from one to the next.
struct UiFixture : ::testing::Test {
    // Must stay first: the references and the host below are initialised from it, and it has to
    // outlive the host.
    Engine engine;
    Input& input = engine.Use<Input>();
    Tweener& tweens = engine.Use<Tweener>();
    UISystem& ui = engine.Use<UISystem>();
    HeadlessHost host{engine, 0};
    // Set in SetUp; Element hangs objects here when it is given no parent.
    GameObject* canvas = nullptr;

    void SetUp() override {
        canvas = &engine.scene().CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
    }
    // Tests that set neither anchors nor pivot count on the element being centred on its parent.
    RectTransform& Element(const char* name, GameObject* parent = nullptr) {
        auto& o = engine.scene().CreateGameObject(name, parent ? parent : canvas);
        return o.AddComponent<RectTransform>();
    }
    // The position is an offset from the canvas centre, so {100, 0} on a 1920x1080 screen covers x
    // 960 to 1160 and y 490 to 590. The button keeps the pointer to the counter, which must
    // therefore live as long as the button can be clicked.
    Button& MakeButton(const char* name, glm::vec2 at, int* clicks) {
        auto& r = Element(name);
        r.setAnchoredPosition(at);
        r.setSizeDelta({200, 100});
        r.gameObject().AddComponent<Image>();
        auto& b = r.gameObject().AddComponent<Button>();
        b.onClick = [clicks] { ++*clicks; };
        return b;
    }
    // A click at reference pixels (1920x1080 from the bottom-left), on a 1920x1080 screen.
    void Click(glm::vec2 at) {
        // Pointer events count y from the top, the tests from the bottom: y 300 is pushed as 1080
        // - 300 = 780. The constant ties this helper to a screen 1080 high.
        input.Push(InputEvent::PointerAt(at.x, 1080 - at.y));
        input.Push(InputEvent::Pointer(true));
        // The press gets a frame of its own, so the button is already held when the release
        // arrives.
        host.Run(1);
        input.Push(InputEvent::Pointer(false));
        host.Run(1);
    }
    // Press and release get a frame each, so two calls with one key count as two presses and not
    // as one long one.
    void Key(const char* name) {
        input.Push(InputEvent::Key(true, name));
        host.Run(1);
        input.Push(InputEvent::Key(false, name));
        host.Run(1);
    }
};

}  // namespace

TEST_F(UiFixture, CanvasScalesFromTheReferenceAndRectsFollowAnchorsAndPivots) {
    struct Case {
        const char* name;
        glm::vec2 screen;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        // Lower-left corner first, then width and height.
        glm::vec4 expected;  // screen pixels
    };
    // The half-size screen has scale 0.5: the centre 480 plus 100 * 0.5, less half the width of
    // 100, gives x 480. For the top-left corner the pivot lands at (20, 1060), and 60 of height
    // below it gives y 1000. Where anchors are apart, sizeDelta is added to the span between them:
    // 1920 - 100 = 1820, and a quarter of 1080 plus 0 is 270.
    const Case cases[] = {
        {"centred", {1920, 1080}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        {"half-size screen", {960, 540}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {200, 100}, {480 - 50 + 50, 245, 100, 50}},
        {"top-left corner", {1920, 1080}, {0, 1}, {0, 1}, {0, 1}, {20, -20}, {300, 60}, {20, 1000, 300, 60}},
        {"stretched with margins", {1920, 1080}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -50}, {50, 25, 1820, 1030}},
        {"bottom band", {1920, 1080}, {0, 0}, {1, 0.25f}, {0.5f, 0}, {0, 10}, {0, 0}, {0, 10, 1920, 270}},
    };
    for (const Case& c : cases) {
        // Has to come before Layout(), since the canvas scale follows from the screen size.
        input.setScreenSize(int(c.screen.x), int(c.screen.y));
        auto& r = Element(c.name);
        r.setAnchors(c.anchorMin, c.anchorMax);
        r.setPivot(c.pivot);
        r.setAnchoredPosition(c.position);
        r.setSizeDelta(c.sizeDelta);
        ui.Layout();
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(r.screenRect()[i], c.expected[i], 0.01f) << c.name << " component " << i;
        // Removed at once, so the next case has the canvas to itself.
        engine.scene().DestroyImmediate(&r.gameObject());
    }
    // Width and height blend geometrically: a screen twice as wide, as tall as the reference.
    EXPECT_NEAR(Comp<Canvas>(canvas).ScaleFactor({3840, 1080}), std::sqrt(2.0f), 1e-5f);
}

TEST_F(UiFixture, ChildrenLayOutInsideTheirParentAndScaleWithIt) {
    auto& panel = Element("panel");
    panel.setSizeDelta({800, 400});
    // The scale works about the pivot, here the centre: 800x400 becomes 400x200 around (960, 540),
    // which puts the lower-left corner at (760, 440).
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    auto& child = Element("child", &panel.gameObject());
    // With anchors and pivot at the top right, the child's top-right corner sits on the panel's,
    // at (1160, 640). Its 100x50 shrinks to 50x25, so the lower-left corner is at (1110, 615).
    child.setAnchors({1, 1}, {1, 1});
    child.setPivot({1, 1});
    child.setSizeDelta({100, 50});
    ui.Layout();
    EXPECT_EQ(panel.screenRect(), glm::vec4(760, 440, 400, 200));
    EXPECT_EQ(child.screenRect(), glm::vec4(1110, 615, 50, 25)) << "top-right corner of the scaled panel, scaled too";
}

TEST_F(UiFixture, PointerClicksTheTopmostButtonAndRespectsGroups) {
    int a = 0, b = 0;
    MakeButton("a", {0, 0}, &a);
    auto& bb = MakeButton("b", {100, 0}, &b);  // overlaps a's right half, drawn later: on top
    // a covers x 860 to 1060 and b 960 to 1160, so 1010 lies on both, while 880 further down lies
    // on a alone.
    Click({1010, 540});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    Click({880, 540});
    EXPECT_EQ(a, 1);

    // Down on one button, up on another: no click.
    input.Push(InputEvent::PointerAt(880, 540));
    input.Push(InputEvent::Pointer(true));
    host.Run(1);
    EXPECT_TRUE(Comp<Button>(engine.scene().Find("a")).pressed());
    // 1100 is past a's right edge but on b. A click needs press and release on the same button, so
    // neither counter moves.
    input.Push(InputEvent::PointerAt(1100, 540));
    input.Push(InputEvent::Pointer(false));
    host.Run(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(ui.pointerOverUI());

    // The group takes b out of the pointer's search though it is still on top, so the point that
    // hit b at first now hits a.
    bb.gameObject().AddComponent<CanvasGroup>().setBlocksRaycasts(false);
    Click({1010, 540});
    EXPECT_EQ(a, 2) << "b lets the ray through to a";
    // Here b blocks the ray again but is disabled. At 1100 it lies alone, so its own count shows
    // that the click has no effect.
    bb.interactable = false;
    Comp<CanvasGroup>(&bb.gameObject()).setBlocksRaycasts(true);
    Click({1100, 540});
    EXPECT_EQ(b, 1) << "a disabled button takes the click and does nothing";
    EXPECT_EQ(bb.state(), Button::State::Disabled);
}

TEST_F(UiFixture, KeyboardMovesFocusToTheNearestButtonInTheDirection) {
    int clicks[5] = {};
    // A cross: centre, up, down, left, right.
    Button* c = &MakeButton("c", {0, 0}, &clicks[0]);
    // The buttons are a little off the axes, by 30 or 20 units, so the search cannot depend on
    // exact alignment.
    Button* up = &MakeButton("up", {0, 200}, &clicks[1]);
    Button* down = &MakeButton("down", {30, -200}, &clicks[2]);
    Button* left = &MakeButton("left", {-300, 20}, &clicks[3]);
    Button* right = &MakeButton("right", {300, -20}, &clicks[4]);
    Key("Down");
    EXPECT_EQ(ui.focused(), nullptr) << "nothing focused: arrows do nothing";
    ui.Focus(c);
    // Each move starts where the one before ended. From up, Down must stop at c, 200 units away,
    // and not at down, 400 away. The last Right finds no button further on, so the focus stays.
    const std::pair<const char*, Button*> moves[] = {{"Up", up},       {"Down", c},  {"Down", down}, {"Up", c},
                                                     {"Left", left},   {"Right", c}, {"Right", right}, {"Right", right}};
    for (const auto& [key, expected] : moves) {
        Key(key);
        EXPECT_EQ(ui.focused(), expected) << key << " should reach " << expected->gameObject().name();
    }
    EXPECT_TRUE(right->focused());
    EXPECT_EQ(right->state(), Button::State::Highlighted);
    Key("Return");
    EXPECT_EQ(clicks[4], 1);
    input.Push(InputEvent::PadButton(true, 0, "dpleft"));
    host.Run(1);
    EXPECT_EQ(ui.focused(), c) << "the pad's d-pad navigates too";
}

TEST_F(UiFixture, ViewsAnimateAndReportStartAndEnd) {
    auto& r = Element("Menu");
    auto& view = r.gameObject().AddComponent<View>();
    std::vector<std::string> events;
    view.onShowStart = [&] { events.push_back("show start"); };
    view.onShowEnd = [&] { events.push_back("show end"); };
    view.onHideStart = [&] { events.push_back("hide start"); };
    view.onHideEnd = [&] { events.push_back("hide end"); };
    // Hides without running callbacks: they are already set, yet the list compared at the end has
    // no hide events from this call.
    view.SetVisibleImmediately(false);
    EXPECT_FALSE(r.gameObject().activeSelf());

    engine.time().timeScale = 0.0f;  // menus work while the game is paused
    // Views are looked up by the name of their object.
    EXPECT_TRUE(ui.ShowView("Menu"));
    EXPECT_TRUE(r.gameObject().activeSelf());
    // 6 frames are 0.1 s, part of the way through the fade; the 20 frames further down must bring
    // it to its end.
    host.Run(6);
    // The test adds no CanvasGroup itself, so Comp throws unless the view has brought one.
    auto* group = &Comp<CanvasGroup>(&r.gameObject());
    EXPECT_GT(group->alpha(), 0.05f);
    EXPECT_LT(group->alpha(), 0.99f);
    EXPECT_EQ(view.phase(), View::Phase::Showing);
    host.Run(20);
    EXPECT_EQ(view.phase(), View::Phase::Shown);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_NEAR(r.transform().localScale().x, 1.0f, 1e-4f);

    bool done = false;
    // This callback belongs to the one call, beside the view's own onHideStart and onHideEnd.
    EXPECT_TRUE(ui.HideView("Menu", [&] { done = true; }));
    host.Run(20);
    EXPECT_TRUE(done);
    EXPECT_FALSE(r.gameObject().activeSelf());
    // Comparing the whole list checks the order and also that no event came twice.
    EXPECT_EQ(events, (std::vector<std::string>{"show start", "show end", "hide start", "hide end"}));
    EXPECT_FALSE(ui.ShowView("NoSuchView"));
}

TEST_F(UiFixture, PopupsComeFromTemplatesAndCloseAfterACallback) {
    EXPECT_EQ(ui.ShowPopup("missing", "t", "m", {}), nullptr);
    ui.RegisterPopupTemplate("confirm", PopupTemplate{});
    int below = 0;
    MakeButton("below", {0, 0}, &below);
    std::vector<std::string> calls;
    GameObject* popup = ui.ShowPopup("confirm", "New game", "Your progress will be lost.",
                                     {{"yes", "Yes", [&] { calls.push_back("yes"); }}, {"no", "No", [&] { calls.push_back("no"); }}});
    ASSERT_NE(popup, nullptr);
    // The parts are found by name at any depth; the buttons' objects carry the ids handed to
    // ShowPopup.
    auto* title = popup->FindDeep("Title");
    auto* message = popup->FindDeep("Message");
    ASSERT_TRUE(title && message);
    EXPECT_EQ(Comp<Text>(title).text(), "New game");
    EXPECT_EQ(Comp<Text>(message).text(), "Your progress will be lost.");
    Button* yes = &Comp<Button>(popup->FindDeep("yes"));
    Button* no = &Comp<Button>(popup->FindDeep("no"));
    EXPECT_EQ(ui.focused(), yes) << "the first button takes the focus";
    EXPECT_EQ(ui.openPopups(), 1u);

    // This is the centre of the button underneath, which would count the click if the shade let it
    // through.
    Click({960, 540});
    EXPECT_EQ(below, 0) << "the pop-up's shade takes clicks meant for what is below";
    Key("Right");
    EXPECT_EQ(ui.focused(), no);
    Key("Return");
    // Arrives when the pop-up is already answered. It must neither answer again nor press the
    // button underneath, whose count has to be exactly 1 after the last click of the test.
    Key("Return");
    EXPECT_EQ(calls, std::vector<std::string>{"no"}) << "one answer only";
    // The pop-up leaves this count as soon as it is answered, while its object may stay in the
    // scene until the hide animation is over.
    EXPECT_EQ(ui.openPopups(), 0u);
    host.Run(30);
    EXPECT_EQ(engine.scene().Find("Popup_confirm"), nullptr) << "gone after its hide animation";
    Click({960, 540});
    EXPECT_EQ(below, 1);
}

TEST_F(UiFixture, AModalViewTakesTheKeysThePointerAndBackFromEverythingItCovers) {
    int clicks[4] = {};
    // Centred at x 960 - 700 = 260, while the panel spans 560 to 1360. Nothing of the panel lies
    // over this button, so it is the modal view that must keep keys and pointer away from it.
    Button* under = &MakeButton("under", {-700, 0}, &clicks[0]);
    // A screen on its own canvas over the first, smaller than the screen.
    auto& screen = engine.scene().CreateGameObject("Screen");
    screen.AddComponent<Canvas>().sortingOrder = 10;
    screen.AddComponent<RectTransform>();
    auto& panel = engine.scene().CreateGameObject("Panel", &screen).AddComponent<RectTransform>();
    panel.setSizeDelta({800, 600});
    auto& view = panel.gameObject().AddComponent<View>();
    view.modal = true;
    int backs = 0;
    view.onBack = [&] { ++backs; };
    // Like MakeButton, but with a parent of choice, because these buttons belong in the panel or
    // on another canvas.
    auto button = [&](const char* name, GameObject& parent, glm::vec2 at, int* counter) -> Button& {
        auto& r = engine.scene().CreateGameObject(name, &parent).AddComponent<RectTransform>();
        r.setAnchoredPosition(at);
        r.setSizeDelta({200, 100});
        r.gameObject().AddComponent<Image>();
        auto& b = r.gameObject().AddComponent<Button>();
        b.onClick = [counter] { ++*counter; };
        return b;
    };
    Button* a = &button("a", panel.gameObject(), {0, 100}, &clicks[1]);
    Button* b = &button("b", panel.gameObject(), {0, -100}, &clicks[2]);
    // Hidden first, so the covered button can hold the focus and the takeover by the opening view
    // shows.
    view.SetVisibleImmediately(false);
    ui.Focus(under);
    host.Run(1);
    EXPECT_EQ(ui.topModal(), nullptr);

    view.Show();
    host.Run(1);
    EXPECT_EQ(ui.topModal(), &view);
    EXPECT_EQ(ui.focused(), a) << "the screen on top takes the focus on its first control";
    // The two Lefts would reach the covered button if it were a candidate; Down and Up then go to
    // b and back.
    for (const char* key : {"Left", "Left", "Down", "Up"}) Key(key);
    EXPECT_EQ(ui.focused(), a) << "the covered button is out of reach of the arrows";
    Key("Down");
    EXPECT_EQ(ui.focused(), b);
    Key("Return");
    EXPECT_EQ(clicks[2], 1);
    Click({960 - 700, 540});
    EXPECT_EQ(clicks[0], 0) << "nor can the pointer reach it";
    Key("Escape");
    EXPECT_EQ(backs, 1);
    input.Push(InputEvent::PadButton(true, 0, "b"));
    host.Run(1);
    // Holds for the frame of the press; the next frame, which brings the release, clears it.
    EXPECT_TRUE(ui.backTaken()) << "others can tell that back was used";
    input.Push(InputEvent::PadButton(false, 0, "b"));
    host.Run(1);
    EXPECT_FALSE(ui.backTaken());
    EXPECT_EQ(backs, 2) << "the pad's B goes back too";

    // A second screen over it, then closed: the first gets its focus back.
    auto& over = engine.scene().CreateGameObject("Over");
    over.AddComponent<Canvas>().sortingOrder = 20;
    over.AddComponent<RectTransform>();
    // On an active object the view counts as shown without a call to Show(). It has no onBack, and
    // Escape must still stop here instead of falling through to the view below.
    auto& overView = over.AddComponent<View>();
    overView.modal = true;
    Button* c = &button("c", over, {0, 0}, &clicks[3]);
    host.Run(1);
    EXPECT_EQ(ui.topModal(), &overView);
    EXPECT_EQ(ui.focused(), c);
    Key("Escape");
    EXPECT_EQ(backs, 2) << "back goes to the screen on top only";
    // The focus was on b when this screen came up, not on a, the first control, so a restored
    // focus can be told from a newly chosen one.
    overView.SetVisibleImmediately(false);
    host.Run(1);
    EXPECT_EQ(ui.topModal(), &view);
    EXPECT_EQ(ui.focused(), b) << "the covered screen's focus comes back";

    view.SetVisibleImmediately(false);
    host.Run(1);
    EXPECT_EQ(ui.topModal(), nullptr);
    Click({960 - 700, 540});
    EXPECT_EQ(clicks[0], 1) << "with the screens closed the button below answers again";
}

TEST_F(UiFixture, APopupOpensOnItsChosenButtonAndBackAnswersWithItsCancelButton) {
    ui.RegisterPopupTemplate("PopUp", PopupTemplate{});
    struct Case {
        const char* name;
        // Indices into the list of buttons; -1 for cancel means the last one.
        int focus, cancel;
        const char* focused;
        const char* answer;
    };
    // With two buttons the valid indices are 0 and 1, so 7 falls back to the first button and 9 to
    // the last.
    const Case cases[] = {
        {"defaults: the first focused, back is the last", 0, -1, "yes", "no"},
        {"a destructive question opens on No", 1, 1, "no", "no"},
        {"out-of-range indices fall back", 7, 9, "yes", "no"},
    };
    for (const Case& k : cases) {
        // The callbacks refer to this turn's list, so its pop-up has to be answered and gone
        // before the turn ends; the 30 frames at the bottom of the loop see to that.
        std::vector<std::string> calls;
        PopupOptions options;
        options.focusButton = k.focus;
        options.cancelButton = k.cancel;
        GameObject* popup = ui.ShowPopup("PopUp", "", "sure?",
                                         {{"yes", "Yes", [&] { calls.push_back("yes"); }},
                                          {"no", "No", [&] { calls.push_back("no"); }}},
                                         options);
        ASSERT_TRUE(popup) << k.name;
        host.Run(1);
        ASSERT_TRUE(ui.focused()) << k.name;
        EXPECT_EQ(ui.focused()->gameObject().name(), k.focused) << k.name;
        Key("Escape");
        EXPECT_EQ(calls, std::vector<std::string>{k.answer}) << k.name;
        EXPECT_EQ(ui.openPopups(), 0u) << k.name;
        host.Run(30);
    }
}

TEST_F(UiFixture, ButtonsShowTheirFocusedAndPressedPictures) {
    int clicks = 0;
    Button& b = MakeButton("b", {0, 0}, &clicks);
    // Sprites with nothing but a name, which is enough to tell the pictures apart.
    auto picture = [](const char* name) {
        auto s = std::make_shared<Sprite>();
        s->name = name;
        return s;
    };
    b.highlightedSprite = picture("focus");
    b.pressedSprite = picture("pressed");
    EXPECT_EQ(b.stateSprite(), nullptr) << "at rest the Image's own sprite stands";
    ui.Focus(&b);
    ASSERT_TRUE(b.stateSprite());
    EXPECT_EQ(b.stateSprite()->name, "focus");
    input.Push(InputEvent::PointerAt(960, 540));
    input.Push(InputEvent::Pointer(true));
    // The button is now focused and pressed at once, and the pressed picture has to win.
    host.Run(1);
    ASSERT_TRUE(b.stateSprite());
    EXPECT_EQ(b.stateSprite()->name, "pressed");
    b.pressedSprite = nullptr;
    EXPECT_EQ(b.stateSprite()->name, "focus") << "without a pressed picture the focused one stays";
    input.Push(InputEvent::Pointer(false));
    host.Run(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, QueuedAndTimedPopupsAndClicksSwitchedOff) {
    ui.RegisterPopupTemplate("PopUp", PopupTemplate{});
    std::vector<std::string> calls;
    GameObject* first = ui.ShowPopup("PopUp", "", "first", {{"Ok", "Ok", [&] { calls.push_back("first"); }}});
    ASSERT_TRUE(first);
    // The last braces fill the first two options: the time after which the pop-up closes by
    // itself, and whether it waits its turn.
    EXPECT_EQ(ui.ShowPopup("PopUp", "", "second", {{"Ok", "Ok", [&] { calls.push_back("second"); }}}, {-1.0f, true}), nullptr)
        << "a queued pop-up waits";
    EXPECT_EQ(ui.openPopups(), 1u);
    // Return is dropped, not stored: the pop-up stays open and is answered by the next Return
    // after clicks are back on.
    ui.setClicksEnabled(false);
    Key("Return");
    EXPECT_TRUE(calls.empty()) << "clicks are off";
    ui.setClicksEnabled(true);
    Key("Return");
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    host.Run(2);
    ASSERT_EQ(ui.openPopups(), 1u) << "the queued one comes up";
    Key("Return");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    // One that closes by itself after half a second of real time, also while the game is paused.
    engine.time().timeScale = 0.0f;
    ASSERT_TRUE(ui.ShowPopup("PopUp", "", "note", {}, {0.5f, false}));
    // 20 frames are 0.33 s, short of the half second; 40 are 0.67 s, past it.
    host.Run(20);
    EXPECT_EQ(ui.openPopups(), 1u);
    host.Run(20);
    EXPECT_EQ(ui.openPopups(), 0u);
}

TEST_F(UiFixture, ScreenPointsConvertToARectanglesOwnUnits) {
    input.setScreenSize(960, 540);  // canvas scale 0.5
    auto& slot = Element("slot");
    slot.setPivot({0, 0});
    slot.setSizeDelta({200, 100});
    ui.Layout();
    // Pivot at its lower-left corner, on the screen's centre; 100 x 50 pixels.
    EXPECT_EQ(slot.ScreenToLocal({480, 270}), glm::vec2(0, 0));
    // Pixels from the pivot are divided by the scale: (530 - 480) / 0.5 = 100 and (295 - 270) /
    // 0.5 = 50. Points outside are not clamped, as the -20 shows.
    EXPECT_EQ(slot.ScreenToLocal({530, 295}), glm::vec2(100, 50));
    EXPECT_EQ(slot.ScreenToLocal({470, 270}), glm::vec2(-20, 0));
    // The slot spans x 480 to 580 and y 270 to 320. The points keep a pixel away from the far
    // edges, so the test does not settle whether an edge belongs to the rectangle.
    EXPECT_TRUE(slot.Contains({579, 319}));
    EXPECT_FALSE(slot.Contains({581, 270}));
    EXPECT_FALSE(slot.Contains({500, 321}));
}

TEST_F(UiFixture, ALabelsPreferredHeightGrowsWithItsLines) {
    if (!ui.font()) GTEST_SKIP() << "no font";
    auto& r = Element("credits");
    auto& text = r.gameObject().AddComponent<Text>();
    text.setFontSize(40);
    text.setText("Inward");
    // The height of one line, the unit for the checks below; 600 is the width at which the text
    // wraps.
    const float one = ui.PreferredHeight(text, 600);
    EXPECT_GT(one, 40.0f);
    text.setText("Inward\nA walk into nested rooms\n\nMusic, pictures and voices made by the game's own tools, "
                 "written out in a line long enough to wrap more than once at this width");
    const float many = ui.PreferredHeight(text, 600);
    EXPECT_GE(many, one * 6) << "four lines of its own and at least two of wrapping";
    // The empty line has to take a full line too: a smaller gap would leave a remainder.
    EXPECT_FLOAT_EQ(std::fmod(many, one), 0.0f) << "whole lines";
    EXPECT_LT(ui.PreferredHeight(text, 1800), many) << "a wider label needs fewer lines";
}

TEST_F(UiFixture, ADraggedElementFollowsThePointerInsideItsParent) {
    input.setScreenSize(960, 540);
    auto& panel = Element("bolas");
    panel.setAnchors({0, 0}, {0, 0});
    panel.setPivot({0, 0});
    panel.setAnchoredPosition({100, 100});
    panel.setSizeDelta({800, 200});
    auto& ball = Element("bola", &panel.gameObject());
    // Anchored at the corner opposite the panel's pivot, (800, 200) away, so a point measured from
    // that pivot cannot simply be used as the anchored position.
    ball.setAnchors({1, 1}, {1, 1});
    // ScreenToLocal needs the panel's rectangle on the screen, so this layout comes first; the
    // second one moves the ball's rectangle.
    ui.Layout();
    const glm::vec2 pointer(300, 120);  // screen pixels
    // At scale 0.5 the panel's corner is at pixel (50, 50), so the pointer is at (250 / 0.5, 70 /
    // 0.5) = (500, 140) in the panel, which is (-300, -60) from the ball's anchor.
    ball.SetLocalPointPosition(panel.ScreenToLocal(pointer));
    ui.Layout();
    const glm::vec4 r = ball.screenRect();
    // The pivot is left in the middle, so the centre must match whatever size the ball has.
    EXPECT_NEAR(r.x + r.z * 0.5f, pointer.x, 1e-3f);
    EXPECT_NEAR(r.y + r.w * 0.5f, pointer.y, 1e-3f);
}
