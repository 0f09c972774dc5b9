// The pause menu's control pictures in the game built by the real bootstrap on the asset build: the
// keys written on them are the keys bound now, and while a pad is in use the pictures are the pad's.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameRunFixture.h"
#include "app/MainController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/View.h"
#include "ui/ControlesPausa.h"
#include "ui/MenuIngame.h"

using namespace e2e;

namespace {

std::map<MapaTeclas::Accion, std::string> Escritas(const ControlesPausa& controles) {
    std::map<MapaTeclas::Accion, std::string> out;
    for (const RotulosTeclas& r : controles.rotulos()) out.merge(r.Escritas());
    return out;
}

}  // namespace

TEST_F(GameRun, ThePauseMenusControlPicturesShowTheBoundKeysAndThePadInUse) {
    LiveGame game(Data());
    game.Seconds(2.5f);
    MenuIngame* menu = MenuIngame::instance;
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->imgControlJump, nullptr);
    engine::GameObject* vista = menu->gameObject().FindDeep("PausaView");
    ASSERT_NE(vista, nullptr);
    ControlesPausa* controles = vista->GetComponent<ControlesPausa>();
    ASSERT_NE(controles, nullptr);
    game.Key("Escape", true);
    game.Frames(2);
    game.Key("Escape", false);
    game.Seconds(1.0f);
    ASSERT_TRUE(menu->view && menu->view->visible()) << "the pause menu shows";

    using A = MapaTeclas;
    EXPECT_EQ(Escritas(*controles), (std::map<A::Accion, std::string>{{A::ADELANTE, "\xE2\x86\x91"},
                                                                      {A::ATRAS, "\xE2\x86\x93"},
                                                                      {A::IZQUIERDA, "\xE2\x86\x90"},
                                                                      {A::DERECHA, "\xE2\x86\x92"},
                                                                      {A::SALTO, "SPACE"}}));
    const auto keyboardJump = menu->imgControlJump->sprite();
    ASSERT_NE(keyboardJump, nullptr);

    // Rebound while the menu shows (as the settings opened from it do): the pictures follow at once.
    MainController::instance->userSettingsData.keys.Asignar(A::SALTO, "j");
    MainController::instance->userSettingsData.keys.Asignar(A::IZQUIERDA, "left shift");
    game.Frames(2);
    EXPECT_EQ(Escritas(*controles)[A::SALTO], "J");
    EXPECT_EQ(Escritas(*controles)[A::IZQUIERDA], "LEFT SHIFT");
    EXPECT_EQ(Escritas(*controles)[A::DERECHA], "\xE2\x86\x92");

    // A pad's button: the pad's pictures, no keys, that pad's letter on the south button.
    const struct {
        const char* family;
        const char* letter;
    } pads[] = {{"playstation", "\xC3\x97"}, {"nintendo", "B"}, {"xbox", "A"}};
    int id = 0;
    for (const auto& p : pads) {
        SCOPED_TRACE(p.family);
        game.PadInUse(id++, p.family);
        EXPECT_TRUE(controles->conMando());
        EXPECT_TRUE(Escritas(*controles).empty()) << "no keys over the pad";
        ASSERT_NE(controles->letraSur(), nullptr);
        EXPECT_TRUE(controles->letraSur()->gameObject().activeInHierarchy());
        EXPECT_EQ(controles->letraSur()->text(), p.letter);
        EXPECT_NE(menu->imgControlJump->sprite(), keyboardJump) << "the pad's picture";
        EXPECT_NE(menu->imgControlJump->sprite(), nullptr);
    }

    // A key: the keyboard's pictures with the keys bound now.
    game.Key("Left", true);
    game.Frames(2);
    game.Key("Left", false);
    game.Frames(2);
    EXPECT_FALSE(controles->conMando());
    EXPECT_EQ(menu->imgControlJump->sprite(), keyboardJump);
    EXPECT_FALSE(controles->letraSur()->gameObject().activeInHierarchy());
    EXPECT_EQ(Escritas(*controles)[A::SALTO], "J");
    MainController::instance->OnRunEnded();
}
