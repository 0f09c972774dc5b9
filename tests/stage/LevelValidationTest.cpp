/*
 * Feeds small JSON documents, written in the tests, to the stage's level checks and compares the
 * messages they produce. CheckPanels and CheckPuzzles work on records that JsonHelper has already
 * read, so they judge values. Wrong JSON types need the raw document, because reading replaces
 * such a field by its default; CheckFields and Unplayable take JSON or text for that reason.
 * Unplayable's findings are read from the log, so a LogCapture has to exist before it is called.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levellint/LevelReader.h"
#include "stage/JsonHelper.h"
#include "stage/LevelValidation.h"
#include "stage/LogCapture.h"

namespace {

using testing::HasSubstr;

// The first panel holds accepted values next to the rejected ones, such as type 34 beside 35 and
// 270 beside 181. Any message about it would upset the count below.
TEST(LevelValidation, ReportsEveryValueThatHasNoMeaning) {
    const auto panels = JsonHelper::getRecords<FondoData>(R"({"array": [
        {"id": "sala_bien", "objetos": [{"name": "b", "baseRotationZ": 270, "actions": [{"type": 34}]}]},
        {"id": "sala_mal", "resonance": 2, "rotation": 45,
         "objetos": [{"name": "boton_raro", "tipo": 8, "baseRotationZ": 181, "actions": [{"type": 35}, {"repeat": 2}]}],
         "puerta": [{"name": "p1", "cierre": 6}, {"name": "p2"}],
         "limites": [{"sentido": -2, "rotacion": 360}],
         "palos": [{"name": "palo", "rotation": 45}],
         "aroDatas": [{"name": "aro", "rot": 45.0}],
         "loopData": [{}, {}]},
        {"objetos": []}]})");
    ASSERT_TRUE(panels.has_value());
    const auto problems = LevelValidation::CheckPanels(*panels);

    // Messages follow the input: panel by panel, and within a panel its own fields before its
    // lists. Panels are numbered from 1, list entries from 0. Door p2 has no cierre and gets no
    // message of its own, so the default passes.
    const char* expected[] = {
        "panel 2 (sala_mal): resonance 2",
        "panel 2 (sala_mal): rotation 45",
        "panel 2 (sala_mal): objetos[0] (boton_raro): tipo 8",
        "panel 2 (sala_mal): objetos[0] (boton_raro): baseRotationZ 181",
        "panel 2 (sala_mal): objetos[0] (boton_raro): actions[0]: type 35",
        "panel 2 (sala_mal): objetos[0] (boton_raro): actions[1]: repeat 2",
        "panel 2 (sala_mal): 2 doors",
        "panel 2 (sala_mal): puerta[0] (p1): cierre 6",
        "panel 2 (sala_mal): limites[0]: sentido -2",
        "panel 2 (sala_mal): limites[0]: rotacion 360",
        "panel 2 (sala_mal): palos[0] (palo): rotation 45",
        "panel 2 (sala_mal): aroDatas[0] (aro): rot 45",
        "panel 2 (sala_mal): 2 loop entries",
        "panel 3 (): no id",
    };
    // Stops on a wrong count, because the loop runs over problems and would read past the end of
    // expected if there were more.
    ASSERT_EQ(problems.size(), std::size(expected)) << testing::PrintToString(problems);
    for (std::size_t i = 0; i < problems.size(); ++i) EXPECT_THAT(problems[i], HasSubstr(expected[i]));
}

// Puzzles are numbered from 0, unlike panels: p_mal is the second record and is reported as puzzle
// 1. One record can give several messages, here three.
TEST(LevelValidation, ReportsPuzzlesThatCannotRun) {
    const auto puzzles = JsonHelper::getRecords<PuzzleData>(R"({"array": [
        {"id": "p_bien", "type": 5, "requiredBalls": 3},
        {"id": "p_mal", "type": 6, "requiredBalls": -1, "ballsPositioned": -2},
        {"type": 1}]})");
    ASSERT_TRUE(puzzles.has_value());
    const auto problems = LevelValidation::CheckPuzzles(*puzzles);
    ASSERT_EQ(problems.size(), 4u) << testing::PrintToString(problems);
    EXPECT_THAT(problems[0], HasSubstr("puzzle 1 (p_mal): type 6"));
    EXPECT_THAT(problems[1], HasSubstr("requiredBalls -1"));
    EXPECT_THAT(problems[2], HasSubstr("ballsPositioned -2"));
    EXPECT_THAT(problems[3], HasSubstr("puzzle 2 (): no id"));
}

}  // namespace

namespace {

// Eight panels, the third with fields of the wrong type, and one puzzle with one.
std::string LevelWithWrongTypes() {
    // Panels 1 to 8 get the ids sala_1 to sala_8. Panel 3 carries three wrong fields: tipo and
    // posZ hold strings and rotation holds a fraction.
    std::string panels = R"({"array": [)";
    for (int i = 1; i <= 8; ++i) {
        if (i > 1) panels += ",";
        if (i == 3)
            panels += R"({"id": "sala_3", "objetos": [{"name": "boton_a", "tipo": "x", "posZ": "far"}], "rotation": 1.5})";
        else
            panels += R"({"id": "sala_)" + std::to_string(i) + R"("})";
    }
    return panels + "]}";
}

TEST(LevelValidation, TheShippedLevelsFieldsAreCheckedByLevellintsReaderAndLoggedWithTheirPlaces) {
    const std::string panels = LevelWithWrongTypes();
    const std::string puzzles = R"({"array": [{"id": "p", "type": 1, "requiredBalls": true}]})";
    stage_test::LogCapture log;
    // The 8 matches the number of panels LevelWithWrongTypes builds. The call returns no reason to
    // refuse, yet it must still log the field problems.
    EXPECT_EQ(LevelValidation::Unplayable(panels, puzzles, 8), std::nullopt) << "wrong types are no reason to refuse";
    const std::string text = log.All();
    EXPECT_THAT(text, HasSubstr(R"(Levels/dataf: panel 3 (sala_3) objetos[0] boton_a: field "tipo" should be an integer, found "x")"));
    EXPECT_THAT(text, HasSubstr(R"(Levels/dataf: panel 3 (sala_3): field "rotation" should be an integer, found 1.5)"));
    EXPECT_THAT(text, HasSubstr(R"(Levels/datap: puzzle 0: field "requiredBalls" should be an integer, found true)"));

    // Every field problem levellint's reader finds in the same documents is in the game's log: one
    // reader of the format, not two descriptions of it.
    inward::levellint::Problems lint;
    auto panelArray = inward::levellint::LevelReader::ReadDocument(panels, "Levels/dataf", lint);
    auto puzzleArray = inward::levellint::LevelReader::ReadDocument(puzzles, "Levels/datap", lint);
    ASSERT_TRUE(panelArray && puzzleArray);
    inward::levellint::LevelReader::CheckPanels(*panelArray, "Levels/dataf", lint);
    inward::levellint::LevelReader::CheckPuzzles(*puzzleArray, "Levels/datap", lint);
    // Three fields in panel 3 and one in the puzzle. Without a fixed count, an empty list would
    // let the loop below pass without comparing anything.
    ASSERT_EQ(lint.All().size(), 4u);
    for (const auto& problem : lint.All()) EXPECT_THAT(text, HasSubstr(problem.place + ": " + problem.reason));

    // The stage still reads what it always read: the wrongly typed fields keep their defaults.
    const auto records = JsonHelper::getRecords<FondoData>(panels);
    ASSERT_TRUE(records);
    ASSERT_EQ((*records)[2].objetos.size(), 1u);
    // The button itself survives with its one bad field reset; a default BotonData supplies the
    // expected value, so a changed default needs no edit here.
    EXPECT_EQ((*records)[2].objetos[0].tipo, BotonData{}.tipo);
}

TEST(LevelValidation, AShippedLevelWithoutFieldProblemsLogsNone) {
    std::string panels = R"({"array": [)";
    for (int i = 1; i <= 8; ++i) panels += std::string(i > 1 ? "," : "") + R"({"id": "sala_)" + std::to_string(i) + R"("})";
    panels += "]}";
    // CheckFields takes the two arrays themselves, not the documents around them, hence ["array"]
    // for the panels and a bare array for the puzzle. Absent fields are no problem: these records
    // have little more than an id.
    EXPECT_EQ(LevelValidation::CheckFields(nlohmann::json::parse(panels)["array"],
                                           nlohmann::json::parse(R"([{"id": "p", "type": 1}])")),
              std::vector<std::string>{});
}

}  // namespace
