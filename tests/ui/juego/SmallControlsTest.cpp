// The small controls: focus markers that follow the pointer and the focus, selector arrows on the
// left and right keys, the stage button's press animation, the custom pointer, the achievement hook,
// and the helpers behind the interface (slot templates, the UI atlas).
#include <nlohmann/json.hpp>

#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/AlwaysOnTopCustomMousePointer.h"
#include "character/GameInputManager.h"
#include "ui/AtlasUI.h"
#include "ui/Boton.h"
#include "objects/BotonAnimController.h"
#include "ui/EventUtility.h"
#include "ui/UIButtonLateral.h"
#include "ui/UITemplate.h"
#include "ui/juego/UiJuegoFixture.h"

using namespace uijuego;

namespace {

// Adds a separate menu canvas to the in-game fixture, with helpers to place buttons on it and to
// tap keys.
class SmallControlsTest : public UiJuegoTest {
protected:
    engine::GameObject* canvas = nullptr;

    void SetUp() override {
        // Runs first, since the canvas is created in the scene that the base fixture prepares.
        UiJuegoTest::SetUp();
        canvas = &engine.scene().CreateGameObject("Menu");
        canvas->AddComponent<engine::Canvas>().sortingOrder = 50;
        canvas->AddComponent<engine::RectTransform>();
    }
    // The position is an offset from the middle of the screen, 960 by 540: a button at (0, 200) is
    // reached by a pointer at (960, 740). The scene owns the button and callers only hold a
    // reference.
    engine::Button& MakeButton(const char* name, glm::vec2 at) {
        auto& o = engine.scene().CreateGameObject(name, canvas);
        auto& rect = o.AddComponent<engine::RectTransform>();
        rect.setAnchoredPosition(at);
        rect.setSizeDelta({200, 100});
        o.AddComponent<engine::Image>();
        return o.AddComponent<engine::Button>();
    }
    // A tap over two frames, down in one and up in the next, so that a control reading the keys
    // once a frame sees both changes.
    void Key(const char* name) {
        input.Push(engine::InputEvent::Key(true, name));
        Frames(1);
        input.Push(engine::InputEvent::Key(false, name));
        Frames(1);
    }
};

}  // namespace

TEST_F(SmallControlsTest, TheFocusMarkerFollowsThePointerFromButtonToButton) {
    canvas->AddComponent<EventUtility>();
    engine::GameObject* marks[2] = {};
    engine::Button* buttons[2] = {&MakeButton("Jugar", {0, 200}), &MakeButton("Salir", {0, -200})};
    for (int i = 0; i < 2; ++i) {
        // Both markers are children of their button and carry the name in MARCA, which is how a
        // Boton with no marker assigned finds its own.
        marks[i] = &engine.scene().CreateGameObject(EventUtility::MARCA, &buttons[i]->gameObject());
        marks[i]->AddComponent<engine::RectTransform>();
        // The second finds its marker by name.
        auto& boton = buttons[i]->gameObject().AddComponent<Boton>();
        if (i == 0) boton.marca = marks[i];
    }
    Frames(2);
    EXPECT_FALSE(marks[0]->activeSelf()) << "hidden when it comes to life";
    EXPECT_FALSE(marks[1]->activeSelf());
    struct Step {
        glm::vec2 pointer;
        engine::Button* focused;
        bool mark0, mark1;
    };
    // The buttons are 100 high, so they cover y from 690 to 790 and from 290 to 390. The third
    // pointer position is outside both: the focus stays where it was, and the marker follows the
    // focus rather than the pointer.
    const Step steps[] = {
        {{960, 740}, buttons[0], true, false},  // over the first
        {{960, 340}, buttons[1], false, true},  // over the second
        {{100, 100}, buttons[1], false, true},  // leaving changes nothing
        {{960, 740}, buttons[0], true, false},  // and back
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << s.pointer.x << "," << s.pointer.y);
        PointerTo(s.pointer);
        Frames(2);
        EXPECT_EQ(uiSystem.focused(), s.focused);
        EXPECT_EQ(marks[0]->activeSelf(), s.mark0);
        EXPECT_EQ(marks[1]->activeSelf(), s.mark1);
    }
}

// The click counts are running totals. A row that repeats the numbers of the row above it
// therefore expects no new click.
TEST_F(SmallControlsTest, ASelectorArrowClicksOnItsOwnKeyOnlyWhileFocused) {
    int clicks[2] = {0, 0};
    // One above the other, so the left and right keys move no focus between them.
    engine::Button& left = MakeButton("anterior", {0, 300});
    engine::Button& right = MakeButton("siguiente", {0, -300});
    left.onClick = [&] { ++clicks[0]; };
    right.onClick = [&] { ++clicks[1]; };
    auto& leftArrow = left.gameObject().AddComponent<UIButtonLateral>();
    leftArrow.side = UIButtonLateral::SIDE::LEFT;
    leftArrow.input = &mando;
    auto& rightArrow = right.gameObject().AddComponent<UIButtonLateral>();
    rightArrow.side = UIButtonLateral::SIDE::RIGHT;
    rightArrow.input = &mando;
    struct Step {
        engine::Button* focus;
        const char* key;
        int left, right;
    };
    const Step steps[] = {
        {nullptr, "Right", 0, 0},  // nothing focused
        {&right, "Right", 0, 1},   // the right arrow on its key
        {&right, "Left", 0, 1},    // not on the other key
        {&left, "Left", 1, 1},     // the left arrow on its key
        {&left, "Up", 1, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        // A null focus leaves no button focused, so the first row shows that the key alone is not
        // enough.
        uiSystem.Focus(s.focus);
        Frames(1);
        Key(s.key);
        EXPECT_EQ(clicks[0], s.left);
        EXPECT_EQ(clicks[1], s.right);
    }
    uiSystem.Focus(&right);
    Frames(1);
    // The arrow is known to be selected before it is disabled, so the missing click is due to
    // interactable and not to lost focus.
    EXPECT_TRUE(rightArrow.Selected());
    right.interactable = false;
    Key("Right");
    EXPECT_EQ(clicks[1], 1) << "a disabled arrow does not click";
}

TEST_F(SmallControlsTest, PulsarPlaysThePressAnimationFromItsStart) {
    assets.Picture("Escenarios/elementos/sombra_boton", 3);
    // Three frames of 2 by 2 pixels. The press clip plays frames 1 and 2 for 0.2 s each, 0.4 s in
    // all, so after 0.3 s it should be about three quarters through.
    const nlohmann::json meta = {
        {"texture", "Escenarios/elementos/sombra_boton"},
        {"pixelsPerUnit", 128},
        {"frames", {{0, 0, 2, 2}, {2, 0, 2, 2}, {0, 2, 2, 2}}},
        {"clips",
         {{{"name", "idle"}, {"frames", {0}}, {"frameDuration", 0.1}, {"loop", true}},
          {{"name", BotonAnimController::ANIM_PULSAR}, {"frames", {1, 2}}, {"frameDuration", 0.2}}}}};
    auto sheet = engine::SpriteSheet::Parse(meta, resources, "sombra_boton");
    ASSERT_TRUE(sheet);
    auto& o = engine.scene().CreateGameObject("boton_1");
    o.AddComponent<engine::SpriteRenderer>();
    auto& animator = o.AddComponent<engine::Animator>();
    animator.setSheet(sheet);
    auto& anim = o.AddComponent<BotonAnimController>();
    // Begins in another clip, so the state check after Pulsar shows a real change.
    animator.Play("idle");
    anim.Pulsar();
    EXPECT_EQ(animator.currentState(), BotonAnimController::ANIM_PULSAR);
    Seconds(0.3);
    EXPECT_GT(animator.normalizedTime(), 0.5f);
    // The same clip is already playing here, so this call must rewind it and not merely leave it
    // running.
    anim.Pulsar();
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.0f) << "from its start again";

    // With no Animator on its object, pressing does nothing but log. The second press shows that
    // the message is not repeated.
    auto& bare = engine.scene().CreateGameObject("boton_2").AddComponent<BotonAnimController>();
    bare.Pulsar();
    bare.Pulsar();
    EXPECT_EQ(log.Count("boton_2 has no animator"), 1);
}

TEST_F(SmallControlsTest, TheCustomPointerFollowsThePointerAndStaysAboveItsSiblings) {
    auto& pointer = engine.scene().CreateGameObject("puntero", canvas);
    auto& rect = pointer.AddComponent<engine::RectTransform>();
    rect.setSizeDelta({48, 48});
    // Starts at a depth of 5, so the zero expected later shows that the component flattens it.
    pointer.transform().setLocalPosition({0, 0, 5});
    pointer.AddComponent<AlwaysOnTopCustomMousePointer>().input = &mando;
    // A child made later goes after the pointer in the canvas's list, so the pointer has to move
    // itself back to the end.
    MakeButton("later", {0, 0});
    PointerTo({500, 300});
    Frames(2);
    EXPECT_NEAR(ScreenCentre(rect).x, 500.0f, 0.5f);
    EXPECT_NEAR(ScreenCentre(rect).y, 300.0f, 0.5f);
    EXPECT_FLOAT_EQ(pointer.transform().localPosition().z, 0.0f);
    EXPECT_EQ(canvas->children().back().get(), &pointer) << "moved after the sibling made later";
    // A second position shows that the pointer keeps following and is not just placed once.
    PointerTo({1800, 1000});
    Frames(2);
    EXPECT_NEAR(ScreenCentre(rect).x, 1800.0f, 0.5f);
    EXPECT_NEAR(ScreenCentre(rect).y, 1000.0f, 0.5f);
}

TEST_F(SmallControlsTest, AchievementsReachTheServiceAndNumbersThatNameNoneAreDropped) {
    std::vector<int> unlocked;
    int started = 0;
    // The services are static and these lambdas capture locals by reference. ResetForTests below
    // must clear them before the test returns, or they would outlive what they refer to.
    PlatformManager::startService = [&] { ++started; };
    PlatformManager::unlockService = [&](int a) { unlocked.push_back(a); };
    PlatformManager::StartPlatform();
    EXPECT_EQ(started, 1);
    // 0 and 11 are the ends of the accepted range. The numbers just outside it, -1 and 12, are
    // logged and never reach the service.
    for (int a : {0, 11, -1, 12}) PlatformManager::UnlockAchievement(a);
    PlatformManager::UnlockAchievement(PlatformManager::Achievement::NEW_ACHIEVEMENT_1_9);
    EXPECT_EQ(unlocked, (std::vector<int>{0, 11, 9}));
    EXPECT_EQ(log.Count("No achievement"), 2);
    PlatformManager::ResetForTests();
    PlatformManager::StartPlatform();  // no service: nothing happens
    // A valid number with no service behind it, which must be dropped without a crash.
    PlatformManager::UnlockAchievement(3);
    EXPECT_EQ(started, 1);
}

TEST_F(SmallControlsTest, ATemplateCopyCarriesItsTreeAndStaysApartFromTheTemplate) {
    auto& templ = engine.scene().CreateGameObject("hueco", canvas);
    auto& rect = templ.AddComponent<engine::RectTransform>();
    rect.setAnchors({0, 0.5f}, {0, 0.5f});
    rect.setSizeDelta({90, 90});
    templ.AddComponent<engine::CanvasGroup>().setAlpha(0.5f);
    auto& ball = engine.scene().CreateGameObject("bola", &templ);
    ball.AddComponent<engine::RectTransform>().setAnchoredPosition({3, 4});
    ball.AddComponent<engine::Image>().setColor({1, 0, 0, 1});
    ball.AddComponent<engine::Text>().setText("x");
    // The ball and the template are switched off separately, so the copy has to carry the state of
    // each object and not only the root's.
    ball.SetActive(false);
    templ.SetActive(false);

    // The copy becomes the last child of the given parent. It is a tree of its own, so the changes
    // made to its ball below must not show in the template's.
    engine::GameObject& copy = UITemplate::Instantiate(templ, *canvas);
    EXPECT_EQ(canvas->children().back().get(), &copy);
    EXPECT_EQ(copy.name(), "hueco");
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(Comp<engine::RectTransform>(&copy).sizeDelta(), glm::vec2(90, 90));
    EXPECT_EQ(Comp<engine::RectTransform>(&copy).anchorMin(), glm::vec2(0, 0.5f));
    EXPECT_FLOAT_EQ(Comp<engine::CanvasGroup>(&copy).alpha(), 0.5f);
    engine::GameObject* copiedBall = copy.Find("bola");
    ASSERT_NE(copiedBall, nullptr);
    EXPECT_FALSE(copiedBall->activeSelf());
    EXPECT_EQ(Comp<engine::RectTransform>(copiedBall).anchoredPosition(), glm::vec2(3, 4));
    EXPECT_EQ(Comp<engine::Image>(copiedBall).color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(Comp<engine::Text>(copiedBall).text(), "x");
    copiedBall->SetActive(true);
    Comp<engine::RectTransform>(copiedBall).setAnchoredPosition({9, 9});
    EXPECT_FALSE(ball.activeSelf());
    EXPECT_EQ(Comp<engine::RectTransform>(&ball).anchoredPosition(), glm::vec2(3, 4));
}

TEST_F(SmallControlsTest, TheAtlasLoadsWhatItListsAndReportsWhatIsMissing) {
    auto atlas = AtlasUI::Load(resources);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->size(), 16u);
    ASSERT_TRUE(atlas->GetSprite("m_tuto3-2"));
    EXPECT_EQ(atlas->GetSprite("m_tuto3-2")->name, "UI/m_tuto3-2");
    // Asked for twice: both calls give null, but the missing name is reported only the first time.
    EXPECT_EQ(atlas->GetSprite("controles1_m"), nullptr);
    EXPECT_EQ(atlas->GetSprite("controles1_m"), nullptr);
    EXPECT_EQ(log.Count("No sprite controles1_m"), 1) << "logged once";

    struct Case {
        const char* name;
        const char* text;
        const char* logged;
        // npos can never be a real count, so it stands for a load that returned null. An atlas
        // that did load is compared by its size, even when some of its entries failed.
        std::size_t sprites;  // npos: no atlas
    };
    // Text that does not parse, or that has no list, gives no atlas at all. In the third case a
    // loads, b has no picture and c is a number instead of a path, so one sprite is left and the
    // atlas still stands.
    const Case cases[] = {
        {"not JSON", "{\"sprites\": ", "lists no sprites", std::string::npos},
        {"no list", "{\"name\": \"atlasUI\"}", "lists no sprites", std::string::npos},
        {"a missing picture", "{\"sprites\": {\"a\": \"UI/bola\", \"b\": \"UI/none\", \"c\": 7}}", "Sprite b of", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The distance from the start of the array is the row's index, so each case gets a path of
        // its own, from atlas_0 to atlas_2, and cannot be handed the result of an earlier one.
        const std::string path = std::string("UI/atlas_") + std::to_string(&c - cases);
        std::ofstream(assets.dir / (path + ".json")) << c.text;
        auto loaded = AtlasUI::Load(resources, path);
        EXPECT_GT(log.Count(c.logged), 0);
        EXPECT_EQ(loaded ? loaded->size() : std::string::npos, c.sprites);
    }
    // No file was written at this path, unlike the cases above, so the result is null and the log
    // names the path asked for.
    EXPECT_EQ(AtlasUI::Load(resources, "UI/nothing_here"), nullptr);
    EXPECT_EQ(log.Count("No atlas at UI/nothing_here"), 1);
}
