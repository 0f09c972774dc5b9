// Panel pictures and object sprites: the transparent opening, determinism, per-panel differences.
#include "ElementPainter.h"
#include "PanelPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace inward::assetgen {
namespace {

// Chebyshev distance of pixel (x, y)'s centre from the picture's centre, in pixels.
double Ring(int x, int y, int size) {
    // The larger of the two axis distances makes points of equal distance form a square, the shape
    // of the opening. With size 256, pixel (128, 100) is 0.5 off in x and 27.5 off in y, so the
    // result is 27.5.
    return std::max(std::abs(x + 0.5 - size / 2.0), std::abs(y + 0.5 - size / 2.0));
}

// The parameter is a panel id; the test runs once for each id in the list below.
class PanelOpening : public ::testing::TestWithParam<const char*> {};

TEST_P(PanelOpening, CentreQuarterIsTransparentAndTheRoomAroundItOpaque) {
    constexpr int size = 256;
    // The order is 30 for each id, whatever number the id carries, so the differences between runs
    // come from the id.
    Image img = PanelPainter::Paint(PanelPainter::SpecFor(GetParam(), 30), size);
    // At size 256 this is 32. Pixels with a distance below 31 must be clear, a block of 62 by 62,
    // and those above 33 must be solid. The two rings between, at 31.5 and 32.5, may hold blended
    // edge pixels and are not checked.
    const double half = size / 8.0;  // the opening spans a quarter of the picture
    int transparent = 0, opaque = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double r = Ring(x, y, size);
            const int a = img.AlphaAt(x, y);
            if (r < half - 1) {
                ASSERT_EQ(a, 0) << "inside the opening at " << x << "," << y;
                ++transparent;
            } else if (r > half + 1) {
                ASSERT_EQ(a, 255) << "room not opaque at " << x << "," << y;
                ++opaque;
            }
        }
    }
    // The counts show that both branches were reached, so the test cannot pass by checking
    // nothing.
    EXPECT_GT(transparent, 0);
    EXPECT_GT(opaque, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryArea, PanelOpening,
                         ::testing::Values("despertar_01", "sala_luces_14", "sala_caras_29", "sala_notas_50",
                                           "sala_teleport_90", "vuelta_130", "escenario_final",
                                           "escenario_final_oscuro", "game_end_1", "game_end_1_M", "rueda_71"));

TEST(PanelPainter, SamePanelGivesSameBytesAndNeighboursDiffer) {
    // The encoded PNG bytes are compared, so the encoder must give the same result each time as
    // well as the painter. The third panel differs from the first two in both id and order.
    auto a = PanelPainter::Paint(PanelPainter::SpecFor("sala_notas_40", 40), 192).EncodePng();
    auto b = PanelPainter::Paint(PanelPainter::SpecFor("sala_notas_40", 40), 192).EncodePng();
    auto c = PanelPainter::Paint(PanelPainter::SpecFor("sala_notas_41", 41), 192).EncodePng();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c) << "two panels of one area must be told apart";
}

TEST(PanelPainter, AreaFromIdKeywordsThenFromOrder) {
    struct Case { const char* id; int order; Area area; };
    // A known word in the id wins over the order: sala_luces_90 is Lights. Without such a word the
    // order decides, so "pasillo" is Start at 9 and Lights at 15. The _M ending changes Ending to
    // EndingMemory at the same order, 165.
    const Case cases[] = {
        {"despertar_03", 3, Area::Start},          {"pasillo_09", 9, Area::Start},
        {"pasillo_15", 15, Area::Lights},          {"sala_caras_30", 30, Area::Faces},
        {"pasaje_60", 60, Area::Notes},            {"pasaje_100", 100, Area::Teleport},
        {"vuelta_140", 140, Area::Final},          {"sala_luces_90", 90, Area::Lights},
        {"escenario_final", 0, Area::LoopLight},   {"escenario_final_oscuro", 0, Area::LoopDark},
        {"game_end_2", 165, Area::Ending},         {"game_end_2_M", 165, Area::EndingMemory},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PanelPainter::AreaFor(c.id, c.order), c.area) << c.id;
    }
    EXPECT_TRUE(PanelPainter::SpecFor("sala_rueda_71", 71).wheel);
    // The ending number is read from the id: game_end_3_M gives 3, although its order is 166.
    EXPECT_EQ(PanelPainter::SpecFor("game_end_3_M", 166).endingNumber, 3);
}

TEST(ElementPainter, KeywordsChooseTheDrawing) {
    struct Case { const char* name; const char* kind; bool pressed; };
    // Several names hold more than one known word, so the order in which words are tried matters:
    // pulsador_aro is a "boton" and not an "aro", triple_marca_2 is "triple" and not "marca", and
    // simbolo_rombo is "simbolo" although its path starts with "aros". A name with no known word
    // falls back to "generic".
    const Case cases[] = {
        {"pulsador_aro", "boton", false},            {"pulsador_aro_pulsado", "boton", true},
        {"aros/aro_notas_51", "aro", false},          {"aros/aros_cara/aro_cara3", "aro", false},
        {"btnotas/sol_on", "btnotas", true},          {"btnotas/sol_off", "btnotas", false},
        {"interruptor_luz_encendido", "interruptor_luz", true}, {"interruptor", "interruptor", false},
        {"baldosa_giro", "baldosa", false},           {"puerta_lados_izq", "puerta", false},
        {"palo_bola2", "palo", false},                {"bolaluz", "bolaluz", false},
        {"fragmento_recuerdo", "fragmento", false},   {"triple_marca_2", "triple", false},
        {"marca_pulpo_1_on", "marca", true},          {"teleport_salida", "teleport_salida", false},
        {"aros/simbolos/simbolo_rombo", "simbolo", false}, {"cosa_sin_nombre", "generic", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ElementPainter::KindOf(c.name), c.kind) << c.name;
        EXPECT_EQ(ElementPainter::IsPressedName(c.name), c.pressed) << c.name;
    }
}

TEST(ElementPainter, PressedAndNormalSpritesDifferAndAreNotEmpty) {
    for (const char* base : {"pulsador_bola", "interruptor", "baldosa_lados", "btnotas/re"}) {
        const std::string b = base;
        // rfind with position 0 tests for a prefix. Notes mark both states, so "btnotas/re"
        // becomes re_off and re_on, while other sprites use the bare name and add _pulsado when
        // pressed.
        const bool note = b.rfind("btnotas/", 0) == 0;
        auto normal = ElementPainter::Paint(note ? b + "_off" : b);
        auto pressed = ElementPainter::Paint(note ? b + "_on" : b + "_pulsado");
        const auto n = normal.image.ToRgba(), p = pressed.image.ToRgba();
        EXPECT_NE(n, p) << base;
        // One blank picture would still differ from a drawn one, so the comparison above is not
        // enough; here the normal sprite must have at least one byte that is not zero.
        EXPECT_TRUE(std::any_of(n.begin(), n.end(), [](uint8_t v) { return v > 0; })) << base;
    }
}

}  // namespace
}  // namespace inward::assetgen
