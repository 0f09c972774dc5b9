// The tutorial overlay: frame sequences and their flipping, placement per tutorial inside the safe
// area, fades and what CurrentTutorial reports meanwhile, the 16 s self-hide, immediate hides and the
// reset, the bound keys written on its pictures and the pad's pictures.
#include <map>

#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/AtlasUI.h"
#include "ui/RotulosTeclas.h"
#include "ui/juego/UiJuegoFixture.h"

using namespace uijuego;

namespace {

engine::RectTransform& Picture(TutorialBase& t) {
    return Comp<engine::RectTransform>(&Must(t.imgTuto).gameObject());
}
float Opacity(TutorialBase& t) {
    return Comp<engine::CanvasGroup>(&Must(t.imgTuto).gameObject()).alpha();
}
bool Shown(TutorialBase& t) {
    return Must(t.imgTuto).gameObject().activeSelf();
}

}  // namespace

TEST_F(UiJuegoTest, EachTutorialFlipsThroughItsFramesEveryHalfSecondAndWraps) {
    struct Case {
        int tuto;
        int sequence;
    };
    // 3 and 4 share a sequence.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 3}, Case{5, 4}}) {
        SCOPED_TRACE(c.tuto);
        tutorial->HideTuto(nullptr, true);
        tutorial->ShowTuto(c.tuto);
        const auto names = TutorialBase::FrameNames(c.sequence);
        ASSERT_FALSE(names.empty());
        // Active once the 0.4 s fade-in has run; the frame count starts there.
        int frames = 0;
        while (tutorial->CurrentTutorial() != c.tuto && frames++ < 60) Frames(1);
        ASSERT_EQ(tutorial->CurrentTutorial(), c.tuto);
        Seconds(0.25);
        for (std::size_t i = 0; i <= names.size(); ++i) {
            SCOPED_TRACE(i);
            const std::string expected = "UI/m_" + names[i % names.size()];
            ASSERT_TRUE(tutorial->imgTuto->sprite());
            EXPECT_EQ(tutorial->imgTuto->sprite()->name, expected);
            EXPECT_EQ(tutorial->CurrentIndex(), int(i % names.size()));
            Seconds(0.5);
        }
    }
}

TEST_F(UiJuegoTest, FrameSequencesRepeatTheirPicturesAsAuthored) {
    auto count = [](const std::vector<std::string>& names, const std::string& name) {
        return int(std::count(names.begin(), names.end(), name));
    };
    EXPECT_EQ(TutorialBase::FrameNames(1).size(), 8u);
    EXPECT_EQ(count(TutorialBase::FrameNames(1), "tuto1-2"), 6);
    EXPECT_EQ(TutorialBase::FrameNames(2).size(), 6u);
    EXPECT_EQ(TutorialBase::FrameNames(3),
              (std::vector<std::string>{"tuto3-1", "tuto3-1", "tuto3-2", "tuto3-2", "tuto3-2", "tuto3-2", "tuto3-2",
                                        "tuto3-2", "tuto3-1", "tuto3-1", "tuto3-3", "tuto3-3", "tuto3-3", "tuto3-3",
                                        "tuto3-3", "tuto3-3"}));
    EXPECT_EQ(TutorialBase::FrameNames(4).front(), "tuto4-1");
    EXPECT_EQ(count(TutorialBase::FrameNames(4), "tuto4-2"), 4);
    EXPECT_TRUE(TutorialBase::FrameNames(5).empty());
}

// Clear space a card keeps from a screen edge, in pixels: a fair share of the shorter side, so a card
// never touches an edge, and not so much that it drifts away from the edge it belongs to.
::testing::AssertionResult Margen(float gap, glm::ivec2 screen, const char* edge) {
    const float shorter = float(std::min(screen.x, screen.y));
    if (gap >= 0.025f * shorter - 0.5f && gap <= 0.06f * shorter + 0.5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << gap << " px from the " << edge << " edge of " << screen.x << "x" << screen.y
                                         << ", want 2.5% to 6% of " << shorter;
}

TEST_F(UiJuegoTest, EachTutorialSitsAgainstItsScreenEdgeInsideTheSafeArea) {
    // A 512x320 picture, centred anchors, on the 1920x1080 reference: left edge -1216, right 1216, top 700.
    // Against those edges the 1.5-times picture (768x480) would reach 8 px past the side, so it moves
    // in until it lies inside the safe area, as far from each edge it sits against as from the others.
    struct Case {
        int tuto;
        int side;  // -1 against the left edge, 1 the right, 0 centred
        bool top;  // against the top edge, else centred in height
    };
    const Case cases[] = {{1, -1, false}, {2, 1, false}, {3, -1, true}, {4, -1, true}, {5, 0, true}, {42, 0, true}};
    float margin = -1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tuto);
        tutorial->HideTuto(nullptr, true);
        tutorial->ShowTuto(c.tuto);
        Frames(1);
        EXPECT_EQ(tutorial->imgTuto->transform().localScale(), glm::vec3(1.5f, 1.5f, 1.0f));
        const glm::vec4 r = Picture(*tutorial).screenRect();  // pixels from the bottom-left
        EXPECT_NEAR(r.z, 768.0f, 0.5f);
        const float left = r.x, right = 1920.0f - (r.x + r.z), top = 1080.0f - (r.y + r.w);
        if (c.side == 0) {
            EXPECT_NEAR(left, right, 0.5f) << "centred";
        }
        if (!c.top) {
            EXPECT_NEAR(top, r.y, 0.5f) << "centred in height";
        }
        if (c.side != 0) {
            const float gap = c.side < 0 ? left : right;
            EXPECT_TRUE(Margen(gap, {1920, 1080}, c.side < 0 ? "left" : "right"));
            if (margin < 0.0f) margin = gap;
            EXPECT_NEAR(gap, margin, 0.5f) << "the same margin at every edge";
        }
        if (c.top) {
            EXPECT_TRUE(Margen(top, {1920, 1080}, "top"));
            EXPECT_NEAR(top, margin, 0.5f) << "the same margin at every edge";
        }
    }
    // An unknown number keeps the pictures of the tutorial before it.
    ASSERT_TRUE(tutorial->imgTuto->sprite());
    EXPECT_EQ(tutorial->imgTuto->sprite()->name, "UI/m_tuto4-1");
}

TEST_F(UiJuegoTest, EveryTutorialLiesWhollyOnScreenAtEveryShapeOfWindow) {
    // Inside the safe margin on every side; on a very small screen the picture draws smaller rather
    // than reach past it.
    const glm::ivec2 screens[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {2560, 1080}, {800, 1280}, {480, 360}};
    for (const glm::ivec2 size : screens) {
        input.setScreenSize(size.x, size.y);
        Frames(1);
        const float least = 0.025f * float(std::min(size.x, size.y)) - 0.5f;
        for (int tuto = 1; tuto <= 5; ++tuto) {
            SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + " tutorial " + std::to_string(tuto));
            tutorial->HideTuto(nullptr, true);
            tutorial->ShowTuto(tuto);
            Frames(1);
            const glm::vec4 r = Picture(*tutorial).screenRect();  // pixels, scale included
            EXPECT_GT(r.z, float(std::min(size.x, size.y)) * 0.3f) << "still a card one can read";
            EXPECT_GE(r.x, least) << "left";
            EXPECT_GE(r.y, least) << "bottom";
            EXPECT_GE(float(size.x) - (r.x + r.z), least) << "right";
            EXPECT_GE(float(size.y) - (r.y + r.w), least) << "top";
        }
    }
}

TEST_F(UiJuegoTest, AShownTutorialMovesBackInsideTheSafeAreaWhenTheWindowChangesShape) {
    tutorial->ShowTuto(TutorialBase::TUTO_SALTO);
    Seconds(0.5);
    input.setScreenSize(1024, 768);
    Frames(2);
    const glm::vec4 r = Picture(*tutorial).screenRect();
    EXPECT_TRUE(Margen(1024.0f - (r.x + r.z), {1024, 768}, "right")) << "against the right edge of the new screen";
    EXPECT_EQ(tutorial->CurrentTutorial(), TutorialBase::TUTO_SALTO) << "still shown";
}

TEST_F(UiJuegoTest, CurrentTutorialIsNoneWhileFadingAndAReplacedTutorialFadesOutFirst) {
    EXPECT_FALSE(Shown(*tutorial)) << "hidden at rest";
    EXPECT_FLOAT_EQ(Picture(*tutorial).anchoredPosition().y, TutorialBase::REST_Y);
    tutorial->ShowTuto(TutorialBase::TUTO_SALTO);
    EXPECT_TRUE(Shown(*tutorial));
    Seconds(0.3);
    EXPECT_EQ(tutorial->CurrentTutorial(), TutorialBase::TUTO_NINGUNO);
    EXPECT_GT(Opacity(*tutorial), 0.0f);
    Seconds(0.15);
    EXPECT_EQ(tutorial->CurrentTutorial(), TutorialBase::TUTO_SALTO);
    EXPECT_FLOAT_EQ(Opacity(*tutorial), 1.0f);

    tutorial->ShowTuto(TutorialBase::TUTO_GIRO);
    EXPECT_EQ(tutorial->CurrentTutorial(), TutorialBase::TUTO_NINGUNO);
    Seconds(0.3);
    EXPECT_LT(Opacity(*tutorial), 1.0f) << "the jump fades out";
    // Both against their edges: the jump's on the right, half-way up; the turn's in the top-left corner.
    const glm::vec2 jump = Picture(*tutorial).anchoredPosition();
    EXPECT_GT(jump.x, 400.0f) << "still where the jump was";
    EXPECT_NEAR(jump.y, 0.0f, 1e-3f);
    Seconds(0.15);
    EXPECT_NEAR(Picture(*tutorial).anchoredPosition().x, -jump.x, 1e-3f) << "the turn fades in";
    EXPECT_GT(Picture(*tutorial).anchoredPosition().y, 200.0f);
    EXPECT_EQ(tutorial->CurrentTutorial(), TutorialBase::TUTO_NINGUNO);
    Seconds(0.45);
    EXPECT_EQ(tutorial->CurrentTutorial(), TutorialBase::TUTO_GIRO);
}

TEST_F(UiJuegoTest, EveryTutorialButWalkingHidesItselfAfterSixteenSeconds) {
    for (int tuto = 1; tuto <= 5; ++tuto) {
        SCOPED_TRACE(tuto);
        tutorial->HideTuto(nullptr, true);
        tutorial->ShowTuto(tuto);
        Seconds(0.45);
        ASSERT_EQ(tutorial->CurrentTutorial(), tuto);
        Seconds(15.9);
        EXPECT_EQ(tutorial->CurrentTutorial(), tuto);
        Seconds(0.2);
        const bool stays = tuto == TutorialBase::TUTO_AVANZAR_RETROCEDER;
        EXPECT_EQ(tutorial->CurrentTutorial(), stays ? tuto : TutorialBase::TUTO_NINGUNO);
        Seconds(0.45);
        EXPECT_EQ(Shown(*tutorial), stays);
        if (stays) {
            Seconds(30.0);
            EXPECT_EQ(tutorial->CurrentTutorial(), tuto) << "until a caller hides it";
        }
    }
}

TEST_F(UiJuegoTest, HideTutoFadesOrHidesAtOnceAndThenCallsBack) {
    struct Case {
        bool inmediate;
        double callbackAfter;
    };
    for (const Case c : {Case{true, 0.0}, Case{false, 0.4}}) {
        SCOPED_TRACE(c.inmediate);
        tutorial->ShowTuto(TutorialBase::TUTO_RATON);
        Seconds(0.5);
        double calledAt = -1.0;
        const double t0 = Now();
        tutorial->HideTuto([&] { calledAt = Now(); }, c.inmediate);
        EXPECT_EQ(tutorial->CurrentTutorial(), TutorialBase::TUTO_NINGUNO);
        Seconds(0.5);
        EXPECT_NEAR(calledAt - t0, c.callbackAfter, 0.03);
        EXPECT_FALSE(Shown(*tutorial));
        EXPECT_FLOAT_EQ(Opacity(*tutorial), 0.0f);
    }
}

TEST_F(UiJuegoTest, ResetHidesAtOnceWithoutTheCallbackAndPutsThePictureBack) {
    tutorial->ShowTuto(TutorialBase::TUTO_SALTO);
    Seconds(0.5);
    int called = 0;
    tutorial->HideTuto([&] { ++called; }, false);
    Seconds(0.1);
    tutorial->Reset();
    Seconds(0.6);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(Shown(*tutorial));
    EXPECT_FLOAT_EQ(Opacity(*tutorial), 0.0f);
    EXPECT_FLOAT_EQ(Picture(*tutorial).anchoredPosition().y, TutorialBase::REST_Y);
    EXPECT_EQ(tutorial->CurrentTutorial(), TutorialBase::TUTO_NINGUNO);
}

TEST_F(UiJuegoTest, WithoutAnAtlasTutorialsStillRunButDrawNothing) {
    std::filesystem::remove(assets.dir / "UI" / "atlasUI.json");
    resources.Release("UI/atlasUI");
    TutorialBase& bare = InGameLayout::BuildTutorialBase(*root, &resources);
    EXPECT_EQ(bare.atlasUI, nullptr);
    Frames(1);
    EXPECT_EQ(log.Count("No UI atlas"), 1);
    bare.ShowTuto(TutorialBase::TUTO_SALTO);
    Seconds(0.5);
    EXPECT_EQ(bare.CurrentTutorial(), TutorialBase::TUTO_SALTO);
    EXPECT_FALSE(bare.imgTuto->enabled()) << "no blank box";
    EXPECT_EQ(TutorialBase::instance, &bare) << "the last one to come to life";
}

TEST_F(UiJuegoTest, ThePadLineNamesThePadsOwnButtonsForEachTutorial) {
    // Names are text keys (translated with the tables); a south button's letter is printed on it.
    struct Case {
        int tuto;
        const char* family;
        const char* key;
        const char* buttons;  // with no text table loaded here: the key itself, or the letter
    };
    const Case cases[] = {
        {TutorialBase::TUTO_SALTO, "xbox", "", "A"},
        {TutorialBase::TUTO_SALTO, "playstation", "txtMandoCruz", "txtMandoCruz"},
        {TutorialBase::TUTO_SALTO, "nintendo", "", "B"},
        {TutorialBase::TUTO_SALTO, "generic", "", "A"},
        {TutorialBase::TUTO_AVANZAR_RETROCEDER, "xbox", "txtMandoCruceta", "txtMandoCruceta"},
        {TutorialBase::TUTO_AVANZAR_RETROCEDER, "nintendo", "txtMandoCrucetaNintendo", "txtMandoCrucetaNintendo"},
        {TutorialBase::TUTO_LADOS, "playstation", "txtMandoCrucetaLados", "txtMandoCrucetaLados"},
        {TutorialBase::TUTO_GIRO, "nintendo", "txtMandoCrucetaNintendoLados", "txtMandoCrucetaNintendoLados"},
        {TutorialBase::TUTO_RATON, "xbox", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tuto) + " " + c.family);
        EXPECT_EQ(TutorialBase::ClaveMando(c.tuto, c.family), c.key);
        EXPECT_EQ(TutorialBase::BotonesMando(c.tuto, c.family), c.buttons);
        const std::string line = TutorialBase::PistaMando(c.tuto, c.family);
        if (*c.buttons) {
            EXPECT_NE(line.find(std::string(": ") + c.buttons), std::string::npos) << line;
        } else {
            EXPECT_EQ(line, "");
        }
    }
    EXPECT_EQ(TutorialBase::PistaMando(TutorialBase::TUTO_SALTO, ""), "") << "no pad in use, no line";
}

namespace {

// The names the running tutorial shows on its keys (only the labels that are on screen).
std::map<MapaTeclas::Accion, std::string> Escritas(const TutorialBase& t) {
    return t.CurrentRotulos() ? t.CurrentRotulos()->Escritas() : std::map<MapaTeclas::Accion, std::string>();
}

std::string SurVisible(const TutorialBase& t) {
    const RotulosTeclas* r = t.CurrentRotulos();
    engine::Text* letra = r ? r->letraSur() : nullptr;
    return letra && letra->gameObject().activeInHierarchy() ? letra->text() : std::string();
}

}  // namespace

TEST_F(UiJuegoTest, TheTutorialsKeysShowTheBoundKeysAndAPadsPicturesWithItsLetter) {
    using A = MapaTeclas;
    UserData settings;
    settings.keys.Asignar(A::SALTO, "j");
    settings.keys.Asignar(A::ADELANTE, "w");
    tutorial->ajustes = &settings;
    const char* down = "\xE2\x86\x93";
    const char* left = "\xE2\x86\x90";
    const char* right = "\xE2\x86\x92";
    struct Case {
        int tuto;
        std::map<A::Accion, std::string> keys;  // with the keyboard
        const char* frame;                        // the first frame's atlas name, keyboard
        const char* padFrame;                     // and with a pad
        const char* padLetter;                    // on the pad's south button (a Nintendo pad here)
    };
    const Case cases[] = {
        {1, {{A::ADELANTE, "W"}, {A::ATRAS, down}}, "UI/m_tuto1-1", "UI/m_tuto1-1_mando", ""},
        {2, {{A::SALTO, "J"}}, "UI/m_tuto2-1", "UI/m_tuto2-1_mando", "B"},
        {3, {{A::IZQUIERDA, left}, {A::DERECHA, right}}, "UI/m_tuto3-1", "UI/m_tuto3-1_mando", ""},
        {4, {{A::IZQUIERDA, left}, {A::DERECHA, right}}, "UI/m_tuto3-1", "UI/m_tuto3-1_mando", ""},
        {5, {}, "UI/m_tuto4-1", "UI/m_tuto4-1", ""},  // the pointer's: no keys, no pad picture
    };
    auto show = [&](int tuto) {
        tutorial->HideTuto(nullptr, true);
        tutorial->ShowTuto(tuto);
        Frames(1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tuto);
        show(c.tuto);
        EXPECT_EQ(Escritas(*tutorial), c.keys);
        EXPECT_EQ(SurVisible(*tutorial), "");
        ASSERT_TRUE(tutorial->imgTuto->sprite());
        EXPECT_EQ(tutorial->imgTuto->sprite()->name, c.frame);
    }
    EXPECT_EQ(tutorial->CurrentRotulos(), nullptr) << "the pointer's picture has no keys";

    // Rebound while it shows (the settings opened over play): the names follow the next frame.
    show(TutorialBase::TUTO_SALTO);
    settings.keys.Asignar(A::SALTO, "left shift");
    Frames(1);
    EXPECT_EQ(Escritas(*tutorial), (std::map<A::Accion, std::string>{{A::SALTO, "LEFT SHIFT"}}));
    settings.keys.Asignar(A::SALTO, "j");

    // A pad's button: the pad's pictures, no key names, that pad's letter on the jump's south button.
    PadInUse("nintendo");
    ASSERT_EQ(input.padInUse(), "nintendo");
    EXPECT_EQ(tutorial->imgTuto->sprite()->name, "UI/m_tuto2-1_mando") << "the shown tutorial turns to the pad at once";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("pad ") + std::to_string(c.tuto));
        show(c.tuto);
        EXPECT_TRUE(Escritas(*tutorial).empty()) << "no key names over the pad";
        EXPECT_EQ(SurVisible(*tutorial), c.padLetter);
        EXPECT_EQ(tutorial->imgTuto->sprite()->name, c.padFrame);
    }

    // A key: the keyboard's pictures and the bound keys again.
    show(TutorialBase::TUTO_AVANZAR_RETROCEDER);
    input.Push(engine::InputEvent::Key(true, "left"));
    Frames(1);
    input.Push(engine::InputEvent::Key(false, "left"));
    Frames(1);
    EXPECT_EQ(tutorial->imgTuto->sprite()->name, "UI/m_tuto1-1");
    EXPECT_EQ(Escritas(*tutorial), (std::map<A::Accion, std::string>{{A::ADELANTE, "W"}, {A::ATRAS, down}}));
}

TEST_F(UiJuegoTest, APressedKeysNameSinksWithItsKeyFrameByFrame) {
    struct Case {
        int tuto;
        MapaTeclas::Accion pressed, still;  // still: a key of the same picture never pressed (or the same)
    };
    const Case cases[] = {{TutorialBase::TUTO_SALTO, MapaTeclas::SALTO, MapaTeclas::SALTO},
                          {TutorialBase::TUTO_AVANZAR_RETROCEDER, MapaTeclas::ADELANTE, MapaTeclas::ATRAS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tuto);
        tutorial->HideTuto(nullptr, true);
        tutorial->ShowTuto(c.tuto);
        Frames(1);
        auto y = [&](MapaTeclas::Accion a) {
            for (const auto& k : Must(tutorial->CurrentRotulos()).teclas())
                if (k.accion == a) return Comp<engine::RectTransform>(&k.texto->gameObject()).anchoredPosition().y;
            ADD_FAILURE() << "no key for action " << a;
            return 0.0f;
        };
        const float up = y(c.pressed), other = y(c.still);
        const auto names = TutorialBase::FrameNames(c.tuto);
        // Through the frames: the pressed frames' key sits 6 card pixels lower, the rest stay.
        int frames = 0;
        while (tutorial->CurrentTutorial() != c.tuto && frames++ < 60) Frames(1);
        Seconds(0.25);
        for (std::size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            const bool down = TutorialBase::TeclaPulsada(names[i]) == c.pressed;
            EXPECT_NEAR(y(c.pressed), up - (down ? RotulosTeclas::HUNDIDO : 0.0f), 1e-3f);
            if (c.still != c.pressed) {
                EXPECT_NEAR(y(c.still), other, 1e-3f);
            }
            Seconds(0.5);
        }
    }
}

TEST_F(UiJuegoTest, WithoutThePadsPicturesAPadStillSeesTheKeyboardsWithTheKeysNamed) {
    // The atlas lists the keyboard's frames only.
    std::string atlas = "{\"name\": \"atlasUI\", \"sprites\": {";
    bool first = true;
    for (int s = 1; s <= 4; ++s)
        for (const std::string& name : TutorialBase::FrameNames(s)) {
            atlas += std::string(first ? "" : ", ") + "\"m_" + name + "\": \"UI/m_" + name + "\"";
            first = false;
        }
    std::ofstream(assets.dir / "UI" / "atlasUI.json") << atlas << "}}";
    resources.Release("UI/atlasUI");
    TutorialBase& bare = InGameLayout::BuildTutorialBase(*root, &resources);
    PadInUse("xbox");
    ASSERT_EQ(input.padInUse(), "xbox");
    bare.ShowTuto(TutorialBase::TUTO_SALTO);
    Frames(1);
    EXPECT_GE(log.Count("No sprite m_tuto2-1_mando"), 1) << "the missing picture is reported";
    ASSERT_TRUE(bare.imgTuto->sprite());
    EXPECT_EQ(bare.imgTuto->sprite()->name, "UI/m_tuto2-1");
    EXPECT_EQ(Escritas(bare), (std::map<MapaTeclas::Accion, std::string>{{MapaTeclas::SALTO, "SPACE"}}))
        << "no blank key: its name stays on it";
    EXPECT_EQ(SurVisible(bare), "");
}
