#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "stage/JsonHelper.h"
#include "stage/LevelValidation.h"

namespace {

using testing::HasSubstr;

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
    ASSERT_EQ(problems.size(), std::size(expected)) << testing::PrintToString(problems);
    for (std::size_t i = 0; i < problems.size(); ++i) EXPECT_THAT(problems[i], HasSubstr(expected[i]));
}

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
