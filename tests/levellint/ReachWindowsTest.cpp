// The depth windows of the objects the character touches, and the check that a person can stop on
// every object that grants a side step or a turn.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "LevelIndex.h"
#include "LevelLint.h"
#include "ReachWindows.h"

namespace inward::levellint {
namespace {

using nlohmann::json;

std::string Dump(const Problems& problems) {
    std::ostringstream s;
    problems.Print(s);
    return s.str();
}

json Action(int type, const std::string& target = "") {
    return {{"type", type}, {"target", target}, {"repeat", 0}, {"data", ""}, {"triggered", false}};
}

// `grant` is the type of the tile's only action, and `multiplier` stretches the depth over which
// the tile reacts. The result is a plain JSON object, so tests turn it into another kind of button
// by overwriting its fields.
json Tile(const std::string& name, double posZ, int grant, double multiplier, int edge = 0) {
    return {{"name", name},
            {"tipo", 3},
            {"spriteNormal", "baldosa_lados"},
            {"posZ", posZ},
            {"baseRotationZ", edge},
            {"heightMultiplier", multiplier},
            {"actions", json::array({Action(grant)})}};
}

// Every sprite of these tests is a tile's: one unit tall on its bottom edge.
std::optional<LevelGeometry::SpriteBox> TileSprites(const std::string& resource) {
    // The level stores only the short name, such as baldosa_lados; the lookup is asked for the
    // full resource path.
    if (resource == "Escenarios/elementos/baldosa_lados" || resource == "Escenarios/elementos/pulsador")
        return LevelGeometry::SpriteBox{1.0, 0.0};
    // Any other name has no known size, which the test with baldosa_rara relies on.
    return std::nullopt;
}

struct Level {
    json panels = json::array();
    LevelIndex index;
    explicit Level(int count) {
        for (int k = 1; k <= count; ++k) panels.push_back({{"id", "sala_" + std::to_string(k)}});
    }
    // The index is built here and not in the constructor, so a test can fill `panels` first. Build
    // must come before ReachWindows, which works from the index. A null `sprites` means that no
    // sizes are available.
    Problems Check(ReachWindows::SpriteLookup sprites = TileSprites) {
        index.Build(panels, "dataf.json");
        Problems problems;
        ReachWindows(index, sprites).Check(problems);
        return problems;
    }
};

TEST(ReachWindows, AGrantTooShallowForAPersonIsReportedAndAWideOnePasses) {
    struct Case {
        const char* what;
        int type;  // the action that grants
        double multiplier;
        bool reported;
    };
    // The same sprite is used throughout. With multiplier 1.0 the window is too shallow to stop
    // on, whatever the grant; with 3.2 it is about 0.7 deep, as the table test below measures, and
    // passes.
    const Case cases[] = {
        {"side step, drawn box only", 2, 1.0, true},  {"side step, widened", 2, 3.2, false},
        {"left turn, drawn box only", 4, 1.0, true},  {"both turns, widened", 6, 3.2, false},
        {"ring turn, drawn box only", 22, 1.0, true}, {"panel turn, drawn box only", 14, 1.0, true},
        {"left step only, widened", 8, 3.2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new level for each case keeps the tile of one case out of the next.
        Level level(20);
        level.panels[13]["objetos"] = json::array({Tile("baldosa_14", 1.5, c.type, c.multiplier)});
        const Problems problems = level.Check();
        // Compared with the flag, so the widened tiles are checked for silence just as the shallow
        // ones are for a report.
        EXPECT_EQ(problems.Mentions("baldosa_14: grants a"), c.reported) << Dump(problems);
        // Every grant's window is reported either way.
        bool noted = false;
        // Notes are kept apart from problems and do not make Empty() false.
        for (const auto& note : problems.Notes()) noted = noted || note.find("window baldosa_14") != std::string::npos;
        EXPECT_TRUE(noted) << Dump(problems);
    }
}

TEST(ReachWindows, AButtonThatGrantsNothingMayBeShallow) {
    Level level(20);
    // The same sprite height and multiplier as the failing cases above, but with action 0, which
    // grants no step or turn, so a shallow window is allowed.
    json button = Tile("pulsador_14", 1.5, 0, 1.0);
    button["tipo"] = 0;
    button["spriteNormal"] = "pulsador";
    level.panels[13]["objetos"] = json::array({button});
    const Problems problems = level.Check();
    EXPECT_TRUE(problems.Empty()) << Dump(problems);
}

TEST(ReachWindows, OverlappingGrantsOnOneEdgeAreReported) {
    // Two wide tiles 0.5 apart overlap; a wall tile at the same depth acts on another edge.
    Level level(20);
    // Each window is about 0.7 deep, so centres 0.5 apart share about 0.2. The wall tile has the
    // same posZ as baldosa_a, which leaves the edge as the only reason not to report it.
    level.panels[13]["objetos"] = json::array({Tile("baldosa_a", 0.8, 2, 3.2), Tile("baldosa_b", 1.3, 2, 3.2),
                                               Tile("baldosa_pared", 0.8, 4, 3.2, 270)});
    level.panels[16]["objetos"] = json::array({Tile("baldosa_lejos", 1.0, 2, 3.2)});
    const Problems problems = level.Check();
    // The report is made once, on the later tile, and names the earlier one.
    EXPECT_TRUE(problems.Mentions("baldosa_b: its window")) << Dump(problems);
    EXPECT_TRUE(problems.Mentions("overlaps that of baldosa_a")) << Dump(problems);
    EXPECT_FALSE(problems.Mentions("baldosa_pared: its window")) << Dump(problems);
    EXPECT_FALSE(problems.Mentions("baldosa_lejos: its window")) << Dump(problems);
}

TEST(ReachWindows, AnObjectBeyondTheLoopRoomsEndIsNeverReached) {
    // END_LOOP (27) at posZ 1.7 acts from z 27.92 in panel 15; a button there on the same edge starts
    // reacting after it, one a little nearer before it, one on a wall is not stopped by a floor limit.
    Level level(20);
    // The three buttons isolate the two conditions: lejos and cerca differ only in posZ, lejos and
    // pared only in edge.
    json lejos = Tile("fragmento_lejos", 1.5, 0, 1.0);
    json cerca = Tile("fragmento_cerca", 1.1, 0, 1.0);
    json pared = Tile("fragmento_pared", 1.5, 0, 1.0, 90);
    // Must run before the array below is built, since json::array copies the three values and
    // later edits would not reach the level.
    for (json* b : {&lejos, &cerca, &pared}) {
        (*b)["tipo"] = 0;
        (*b)["spriteNormal"] = "pulsador";
    }
    level.panels[14]["objetos"] = json::array({lejos, cerca, pared});
    // The second limit stands nearer but only picks a ball. The message has to name END_LOOP as
    // the one that stops the character.
    level.panels[14]["limites"] = json::array(
        {{{"posZ", 1.7}, {"sentido", -1}, {"rotacion", 0}, {"actions", json::array({Action(27)})}},
         {{"posZ", 1.2}, {"sentido", -1}, {"rotacion", 0}, {"actions", json::array({Action(10, "palo")})}}});
    const Problems problems = level.Check();
    EXPECT_TRUE(problems.Mentions("fragmento_lejos: reacts only from z")) << Dump(problems);
    EXPECT_TRUE(problems.Mentions("(END_LOOP, from z")) << Dump(problems);
    EXPECT_FALSE(problems.Mentions("fragmento_cerca")) << Dump(problems);
    EXPECT_FALSE(problems.Mentions("fragmento_pared")) << Dump(problems);
}

TEST(ReachWindows, AGrantWhoseSpriteIsUnknownCannotBeChecked) {
    Level level(20);
    json tile = Tile("baldosa_rara", 1.0, 2, 3.2);
    tile["spriteNormal"] = "baldosa_rara";
    level.panels[13]["objetos"] = json::array({tile});
    // An unknown size is a problem of its own for a tile that grants something; passing it
    // silently would hide a tile nobody can stop on.
    EXPECT_TRUE(level.Check().Mentions("baldosa_rara: grants a side step, but the size of its sprite"));
    // Without any sprite sizes (no manifest) the check says it did not run.
    Level bare(20);
    // This tile is reported as too shallow when sizes are known. Without them the result must be a
    // note, not a problem and not silence.
    bare.panels[13]["objetos"] = json::array({Tile("baldosa_14", 1.5, 2, 1.0)});
    const Problems skipped = bare.Check(nullptr);
    EXPECT_TRUE(skipped.Empty()) << Dump(skipped);
    // back() on an empty list is undefined, so the test has to stop here if there are no notes.
    ASSERT_FALSE(skipped.Notes().empty());
    EXPECT_NE(skipped.Notes().back().find("were not checked"), std::string::npos);
}

TEST(ReachWindows, TheTableListsButtonsLimitsAndDoorsByDepth) {
    Level level(20);
    level.panels[13]["objetos"] = json::array({Tile("baldosa_14", 1.5, 2, 3.2)});
    level.panels[13]["limites"] = json::array({{{"posZ", 0.2}, {"sentido", -1}, {"actions", json::array()}}});
    level.panels[14]["puerta"] = json::array({{{"name", "puerta_15"}, {"posZ", 1.0}}});
    // Built by hand, because this test needs the rows themselves and Level::Check returns only the
    // problems.
    level.index.Build(level.panels, "dataf.json");
    const ReachWindows reach(level.index, TileSprites);
    const auto& rows = reach.Rows();
    // Stops the test before rows[0] to rows[2] are indexed.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "Limite_13_0");
    EXPECT_EQ(rows[1].name, "baldosa_14");
    EXPECT_EQ(rows[1].grants, "side step");
    EXPECT_NEAR(rows[1].Depth(), 0.7, 0.02);
    EXPECT_EQ(rows[2].name, "puerta_15");
    // The door is at 2 × 14 + 1.0 = 29.0 and stops the character 1.5 before that, at 27.5.
    EXPECT_DOUBLE_EQ(rows[2].lo, 27.5);
    std::ostringstream table;
    ReachWindows::Print(rows, table);
    EXPECT_NE(table.str().find("baldosa_14"), std::string::npos);
    // The spaces on both sides make sure that a whole cell with two decimals is matched, not part
    // of a longer number.
    EXPECT_NE(table.str().find(" 27.50 "), std::string::npos) << table.str();
}

}  // namespace
}  // namespace inward::levellint
