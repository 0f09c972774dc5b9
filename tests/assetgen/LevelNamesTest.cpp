// Reading resource names out of the level and texts, and surviving bad input.
#include "LevelNames.h"

#include <gtest/gtest.h>

namespace inward::assetgen {
namespace {

// The counts and names expected below describe this folder's contents, so a change to the fixture
// level or texts must be matched here.
const std::filesystem::path kFixture = std::filesystem::path(INWARD_TEST_FIXTURES) / "assetgen/assets";

TEST(LevelScanner, TakesEveryNameTheFixtureLevelUses) {
    const auto n = LevelScanner::Scan(kFixture);
    EXPECT_EQ(n.panelIds.size(), 5u);
    for (const char* pic : {"sala_prueba_1", "sala_luces_2", "game_end_1", "game_end_1_M", "game_end_2", "game_end_2_M"}) {
        EXPECT_TRUE(n.pictures.count(pic)) << pic;
    }
    for (const char* s : {"pulsador_rojo", "pulsador_rojo_pulsado", "teleport_entrada", "puerta_lados_der",
                          "puerta_lados_izq", "base_palo", "triple_marca_1", "triple_marca_3", "aros/aros_cara/aro_cara1",
                          "aros/aro_prueba", "interruptor_luz_encendido", "marca_1_off", "marca_2_on"}) {
        EXPECT_TRUE(n.elementSprites.count(s)) << s;
    }
    // A note button's own sprite fields are still made.
    EXPECT_TRUE(n.elementSprites.count("nota_pad"));
    // Notes and clip keys are compared as whole sets, so an extra name fails as well as a missing
    // one; the count() checks above catch only missing names.
    EXPECT_EQ(n.notes, (std::set<std::string>{"do", "sol5"}));
    EXPECT_EQ(n.clipKeys, (std::set<std::string>{"zumbido_luz", "puerta_crujido", "brillo_palo", "murmullo_caras",
                                                 "sin_palabra_conocida"}));
    // ASSERT stops here on a wrong size, because the next lines index puzzles[1].
    ASSERT_EQ(n.puzzles.size(), 3u) << "the puzzle without id is skipped";
    EXPECT_EQ(n.puzzles[1].id, "puzzle_enredo");
    EXPECT_EQ(n.puzzles[1].type, 1);
    // First text of a key wins; bare text works; other keys are not subtitles.
    EXPECT_EQ(n.subtitles.size(), 3u);
    EXPECT_EQ(n.subtitles.at(5), "The lights were left on for you.");
    EXPECT_EQ(n.subtitles.at(7), "bare text works too");
}

TEST(LevelScanner, BrokenInputYieldsNoNamesAndNoCrash) {
    // The cases get further into the parse one by one: no text, an unclosed object, a root that is
    // not an object, a wrong key, a wrong value type, then entries of mixed types with a numeric
    // id and a numeric "objetos".
    const struct { const char* text; } cases[] = {{""}, {"{"}, {"[1,2]"}, {"{\"arra\": []}"}, {"{\"array\": 5}"},
                                                 {"{\"array\": [1, \"x\", null, {\"id\": 7, \"objetos\": 3}]}"}};
    for (const auto& c : cases) {
        // A new LevelNames for each text keeps names found in one case from showing up in the
        // next.
        LevelNames n;
        LevelScanner::ScanPanels(c.text, n);
        LevelScanner::ScanPuzzles(c.text, n);
        EXPECT_TRUE(n.pictures.empty() && n.elementSprites.empty() && n.puzzles.empty()) << c.text;
    }
    LevelNames n;
    // The text ends in the middle of an attribute, before the key has a value.
    LevelScanner::ScanTexts("<textos><texto key=", n);
    EXPECT_TRUE(n.subtitles.empty());
    const auto missing = LevelScanner::Scan("/nonexistent/assets");
    EXPECT_TRUE(missing.panelIds.empty());
}

// An empty string is the answer for "no note": a number under "nota", an array, bare text and
// empty text all give it.
TEST(LevelScanner, NoteOfReadsOnlyAJsonObjectsNota) {
    EXPECT_EQ(LevelScanner::NoteOf("{\"nota\": \"la\"}"), "la");
    EXPECT_EQ(LevelScanner::NoteOf("{\"nota\": 4}"), "");
    EXPECT_EQ(LevelScanner::NoteOf("[\"la\"]"), "");
    EXPECT_EQ(LevelScanner::NoteOf("nota"), "");
    EXPECT_EQ(LevelScanner::NoteOf(""), "");
}

}  // namespace
}  // namespace inward::assetgen
