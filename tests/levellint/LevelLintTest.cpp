// levellint on the shipped level and on small broken documents.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "LevelLint.h"
#include "LevelReader.h"

namespace inward::levellint {
namespace {

using nlohmann::json;

// operator/ puts in the separator, so the path macros need no trailing slash. Tests that start
// from kAssets read the real game data, so an edit to the level or its texts can fail them without
// any change to the code.
const std::filesystem::path kAssets = std::filesystem::path(INWARD_SOURCE_DIR) / "assets";
const std::filesystem::path kFixtures = std::filesystem::path(INWARD_TEST_FIXTURES) / "levellint";

// Meant for the right side of << in an assertion. Googletest evaluates that part only when the
// assertion fails, so a passing test does not pay for the printing.
std::string Dump(const Problems& problems) {
    std::ostringstream s;
    problems.Print(s);
    return s.str();
}

// Runs the levellint program; returns its exit status and fills `output`.
int RunProgram(const std::string& args, std::string& output) {
    // 2>&1 folds the error stream into the pipe, so a test finds a message in `output` whichever
    // stream the program wrote it to.
    const std::string command = std::string(LEVELLINT_EXE) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // -1 cannot be confused with the statuses the tests expect, which are 0 and 1.
    if (!pipe) {
        return -1;
    }
    std::array<char, 4096> buffer{};
    // Stops when fread returns 0 at the end of the stream. A chunk may be shorter than the buffer
    // and has no terminating zero, hence the append with an explicit length. Everything is read
    // before pclose, because closing the pipe early could end the program by SIGPIPE and lose its
    // exit status.
    while (const auto n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code, and WEXITSTATUS is valid only where
    // WIFEXITED holds. A program ended by a signal, as in a crash, therefore gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Ids count from 1 while the array counts from 0, so panels[5] is sala_6. Starting from
// json::array() instead of a null value keeps the result an array even for a count of 0.
json Panels(int count) {
    json panels = json::array();
    for (int k = 1; k <= count; ++k) {
        panels.push_back({{"id", "sala_" + std::to_string(k)}});
    }
    return panels;
}

// A brace list whose elements are all pairs starting with a string becomes a JSON object, not an
// array. `type` is the number stored in the level; the messages expected further down tie some of
// them to names: 0 is TURN_ON, 3 TRIGGER_PUERTA, 10 PICK_BALL and 26 ENTER_LOOP.
json Action(int type, const std::string& target = "", const std::string& data = "") {
    return {{"type", type}, {"target", target}, {"repeat", 0}, {"data", data}, {"triggered", false}};
}

TEST(LevelLintShipped, TheShippedLevelAndTextsHaveNoProblems) {
    Problems problems;
    LevelLint lint;
    EXPECT_TRUE(lint.Run(LevelLint::FromAssets(kAssets), problems));
    // Run's result is not enough: it also returns true for the dangling fixture below, whose
    // documents load but hold many problems. Only the empty list shows that the level passed.
    EXPECT_TRUE(problems.Empty()) << Dump(problems);
}

TEST(LevelLintShipped, TheProgramPassesTheShippedDataAndSaysResourcesWereSkipped) {
    std::string out;
    // Only --assets is given and no manifest, so the resource checks cannot run. That must still
    // count as a pass, with a line that says so.
    EXPECT_EQ(RunProgram("--assets " + kAssets.string(), out), 0) << out;
    EXPECT_NE(out.find("resource checks skipped"), std::string::npos) << out;
}

TEST(LevelLintBroken, TheProgramFailsOnABrokenFileAndNamesThePlace) {
    struct Case {
        const char* fixture;
        const char* expected;
    };
    // One case for each stage that can fail: parsing the text, finding the wrapper key, and
    // resolving names between records.
    const Case cases[] = {
        {"syntax_error", "dataf.json:4:"},
        {"no_wrapper", "has no key \"array\""},
        {"dangling",
         "panel 3 (sala_03) objetos[0] interruptor_3 actions[0]: TRIGGER_PUERTA names no door "
         "\"puerta_fantasma\""},
    };
    for (const auto& c : cases) {
        const auto dir = kFixtures / c.fixture;
        std::string out;
        // The texts come from the shipped assets, so the level documents are the only broken
        // input.
        const int status = RunProgram("--dataf " + (dir / "dataf.json").string() + " --datap " +
                                          (dir / "datap.json").string() + " --texts " + (kAssets / "Textos").string(),
                                      out);
        // Exactly 1, not just any nonzero value, since RunProgram's own -1 would mean that the
        // program did not run or did not exit normally.
        EXPECT_EQ(status, 1) << c.fixture << "\n" << out;
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.fixture << "\n" << out;
    }
}

TEST(LevelLintBroken, SyntaxErrorsAndWrappersAreReportedWithTheirReason) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{\"array\": [\n  {\"id\": \"a\",,}\n]}", "doc.json:2:"},
        {"{\"array\": [", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {"{\"array\": {}}", "does not hold an array"},
        {"{\"panels\": []}", "has no key \"array\""},
    };
    for (const auto& c : cases) {
        Problems problems;
        EXPECT_FALSE(LevelReader::ReadDocument(c.text, "doc.json", problems).has_value()) << c.text;
        EXPECT_TRUE(problems.Mentions(c.expected)) << c.text << "\n" << Dump(problems);
    }
    Problems none;
    // An empty array is a valid document: the optional holds a value with nothing in it, which
    // callers must tell apart from the nullopt of a failed read.
    const auto empty = LevelReader::ReadDocument("{\"array\":[]}", "doc.json", none);
    // ASSERT rather than EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_TRUE(none.Empty());
}

TEST(LevelLintBroken, DanglingNamesAreReportedWithPanelAndRecord) {
    Problems problems;
    LevelLint lint;
    // Only the two level documents are swapped for the fixture; the other inputs stay the shipped
    // ones.
    auto inputs = LevelLint::FromAssets(kAssets);
    inputs.dataf = kFixtures / "dangling" / "dataf.json";
    inputs.datap = kFixtures / "dangling" / "datap.json";
    // Dangling names do not make Run fail. The test stops here if it does, as the messages below
    // would then be missing for another reason.
    ASSERT_TRUE(lint.Run(inputs, problems));
    const char* expected[] = {
        "objetos[0] tele_4: names exit 9, which no teleport exit carries",
        "objetos[1] tele_4b: destinos[0] has no array \"condicionesOff\", so it never qualifies",
        "objetos[1] tele_4b: destinos[0] condicionesOn names no object \"nadie\"",
        "limites[0] Limite_4_0 actions[0]: PICK_BALL names no post \"palo_fantasma\"",
        "limites[0] Limite_4_0 actions[1]: START_PUZZLE names no puzzle \"puzzle_fantasma\"",
        "limites[0] Limite_5_0 actions[0]: PLAY_OFF_VOICE names no voice line 1 to 40: \"41\"",
        "limites[0] Limite_5_0 actions[1]: ENABLE_TRIGGER is run by no executor",
        "panel 7 (sala_07) objetos[0] pulsador_7: field \"posZ\" should be a number, found \"uno\"",
    };
    for (const char* e : expected) {
        EXPECT_TRUE(problems.Mentions(e)) << e << "\n" << Dump(problems);
    }
}

TEST(LevelLintJourney, APuzzleBeforeItsBallsIsReported) {
    // A rotation puzzle met at depth 7.14 (panel 6), its only lit post behind it at panel 8.
    auto panels = Panels(12);
    // This switch at panel 3 lights palo_8 by TURN_ON. The depths in the expected messages fit 2 ×
    // array index + posZ − 3.46, which puts it at 4 + 1.0 − 3.46 = 1.54, ahead of both places the
    // post takes in this test.
    panels[2]["objetos"] = json::array({{{"name", "pulsador_3"},
                                         {"tipo", 0},
                                         {"spriteNormal", "pulsador"},
                                         {"posZ", 1.0},
                                         {"actions", json::array({Action(0, "palo_8")})}}});
    // Index 5 and posZ 0.6 give 10 + 0.6 − 3.46 = 7.14, the depth the message must name.
    panels[5]["limites"] =
        json::array({{{"posZ", 0.6}, {"sentido", 0}, {"actions", json::array({Action(11, "puzzle_a")})}}});
    panels[5]["puerta"] =
        json::array({{{"name", "puerta_6"}, {"cierre", 0}, {"spriteNormal", "puerta"}, {"posZ", 1.0}}});
    panels[7]["palos"] = json::array({{{"name", "palo_8"}, {"posZ", 1.0}}});
    // The ball is picked at 14 + 1.0 − 3.46 = 11.54, past the puzzle's limit at 7.14, so it does
    // not count towards the two balls required.
    panels[7]["limites"] =
        json::array({{{"posZ", 1.0}, {"sentido", -1}, {"actions", json::array({Action(10, "palo_8")})}}});
    const json puzzles = json::array({{{"id", "puzzle_a"},
                                       {"type", 0},
                                       {"requiredBalls", 2},
                                       {"puertaAsociada", "puerta_6"},
                                       {"pos1Off", "m"},
                                       {"pos1On", "m"},
                                       {"pos2Off", "m"},
                                       {"pos2On", "m"}}});
    Problems problems;
    // CheckLevel takes the arrays already out of their wrapper, so these tests need no files.
    LevelLint().CheckLevel(panels, puzzles, problems);
    EXPECT_TRUE(
        problems.Mentions("puzzle puzzle_a: its limit at depth 7.14 comes after only 0 ball(s); the "
                          "puzzles up to it need 2"))
        << Dump(problems);

    // The same post moved before the limit gives one ball: still one short.
    panels[3]["palos"] = panels[7]["palos"];
    // On panel 4 the pick lies at 6 + 1.0 − 3.46 = 3.54, after the switch at 1.54 and before the
    // limit at 7.14. One ball now counts, against the two required.
    panels[3]["limites"] = panels[7]["limites"];
    // The old records must go, or the level would hold two posts named palo_8 and two limits that
    // pick it.
    panels[7]["palos"] = json::array();
    panels[7]["limites"] = json::array();
    Problems again;
    LevelLint().CheckLevel(panels, puzzles, again);
    EXPECT_TRUE(again.Mentions("comes after only 1 ball(s)")) << Dump(again);
}

TEST(LevelLintJourney, DoorsWithoutAnOpenerBeforeThemAreReported) {
    auto panels = Panels(12);
    // panel 4: a door opened by a switch that stands behind it, on panel 6
    panels[3]["puerta"] = json::array({{{"name", "puerta_4"},
                                        {"cierre", 0},
                                        {"spriteNormal", "puerta"},
                                        {"posZ", 1.0},
                                        {"triggerOn", json::array({"interruptor_6"})}}});
    // The switch is at 10 + 1.0 − 3.46 = 7.54, but the door on panel 4 stops the character at
    // 5.50, so the only opener cannot be reached while the door is shut.
    panels[5]["objetos"] = json::array({{{"name", "interruptor_6"},
                                         {"tipo", 1},
                                         {"spriteNormal", "interruptor"},
                                         {"posZ", 1.0},
                                         {"actions", json::array({Action(3, "puerta_4")})}}});
    // panel 9: a door nothing opens
    panels[8]["puerta"] =
        json::array({{{"name", "puerta_9"}, {"cierre", 0}, {"spriteNormal", "puerta"}, {"posZ", 1.0}}});
    Problems problems;
    // The empty puzzle list matters here: no puzzle can count as the opener of puerta_9.
    LevelLint().CheckLevel(panels, json::array(), problems);
    EXPECT_TRUE(
        problems.Mentions("puerta[0] puerta_4: its triggerOn switches is only met at depth 7.54, past the "
                          "door's stop at 5.50"))
        << Dump(problems);
    EXPECT_TRUE(problems.Mentions("puerta[0] puerta_9: nothing ever opens this door")) << Dump(problems);
}

TEST(LevelLintJourney, TheInitialWindowMustExistWhereProgressCanBeSaved) {
    // An ending limit at panel 10 of 12: play can stop near depth 15, whose window needs orders 7 to 14.
    auto panels = Panels(12);
    panels[9]["id"] = "game_end_1";
    // Index 9 and posZ 0.6 put the limit at 18 + 0.6 − 3.46 = 15.14.
    panels[9]["limites"] = json::array({{{"posZ", 0.6}, {"sentido", 0}, {"actions", json::array({Action(33)})}}});
    Problems problems;
    LevelLint().CheckLevel(panels, json::array(), problems);
    EXPECT_TRUE(problems.Mentions("the initial window needs orders 7 to 14, but the level has 12 panels"))
        << Dump(problems);

    // Two more panels make 14, exactly the highest order the window needs, so this checks the
    // boundary and not just a longer level.
    panels.push_back({{"id", "sala_13"}});
    panels.push_back({{"id", "sala_14"}});
    // A new collector is needed: `problems` still holds the message from the first run, and the
    // negative check below would find it.
    Problems enough;
    LevelLint().CheckLevel(panels, json::array(), enough);
    EXPECT_FALSE(enough.Mentions("initial window")) << Dump(enough);
}

TEST(LevelLintJourney, ObjectsOutsideTheWalkableDepthsAreReported) {
    auto panels = Panels(10);
    panels[0]["objetos"] =
        json::array({{{"name", "pulsador_1"}, {"tipo", 0}, {"spriteNormal", "pulsador"}, {"posZ", 1.0}}});
    // The limit stands on the last of the ten panels and has no actions, yet its reach is checked
    // all the same. Its name is built from the zero-based panel index and its place in the list:
    // Limite_9_0.
    panels[9]["limites"] = json::array({{{"posZ", 1.0}, {"sentido", -1}}});
    Problems problems;
    LevelLint().CheckLevel(panels, json::array(), problems);
    EXPECT_TRUE(problems.Mentions("pulsador_1: is under the feet at depth -2.46")) << Dump(problems);
    EXPECT_TRUE(problems.Mentions("Limite_9_0: is touched only at depths")) << Dump(problems);
}

TEST(LevelLintJourney, ObjectsOnAnEdgeThatNeverComesDownAreReported) {
    auto panels = Panels(20);
    // `edge` is the side of the corridor the button sits on, in degrees; in this test 270 is the
    // left wall and 180 the ceiling.
    auto button = [](const std::string& name, int edge, double posZ, json actions = json::array()) {
        return json{{"name", name},          {"tipo", 1},         {"spriteNormal", "interruptor"}, {"posZ", posZ},
                    {"baseRotationZ", edge}, {"actions", actions}};
    };
    // panel 4: a left-wall switch beside a tile that allows the left turn; panel 8: one with nothing near
    panels[3]["objetos"] = json::array({{{"name", "baldosa_4"},
                                         {"tipo", 3},
                                         {"spriteNormal", "baldosa"},
                                         {"posZ", 1.0},
                                         {"actions", json::array({Action(4)})}},
                                        button("pared_4", 270, 1.4)});
    // At 14 + 1.0 − 3.46 = 11.54 this switch is 8 units past the turning tile of panel 4, too far
    // for that tile to bring edge 270 down for it.
    panels[7]["objetos"] = json::array({button("pared_8", 270, 1.0)});
    // panel 12: a ceiling exit; panel 13 a ceiling switch; a ceiling wall at panel 14; a switch behind it
    panels[11]["objetos"] =
        json::array({{{"name", "salida_12"}, {"tipo", 6}, {"posZ", 1.0}, {"extraData", "1"}, {"baseRotationZ", 180}}});
    panels[12]["objetos"] = json::array({button("techo_13", 180, 1.0)});
    // This limit lies at 26 + 0.5 − 3.46 = 23.04, between the ceiling switches at 21.54 and 25.54.
    // The exit on panel 12 serves the first, but the limit cuts the second off from it.
    panels[13]["limites"] = json::array({{{"posZ", 0.5}, {"sentido", 0}, {"rotacion", 180}}});
    panels[14]["objetos"] = json::array({button("techo_15", 180, 1.0)});
    Problems problems;
    LevelLint().CheckLevel(panels, json::array(), problems);
    // The negative checks hold only while their text follows the wording of the real message;
    // pared_8 and techo_15 below prove that this wording is still in use.
    EXPECT_FALSE(problems.Mentions("pared_4: acts only while edge 270 is down")) << Dump(problems);
    EXPECT_TRUE(problems.Mentions("pared_8: acts only while edge 270 is down, and nothing near depth 11.54"))
        << Dump(problems);
    EXPECT_FALSE(problems.Mentions("techo_13: acts only")) << Dump(problems);
    EXPECT_TRUE(problems.Mentions("techo_15: acts only while edge 180 is down")) << Dump(problems);
}

TEST(LevelLintJourney, LightGroupsBeforeTheFirstMusicLoopAreReported) {
    auto panels = Panels(20);
    // Every lamp gets the same groupId, so the two in this test differ only in name and depth.
    auto lamp = [](const std::string& name) {
        return json{{"name", name},
                    {"tipo", 2},
                    {"spriteNormal", "luz"},
                    {"posZ", 1.0},
                    {"baseRotationZ", 180},
                    {"groupId", "LUCES_1"},
                    {"actions", json::array({Action(13), Action(3, "puerta_x")})}};
    };
    auto toggle = [](const std::string& name, const std::string& target) {
        return json{{"name", name},
                    {"tipo", 1},
                    {"spriteNormal", "interruptor"},
                    {"posZ", 1.0},
                    {"actions", json::array({Action(7, target)})}};
    };
    // The lamp and its toggle share one depth. With the pair on panel 15 they bracket the start of
    // music loop 1: 9.54 must lie before it and 25.54 must not.
    panels[6]["objetos"] = json::array({lamp("luz_a"), toggle("pulsa_a", "luz_a")});   // met at 9.54
    panels[14]["objetos"] = json::array({lamp("luz_b"), toggle("pulsa_b", "luz_b")});  // met at 25.54
    Problems problems;
    LevelLint().CheckLevel(panels, json::array(), problems);
    EXPECT_TRUE(problems.Mentions("luz_a: is toggled at depth 9.54, before music loop 1 starts")) << Dump(problems);
    EXPECT_FALSE(problems.Mentions("luz_b: is toggled")) << Dump(problems);
}

TEST(LevelLintRules, ActionsOnTheWrongExecutorAreReported) {
    auto panels = Panels(10);
    // The first action of fragmento_4 is there so that the faulty one sits at index 1, which shows
    // that the message gives the action's own position.
    panels[3]["objetos"] = json::array({
        {{"name", "fragmento_4"},
         {"tipo", 7},
         {"posZ", 1.0},
         {"actions", json::array({Action(25), Action(0, "fragmento_4")})}},
        {{"name", "pulsador_4"},
         {"tipo", 0},
         {"spriteNormal", "pulsador"},
         {"posZ", 1.5},
         {"actions", json::array({Action(10, "x"), Action(26, "", "0")})}},
    });
    panels[4]["limites"] = json::array(
        {{{"posZ", 1.0}, {"sentido", -1}, {"actions", json::array({Action(3, "puerta"), Action(26, "", "2")})}}});
    Problems problems;
    LevelLint().CheckLevel(panels, json::array(), problems);
    // Five misplaced actions give six messages: the ENTER_LOOP on the limit is both outside a loop
    // room and has data "2". The one on the button has valid data "0" and is faulted only for its
    // executor.
    const char* expected[] = {
        "fragmento_4 actions[1]: TURN_ON is never run on a button of tipo 7",
        "pulsador_4 actions[0]: PICK_BALL is never run on a button of tipo 0",
        "pulsador_4 actions[1]: ENTER_LOOP is never run on a button",
        "Limite_4_0 actions[0]: TRIGGER_PUERTA is never run on a limit",
        "Limite_4_0 actions[1]: ENTER_LOOP only acts inside a loop room",
        "ENTER_LOOP needs data \"0\" (walking in) or \"1\" (walking back), found \"2\"",
    };
    // Only the presence of each message is checked; other problems found in this bare level do not
    // fail the test.
    for (const char* e : expected) {
        EXPECT_TRUE(problems.Mentions(e)) << e << "\n" << Dump(problems);
    }
}

}  // namespace
}  // namespace inward::levellint
