/*
 * Follows the title menu from its screen capture to the start of play, with the game's operations
 * recorded in juego and a real camera under a CameraController. Init shows the menu and calls back
 * once the capture is done, and StartMenu lets it accept a key. That key opens the eyes and runs
 * two zooms of the face, 5 s and then 2 s, after which play begins. Reset puts the closed face
 * back, even in the middle of a zoom, and keys are refused until StartMenu is called again.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "stage/CameraController.h"
#include "ui/MenuIngame.h"
#include "ui/MenuPrincipal.h"
#include "ui/menus/MenusFixture.h"

using namespace menus_test;

namespace {

struct MenuPrincipalTest : MenusFixture {
    MenuPrincipal* menu = nullptr;
    CameraController* camara = nullptr;
    engine::Camera* camera = nullptr;
    int initDone = 0;

    void SetUp() override {
        MenusFixture::SetUp();
        auto& cam = engine.scene().CreateGameObject("Main Camera");
        camera = &cam.AddComponent<engine::Camera>();
        // Differs from the 5.0 the menu sets, so the later checks can tell that the menu changed
        // it.
        camera->setOrthographicSize(6.5f);
        camara = &cam.AddComponent<CameraController>();
        menu = &MenuPrincipal::Create(*root);
        menu->servicios = juego.Servicios();
        menu->camara = camara;
        menu->input = &mando;
    }
    // Five frames give the capture time to finish. The count is compared with its earlier value
    // because a test may call this again after Reset, and each Init must call back exactly once.
    void InitMenu() {
        const int before = initDone;
        menu->Init([this] { ++initDone; });
        host.Run(5);
        ASSERT_EQ(initDone, before + 1);
    }
    float CaretoAlpha() const { return menu->careto->GetComponent<engine::CanvasGroup>()->alpha(); }
};

}  // namespace

TEST_F(MenuPrincipalTest, InitShowsTheMenuAndCompletesOnlyAfterTheCapture) {
    EXPECT_FALSE(menu->gameObject().activeSelf()) << "built hidden";
    auto& pausa = MenuIngame::Create(*root);
    // Switched on first, so that finding it off below proves Init did it.
    pausa.SetMenuIngameEnabled(true);
    menu->menuIngame = &pausa;

    menu->Init([this] { ++initDone; });
    EXPECT_TRUE(menu->gameObject().activeSelf());
    EXPECT_FALSE(pausa.MenuIngameEnabled()) << "escape must not pause the game behind the title";
    EXPECT_EQ(initDone, 0) << "the capture waits for the game to draw";
    host.Run(5);
    EXPECT_EQ(initDone, 1);
    ASSERT_TRUE(menu->captura->sprite());
    EXPECT_EQ(menu->captura->sprite()->rect, glm::vec4(0, 0, 1920, 1080));
    EXPECT_FLOAT_EQ(menu->captura->transform().localScale().x, MenuPrincipal::ESCALA_CAPTURA);
    // Logo and hint stand at a quarter of the UI root's width, plus 120.
    for (engine::GameObject* o : {menu->goLogo, menu->textoAnyKey})
        EXPECT_FLOAT_EQ(o->GetComponent<engine::RectTransform>()->anchoredPosition().x, 1920.0f * 0.25f + 120.0f);
}

TEST_F(MenuPrincipalTest, AKeyOpensTheEyesZoomsThroughTheFaceAndHandsOverToPlay) {
    InitMenu();
    // A key during the loading fade (before StartMenu) does nothing.
    Key("Space");
    EXPECT_TRUE(menu->cerrado);
    EXPECT_TRUE(juego.calls.empty());

    menu->StartMenu();
    EXPECT_EQ(juego.calls, std::vector<std::string>{"hidePauseButton"});
    juego.calls.clear();
    Key("Return");
    EXPECT_FALSE(menu->cerrado);
    EXPECT_FALSE(menu->buttonsEnabled);
    EXPECT_TRUE(menu->Abrir());
    EXPECT_EQ(menu->imgCareto->sprite(), menu->spriteAbierto);
    EXPECT_FALSE(menu->textoAnyKey->activeSelf());
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 5.0f);
    EXPECT_FALSE(camara->zoomEnabled);
    EXPECT_EQ(juego.calls, std::vector<std::string>{"shepard(on)"});

    // A second key while the face grows starts nothing more.
    Key("Return");
    // In-quint growth from 1 to 50 stays low for long and then shoots up: (4.8 / 5)^5 is about
    // 0.82, which puts the scale near 41, still under 50.
    Seconds(4.8f);
    EXPECT_GT(menu->careto->transform().localScale().x, 1.0f);
    EXPECT_LT(menu->careto->transform().localScale().x, 50.0f);
    EXPECT_TRUE(menu->captura->gameObject().activeSelf());
    Seconds(0.3f);  // the 5 s in-quint zoom has ended
    EXPECT_FALSE(menu->captura->gameObject().activeSelf());
    // The end of the first zoom silences the tone and sets the effects volume, but play has not
    // begun: checkInit and the rest must wait for the second zoom.
    EXPECT_EQ(juego.calls, (std::vector<std::string>{"shepard(on)", "shepard(off)", "effectsVolume(1,2)"}));
    EXPECT_TRUE(menu->gameObject().activeSelf());

    // The 2 s zoom from 50 to 150 is linear: 25 more every half second (an eased one slows down).
    Seconds(0.4f);
    const float s1 = menu->careto->transform().localScale().x;
    Seconds(0.5f);
    const float s2 = menu->careto->transform().localScale().x;
    Seconds(0.5f);
    const float s3 = menu->careto->transform().localScale().x;
    EXPECT_NEAR(s2 - s1, 25.0f, 0.5f);
    EXPECT_NEAR(s3 - s2, 25.0f, 0.5f);
    // The waits add up to 4.8 + 0.3 + 0.4 + 0.5 + 0.5 + 0.7 = 7.2 s, just past the 7 s of both
    // zooms.
    Seconds(0.7f);  // the rest of the 2 s zoom and fade
    EXPECT_FALSE(menu->gameObject().activeSelf());
    EXPECT_NEAR(CaretoAlpha(), 0.0f, 1e-4f);
    EXPECT_EQ(juego.calls, (std::vector<std::string>{"shepard(on)", "shepard(off)", "effectsVolume(1,2)", "checkInit",
                                                     "enableGame", "quieto", "menuMusic(off)", "initGame"}));
    EXPECT_TRUE(camara->zoomEnabled);
}

TEST_F(MenuPrincipalTest, ResetReturnsToClosedEyesAndAcceptsNoKeyUntilStarted) {
    InitMenu();
    menu->StartMenu();
    Key("Space");
    // Longer than the 7 s of both zooms, so Reset starts from a title that has finished and hidden
    // itself.
    Seconds(8.0f);
    ASSERT_FALSE(menu->gameObject().activeSelf());

    // Puts the camera in a state unlike the title's, so the checks below see what Reset changes.
    camara->zoomEnabled = true;
    camera->setOrthographicSize(7.0f);
    menu->Reset();
    EXPECT_TRUE(menu->cerrado);
    EXPECT_FALSE(menu->buttonsEnabled);
    EXPECT_FALSE(menu->Abrir());
    EXPECT_EQ(menu->imgCareto->sprite(), menu->spriteCerrado);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 5.0f);
    EXPECT_FALSE(camara->zoomEnabled);
    EXPECT_EQ(menu->careto->transform().localScale(), glm::vec3(1.0f));
    EXPECT_FLOAT_EQ(CaretoAlpha(), 1.0f);
    EXPECT_TRUE(menu->textoAnyKey->activeSelf());
    EXPECT_TRUE(menu->captura->gameObject().activeSelf());

    juego.calls.clear();
    InitMenu();
    Key("Space");
    EXPECT_TRUE(menu->cerrado) << "not accepting before StartMenu";
    menu->StartMenu();
    Key("Space");
    EXPECT_FALSE(menu->cerrado);
}

TEST_F(MenuPrincipalTest, ResetDuringTheZoomStopsItSoPlayDoesNotStartBehindTheMenu) {
    InitMenu();
    menu->StartMenu();
    Key("Space");
    // Still inside the first zoom, which lasts 5 s.
    Seconds(2.0f);
    menu->Reset();
    // Cleared after Reset, so what the key and Reset themselves called does not count.
    juego.calls.clear();
    // Outlasts everything that was left of both zooms, so a tween or callback that survived Reset
    // would show up here.
    Seconds(8.0f);
    EXPECT_TRUE(juego.calls.empty()) << "the cancelled zoom must not start the game";
    EXPECT_EQ(menu->careto->transform().localScale(), glm::vec3(1.0f));
}
