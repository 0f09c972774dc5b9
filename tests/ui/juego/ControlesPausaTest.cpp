// The pause menu's control pictures with the keyboard and with a pad, on the in-game fixture's engine:
// the bound keys on the keyboard's pictures, the pad's pictures with its letter, and the keyboard's
// pictures with their keys named where the asset build lacks a pad's picture.
#include <array>
#include <fstream>
#include <map>

#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/AtlasUI.h"
#include "ui/ControlesPausa.h"
#include "ui/juego/UiJuegoFixture.h"

using namespace uijuego;

TEST_F(UiJuegoTest, PauseControlsWithoutAPadsPictureKeepTheKeyboardsWithItsKeysNamed) {
    using A = MapaTeclas;
    // The keyboard's three pictures and the pad's walking one only.
    std::string atlas = "{\"name\": \"atlasUI\", \"sprites\": {";
    // Each Picture call takes the next number, 40 to 43. The comma test below relies on that call
    // running first: shade is 41 after the first name, so only later names get a separator.
    int shade = 40;
    for (const char* name : {"controles1_m", "controles2_m", "controles3_m", "controles1_mando"}) {
        assets.Picture(std::string("UI/") + name, shade++);
        atlas += std::string(shade > 41 ? ", " : "") + "\"" + name + "\": \"UI/" + name + "\"";
    }
    // The text still has two open braces, the sprite list's and the root's, closed here. The
    // temporary stream closes at the end of the statement, so the file is complete before
    // AtlasUI::Load reads it.
    std::ofstream(assets.dir / "UI" / "atlasUI.json") << atlas << "}}";
    resources.Release("UI/atlasUI");

    engine::GameObject& vista = engine.scene().CreateGameObject("PausaView");
    vista.SetParent(root);
    // Starts as null pointers, filled by the loop. The scene's objects own the images; the array
    // only points at them.
    std::array<engine::Image*, ControlesPausa::DIBUJOS> images{};
    for (int i = 0; i < ControlesPausa::DIBUJOS; ++i) {
        engine::GameObject& o = engine.scene().CreateGameObject("control" + std::to_string(i));
        o.SetParent(&vista);
        o.AddComponent<engine::RectTransform>().setSizeDelta({360, 240});
        images[std::size_t(i)] = &o.AddComponent<engine::Image>();
    }
    ControlesPausa& controles = vista.AddComponent<ControlesPausa>(images, AtlasUI::Load(resources));
    UserData settings;
    // Only the jump key is bound here, so the four arrows expected below come from the bindings a
    // fresh UserData has.
    settings.keys.Asignar(A::SALTO, "j");
    controles.ajustes = &settings;

    // Gathers the labels of all the pictures in one map. merge keeps the first entry for an
    // action, so the result has one text for each action whichever picture shows it.
    auto escritas = [&] {
        std::map<A::Accion, std::string> out;
        for (const RotulosTeclas& r : controles.rotulos()) out.merge(r.Escritas());
        return out;
    };
    // An image with no sprite gives an empty name, so a missing picture fails the comparison
    // instead of dereferencing null.
    auto dibujo = [&](int i) { return images[std::size_t(i)]->sprite() ? images[std::size_t(i)]->sprite()->name : ""; };

    controles.Refresh();
    EXPECT_EQ(escritas(), (std::map<A::Accion, std::string>{{A::ADELANTE, "\xE2\x86\x91"},
                                                            {A::ATRAS, "\xE2\x86\x93"},
                                                            {A::IZQUIERDA, "\xE2\x86\x90"},
                                                            {A::DERECHA, "\xE2\x86\x92"},
                                                            {A::SALTO, "J"}}));
    EXPECT_EQ(dibujo(0), "UI/controles1_m");

    PadInUse("nintendo");
    controles.Refresh();
    EXPECT_TRUE(controles.conMando());
    EXPECT_EQ(dibujo(0), "UI/controles1_mando") << "the pad's walking picture";
    EXPECT_EQ(dibujo(1), "UI/controles2_m") << "no pad picture for the side steps: the keyboard's";
    EXPECT_EQ(dibujo(2), "UI/controles3_m");
    // Forward and back were named over the first picture, which is now the pad's, so the five
    // labels drop to three.
    EXPECT_EQ(escritas(), (std::map<A::Accion, std::string>{{A::IZQUIERDA, "\xE2\x86\x90"},
                                                            {A::DERECHA, "\xE2\x86\x92"},
                                                            {A::SALTO, "J"}}))
        << "the keys named on the keyboard's pictures, none over the pad's";
    // A fatal check, since the next line dereferences the pointer.
    ASSERT_NE(controles.letraSur(), nullptr);
    EXPECT_FALSE(controles.letraSur()->gameObject().activeInHierarchy()) << "no pad letter over a key";
}
