// The tutorials' key pictures in the game built by the real bootstrap on the asset build: the keys
// bound in the settings file are the names written on them, and while a pad is in use the pictures
// are the pad's, with that pad's letter on its south button.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameRunFixture.h"
#include "app/MainController.h"
#include "app/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stage/Escenario.h"
#include "ui/TutorialBase.h"

using namespace e2e;

namespace {

std::map<MapaTeclas::Accion, std::string> Escritas(const TutorialBase& t) {
    return t.CurrentRotulos() ? t.CurrentRotulos()->Escritas() : std::map<MapaTeclas::Accion, std::string>();
}

std::string Dibujo(const TutorialBase& t) {
    return t.imgTuto && t.imgTuto->sprite() ? t.imgTuto->sprite()->name : std::string();
}

}  // namespace

TEST_F(GameRun, TheTutorialsWriteTheKeysBoundInTheSettingsAndShowThePadInUse) {
    using A = MapaTeclas;
    fs::create_directories(Saves());
    UserData settings;
    settings.keys.Asignar(A::SALTO, "j");
    settings.keys.Asignar(A::ADELANTE, "w");
    DataFiles::Save(Saves() / "datau.json", settings.ToJson().dump());
    LiveGame game(Data());
    TutorialBase* tutorial = TutorialBase::instance;
    ASSERT_NE(tutorial, nullptr);
    // A new game: the walking tutorial first, W forward and Down back.
    ASSERT_GE(game.Until([&] { return tutorial->CurrentTutorial() == TutorialBase::TUTO_AVANZAR_RETROCEDER; }, 40 * 60), 0);
    EXPECT_EQ(Escritas(*tutorial), (std::map<A::Accion, std::string>{{A::ADELANTE, "W"}, {A::ATRAS, "\xE2\x86\x93"}}));

    // W walks her to the jump's limit, where its tutorial writes J.
    game.Key("W", true);
    ASSERT_GE(game.Until([&] { return tutorial->CurrentTutorial() == TutorialBase::TUTO_SALTO; }, 20 * 60), 0)
        << "no jump tutorial by z " << Escenario::instance->Z();
    game.Key("W", false);
    EXPECT_EQ(Escritas(*tutorial), (std::map<A::Accion, std::string>{{A::SALTO, "J"}}));
    EXPECT_EQ(Dibujo(*tutorial).rfind("UI/m_tuto2-", 0), 0u) << Dibujo(*tutorial);
    EXPECT_EQ(Dibujo(*tutorial).find("_mando"), std::string::npos) << "the keyboard's picture";

    // A PlayStation pad: its picture, no key names, the cross on the south button.
    game.PadInUse(0, "playstation");
    ASSERT_EQ(tutorial->CurrentTutorial(), TutorialBase::TUTO_SALTO);
    EXPECT_NE(Dibujo(*tutorial).find("_mando"), std::string::npos) << Dibujo(*tutorial);
    EXPECT_TRUE(Escritas(*tutorial).empty());
    const RotulosTeclas* rotulos = tutorial->CurrentRotulos();
    ASSERT_NE(rotulos, nullptr);
    ASSERT_NE(rotulos->letraSur(), nullptr);
    EXPECT_TRUE(rotulos->letraSur()->gameObject().activeInHierarchy());
    EXPECT_EQ(rotulos->letraSur()->text(), "\xC3\x97");

    // J itself: the keyboard again, and the jump made with it dismisses the tutorial as done.
    game.Key("J", true);
    game.Frames(2);
    EXPECT_EQ(Dibujo(*tutorial).find("_mando"), std::string::npos) << "the keyboard's picture again";
    game.Key("J", false);
    game.Seconds(0.6f);
    EXPECT_EQ(tutorial->CurrentTutorial(), TutorialBase::TUTO_NINGUNO);
    EXPECT_TRUE(MainController::instance->userGameData.tutoSalto);
    MainController::instance->OnRunEnded();
}
