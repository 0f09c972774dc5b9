// The whole generator on the fixture level: the manifest's form, names from the level made,
// unsafe names refused, the same bytes on every run, and only changed items rebuilt.
#include "Generator.h"
#include "OggWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace inward::assetgen {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class GeneratorRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One folder per process: CTest runs each test in its own process, maybe in parallel.
        root_ = fs::temp_directory_path() / ("inward_assetgen_test_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::copy(fs::path(INWARD_TEST_FIXTURES) / "assetgen/assets", root_ / "src", fs::copy_options::recursive);
        failuresA_ = Build("a");
    }
    static int Build(const std::string& out) {
        GeneratorOptions o;
        o.source = root_ / "src";
        o.out = root_ / out / "assets";
        o.cache = root_ / out / "cache";
        o.jobs = 2;
        o.panelSize = 128;
        return Generator(o).Run();
    }
    static nlohmann::json Manifest(const std::string& out) {
        return nlohmann::json::parse(Read(root_ / out / "assets/manifest.json"), nullptr, false);
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }
    static inline fs::path root_;
    static inline int failuresA_ = -1;
};

TEST_F(GeneratorRun, FixtureBuildHasEveryNamedResourceInTheManifest) {
    const auto m = Manifest("a");
    ASSERT_TRUE(m.is_object());
    ASSERT_EQ(m.size(), 1u);
    ASSERT_TRUE(m["resources"].is_object());
    for (const auto& [res, e] : m["resources"].items()) {
        ASSERT_EQ(e.size(), 2u) << res;
        const std::string file = e["file"];
        EXPECT_EQ(fs::path(file).parent_path().string() + "/" + fs::path(file).stem().string(), res);
        EXPECT_EQ(fs::file_size(root_ / "a/assets" / file), e["bytes"].get<uint64_t>()) << res;
    }
    EXPECT_TRUE(fs::exists(root_ / "a/assets/contact_sheet.png"));

    // Every name the fixture level, texts and code use is built.
    const auto r = m["resources"];
    for (const char* res :
         {"Escenarios/sala_prueba_1", "Escenarios/sala_luces_2", "Escenarios/game_end_1", "Escenarios/game_end_1_M",
          "Escenarios/game_end_2", "Escenarios/game_end_2_M", "Escenarios/escenario_final", "Escenarios/escenario_final_oscuro",
          "Escenarios/elementos/pulsador_rojo_pulsado", "Escenarios/elementos/base_palo", "Escenarios/elementos/aros/aro_prueba",
          "Escenarios/elementos/btnotas/do_on", "Escenarios/elementos/btnotas/sol5_off", "Escenarios/elementos/marca_2_on",
          "Sonidos/Notas/do", "Sonidos/Notas/sol5", "Sonidos/Objetos/murmullo_caras", "Sonidos/Objetos/sin_palabra_conocida",
          "Voces/1_1", "Voces/5_1", "Voces/5_2", "Voces/7_1", "Voces/7_2", "Puzzles/Rotation/puzzle_giro",
          "Puzzles/Rotation/puzzle_enredo", "Prefabs/Autor", "Levels/dataf", "Textos/textos-en", "Video/intro"}) {
        EXPECT_TRUE(r.contains(res)) << res;
    }
    // The two takes of a line differ in pace: the second is slower.
    const auto length = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto a = OggWriter::Decode(bytes);
        return a ? a->Seconds() : 0.0;
    };
    const double take1 = length(root_ / "a/assets/Voces/5_1.ogg"), take2 = length(root_ / "a/assets/Voces/5_2.ogg");
    EXPECT_GT(take1, 1.0);
    EXPECT_GT(take2, take1 * 1.03);
    // No voice for a line without text, and no rotation model for other puzzle kinds.
    EXPECT_FALSE(r.contains("Voces/2_1"));
    EXPECT_FALSE(r.contains("Puzzles/Rotation/puzzle_lineas"));

    // Names that would leave the asset folder are refused and counted as failures.
    EXPECT_EQ(failuresA_, 2) << "the panel \"../fuera\" and the sprite \"../../escapar\"";
    EXPECT_FALSE(fs::exists(root_ / "a/fuera.png"));
    EXPECT_FALSE(fs::exists(root_ / "a/escapar.png"));
    for (const auto& [res, e] : r.items()) {
        EXPECT_EQ(res.find(".."), std::string::npos);
    }
}

TEST_F(GeneratorRun, BuildsAreRepeatableAndARebuildTouchesOnlyWhatChanged) {
    // A second build elsewhere gives the same bytes.
    Build("b");
    const auto a = Manifest("a")["resources"], b = Manifest("b")["resources"];
    ASSERT_EQ(a, b);
    for (const auto& [res, e] : a.items()) {
        const std::string file = e["file"];
        EXPECT_EQ(Read(root_ / "a/assets" / file), Read(root_ / "b/assets" / file)) << res;
    }

    const auto before = Manifest("a")["resources"];
    std::map<std::string, fs::file_time_type> times;
    for (const auto& [res, e] : before.items()) {
        times[res] = fs::last_write_time(root_ / "a/assets" / e["file"].get<std::string>());
    }
    // Nothing changed: nothing is written again.
    Build("a");
    for (const auto& [res, e] : before.items()) {
        EXPECT_EQ(fs::last_write_time(root_ / "a/assets" / e["file"].get<std::string>()), times[res]) << res;
    }
    // A new subtitle: its voice appears and nothing else is rebuilt but the copied text file.
    {
        auto xml = Read(root_ / "src/Textos/textos-en.xml");
        xml.replace(xml.find("</textos>"), 9, "<texto key=\"subtitle_2\">Walk on.</texto></textos>");
        std::ofstream(root_ / "src/Textos/textos-en.xml", std::ios::trunc) << xml;
    }
    Build("a");
    const auto after = Manifest("a")["resources"];
    EXPECT_TRUE(after.contains("Voces/2_1"));
    for (const auto& [res, e] : before.items()) {
        if (res == "Textos/textos-en") continue;
        EXPECT_EQ(fs::last_write_time(root_ / "a/assets" / e["file"].get<std::string>()), times[res]) << res;
    }
}

}  // namespace
}  // namespace inward::assetgen
