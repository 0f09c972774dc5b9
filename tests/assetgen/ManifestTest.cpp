// The real asset build: every resource the level, the texts and the code name is in the
// manifest and on disk with its size; panels keep their transparent quarter; the video plays.
#include "LevelNames.h"
#include "VideoEncoder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <set>

namespace inward::assetgen {
namespace {

namespace fs = std::filesystem;
// The built output. The names to look for come from the source tree's assets folder instead, so
// the build is checked against its input and not against itself.
const fs::path kAssets = INWARD_ASSET_DIR;

// Resources the code asks for by fixed path, whatever the level holds.
std::vector<std::string> CodeNames() {
    // These are manifest keys, written without a file extension. A ".sprite" entry is a key of its
    // own beside the picture's key, so both must be listed. The list is kept by hand: a fixed path
    // that is not added here goes unchecked unless the level names it too.
    std::vector<std::string> n = {
        "Escenarios/escenario_final", "Escenarios/escenario_final_oscuro", "Escenarios/elementos/palo_bola",
        "Escenarios/elementos/palo_bola2", "Escenarios/elementos/bolaluz",
        "Escenarios/elementos/aros/simbolos/simbolo_circulo", "Escenarios/elementos/aros/simbolos/simbolo_cuadrado",
        "Escenarios/elementos/aros/simbolos/simbolo_rombo", "Escenarios/elementos/aros/simbolos/simbolo_triangulo",
        "Escenarios/elementos/aros/aros_cara/aro_cara1", "Escenarios/elementos/aros/aros_cara/aro_cara2",
        "Escenarios/elementos/aros/aros_cara/aro_cara3", "Escenarios/elementos/aros/aros_cara/aro_cara4",
        "Puzzles/ConnectLines/RotationPuzzleTile", "Puzzles/ConnectLines/RotationPuzzleBall",
        "Puzzles/LightsOut/bola_gris_puzzle3", "Puzzles/LightsOut/bola_azul_puzzle3", "Puzzles/LightsOut/bola_blanca_puzzle3",
        "Puzzles/LightsOut/cuadricula_azul_puzzle3", "Puzzles/LightsOut/cuadricula_puzzle3", "Puzzles/Stop/bola_azul_puzzle4",
        "Puzzles/Stop/bola_blanca_puzzle4", "Puzzles/Stop/bola_gris_puzzle4", "Puzzles/Stop/linea_puzzle4",
        "Puzzles/Stop/linea_azul_puzzle4", "Puzzles/RotateBall/SpherePuzz", "Prefabs/EntradaTeletransporte",
        "Prefabs/SalidaTeletransporte", "Prefabs/SombraAnimada", "Prefabs/FlashPuerta", "Prefabs/FlashPuerta2",
        "Personaje/Personaja", "Personaje/Personaja.sprite", "Personaje/sombra", "Personaje/sombra.sprite", "UI/atlasUI",
        "Video/intro", "Levels/dataf", "Levels/datap", "Sonidos/SoundManager", "Sonidos/DiccionarioSonidosObjetos"};
    // Two pictures for each number: 1 gives "FlashBacks/1" and "FlashBacks/1_i", twelve names in
    // all.
    for (int i = 1; i <= 6; ++i) {
        n.push_back(fmt::format("FlashBacks/{}", i));
        n.push_back(fmt::format("FlashBacks/{}_i", i));
    }
    for (const char* ui : {"m_tuto1-1", "m_tuto1-2", "m_tuto2-1", "m_tuto2-2", "m_tuto3-1", "m_tuto3-2", "m_tuto3-3",
                           "m_tuto4-1", "m_tuto4-2", "m_tuto1-1_mando", "m_tuto1-2_mando", "m_tuto2-1_mando",
                           "m_tuto2-2_mando", "m_tuto3-1_mando", "m_tuto3-2_mando", "m_tuto3-3_mando", "controles1_m", "controles2_m", "controles3_m", "controles4_m",
                           "careto_cerrado", "careto_abierto", "logo", "hueco_bola", "bola", "hueco_recuerdo",
                           "bola_recuerdo", "boton_pausa", "puntero", "icono_carga", "boton_menu", "boton_menu_foco",
                           "boton_menu_pulsado", "flecha_izquierda", "flecha_izquierda_foco", "flecha_izquierda_pulsada",
                           "flecha_derecha", "flecha_derecha_foco", "flecha_derecha_pulsada", "slider_barra",
                           "slider_relleno", "slider_pomo"}) {
        n.push_back(std::string("UI/") + ui);
    }
    for (const char* lang : {"en", "de", "es", "it", "fr", "zh", "ja", "ru"}) {
        n.push_back(std::string("Textos/textos-") + lang);
    }
    for (const char* clip :
         {"musicaMenu", "loop1", "loop1b", "puzzle1", "acLoopCaras", "acLoopNotasMusicales", "acLoopTeletransporte",
          "acLoopFinal", "sonidoFlashBack", "sonidoPasosEscenarioAbierto", "sonidoPasosEscenarioCerrado",
          "sonidoCogerItem", "sonidoLoopBolaAzul", "sonidoColocarBolaAzulPuzzle", "sonidoPuzzleAciertaPosicion",
          "sonidoPuzzleWin", "sonidoBotonInterruptorOn", "sonidoBotonInterruptorOff", "sonidoBotonInterruptorOff2",
          "sonidoBotonLuzOn", "sonidoBotonLuzOff", "sonidoSecuencia1", "sonidoSecuencia2", "sonidoSecuencia3",
          "sonidoSecuenciaFallo", "sonidoPuertaMaderaOpen", "sonidoPuertaMaderaClose", "sonidoPuertaGiroOpen",
          "sonidoPuertaGiroClose", "sonidoIniciaSalto1", "sonidoGiroEscenario", "sonidoGiroAro", "sonidoGroupTrigger1",
          "sonidoLatido160", "sonidoLatido120", "sonidoLatido90", "sonidoLatido60", "sonidoPulsarTiles",
          "sonidoTeleEntrar", "sonidoTeleSalir", "sonidoAparecerEscenarios", "sonidoNeon1", "sonidoNeon2", "respirar",
          "shepardStatic", "shepardLoop", "loopBlanca", "loopNegra"}) {
        n.push_back(std::string("Sonidos/") + clip);
    }
    return n;
}

// Resources the shipped level and texts name.
std::vector<std::string> LevelNamesOf(const LevelNames& l) {
    // The scanned names are bare, so each kind gets the folder its manifest keys use. A wrong
    // prefix here would show up as a missing resource.
    std::vector<std::string> n;
    for (const auto& p : l.pictures) n.push_back("Escenarios/" + p);
    for (const auto& s : l.elementSprites) n.push_back("Escenarios/elementos/" + s);
    // One note stands for three resources: "do" asks for btnotas/do_on, btnotas/do_off and the
    // sound Sonidos/Notas/do.
    for (const auto& note : l.notes) {
        n.push_back("Escenarios/elementos/btnotas/" + note + "_on");
        n.push_back("Escenarios/elementos/btnotas/" + note + "_off");
        n.push_back("Sonidos/Notas/" + note);
    }
    for (const auto& k : l.clipKeys) n.push_back("Sonidos/Objetos/" + k);
    for (const auto& p : l.puzzles) {
        // Puzzles of type 0 and 1 have a model named after their id. For other types nothing is
        // added here; the fixed puzzle paths are in CodeNames().
        if (p.type == 0 || p.type == 1) n.push_back("Puzzles/Rotation/" + p.id);
    }
    for (const auto& [line, text] : l.subtitles) {
        if (line < 1 || line > 40) continue;
        n.push_back(fmt::format("Voces/{}_1", line));
        if ((line >= 5 && line <= 9) || line == 26) n.push_back(fmt::format("Voces/{}_2", line));
    }
    return n;
}

// Loads the manifest and scans the shipped level before each test. A skip or a fatal failure in
// SetUp keeps the test body from running, so the bodies can count on a manifest that parsed.
class RealBuild : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(kAssets / "manifest.json");
        if (!in) {
            GTEST_SKIP() << "no asset build at " << kAssets << " (configure with INWARD_BUILD_ASSETS=ON)";
        }
        // With exceptions turned off, bad JSON comes back as a discarded value, which the next
        // line turns into an ordinary test failure.
        manifest_ = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(manifest_.is_discarded());
        level_ = LevelScanner::Scan(fs::path(INWARD_SOURCE_DIR) / "assets");
    }
    // The manifest is const here, so operator[] cannot add a missing name and needs the key to
    // exist. That is why the tests ask contains() before they index the result.
    const nlohmann::json& Resources() const { return manifest_["resources"]; }
    nlohmann::json manifest_;
    LevelNames level_;
};

TEST_F(RealBuild, EveryNamedResourceIsInTheManifestAndOnDisk) {
    auto names = CodeNames();
    const auto fromLevel = LevelNamesOf(level_);
    names.insert(names.end(), fromLevel.begin(), fromLevel.end());
    // Without this check an unreadable level would add no names, and the test would pass on the
    // fixed list alone.
    ASSERT_FALSE(level_.panelIds.empty()) << "the shipped level has no panels";
    for (const auto& n : names) {
        ASSERT_TRUE(Resources().contains(n)) << n << " is missing from the manifest";
        const auto& e = Resources()[n];
        const fs::path file = kAssets / e["file"].get<std::string>();
        ASSERT_TRUE(fs::exists(file)) << file;
        // Comparing the recorded size with the file on disk catches a file that was cut short or
        // rewritten after the manifest was made.
        EXPECT_EQ(fs::file_size(file), e["bytes"].get<uint64_t>()) << n;
    }
    // Every one of the 40 lines has a voice when the texts carry all 40 subtitles.
    if (level_.subtitles.size() >= 40) {
        for (int line = 1; line <= 40; ++line) {
            EXPECT_TRUE(Resources().contains(fmt::format("Voces/{}_1", line))) << line;
        }
    }
}

TEST_F(RealBuild, EveryPanelPictureFramesTheNextAtAQuarterOfItsSize) {
    int checked = 0;
    // A copy, because the two fixed pictures are added to it. It is a set, so a picture the level
    // names as well is still checked once.
    auto pictures = level_.pictures;
    pictures.insert("escenario_final");
    pictures.insert("escenario_final_oscuro");
    for (const auto& p : pictures) {
        const auto path = kAssets / ("Escenarios/" + p + ".png");
        int w = 0, h = 0, n = 0;
        // The last argument asks for four channels whatever the file holds, so alpha is at a fixed
        // place; n receives the file's own channel count and is not used.
        unsigned char* px = stbi_load(path.string().c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr) << path;
        // The loop below uses i as both x and y and takes the quarter from w alone, which holds
        // only for a square picture.
        ASSERT_EQ(w, h) << p;
        // Four bytes a pixel in rows of w pixels, with alpha as the fourth byte. The sum is done
        // in size_t so that a large picture does not overflow int.
        const auto alpha = [&](int x, int y) { return px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3]; };
        // Along the middle row and column and a diagonal: clear inside the quarter, solid outside it.
        for (int i = 0; i < w; ++i) {
            // Distance of the pixel's centre from the picture's centre. At w = 1024, q is 128:
            // pixels 385 to 638 must be clear, those up to 382 and from 641 on must be solid, and
            // the two on each side of the edge are left unchecked so that the edge may be blended.
            const double r = std::fabs(i + 0.5 - w / 2.0);
            const double q = w / 8.0;
            // On the middle row and column the other coordinate is half a pixel off centre, and on
            // the diagonal both are equally far, so r by itself tells which side of the square
            // opening a sample is on.
            for (const auto& [x, y] : {std::pair{i, h / 2}, std::pair{w / 2, i}, std::pair{i, i}}) {
                if (r < q - 1) {
                    ASSERT_EQ(alpha(x, y), 0) << p << " at " << x << "," << y;
                } else if (r > q + 1) {
                    ASSERT_EQ(alpha(x, y), 255) << p << " at " << x << "," << y;
                }
            }
        }
        stbi_image_free(px);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(RealBuild, IntroVideoDecodesAndLastsTenToTwentySeconds) {
    ASSERT_TRUE(Resources().contains("Video/intro"));
    int frames = 0, w = 0, h = 0;
    double seconds = 0;
    // Probe fills frames, seconds, w and h through its arguments. The ASSERT stops the test on
    // failure, before values that were not read are compared.
    ASSERT_TRUE(VideoEncoder::Probe(kAssets / Resources()["Video/intro"]["file"].get<std::string>(), frames, seconds, w, h));
    EXPECT_GE(seconds, 10.0);
    EXPECT_LE(seconds, 20.0);
    // More than 200 frames in at most 20 seconds means an average above 10 frames a second, so a
    // video of the right length made of a few long frames fails.
    EXPECT_GT(frames, 200);
    EXPECT_EQ(w, 1280);
}

TEST_F(RealBuild, TeleportExitSheetCarriesItsArrivalAnimation) {
    // The file is opened by its path and not through the manifest. If it is absent there is
    // nothing to parse, the result is discarded, and the ASSERT below reports it.
    std::ifstream in(kAssets / "Escenarios/elementos/teleport_salida_anim.sprite.json");
    const auto meta = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(meta.is_discarded());
    std::set<std::string> clips;
    // The names go into a set, so the order of the clips in the file does not matter.
    for (const auto& c : meta["clips"]) clips.insert(c["name"].get<std::string>());
    EXPECT_TRUE(clips.count("BASE_SALIR"));
}

}  // namespace
}  // namespace inward::assetgen
