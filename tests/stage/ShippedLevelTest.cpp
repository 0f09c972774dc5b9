/*
 * Reads the level files the game ships and checks that the stage's reader, writer, checks and
 * merge agree on them. The fixture loads both texts once for the suite, and each test parses them
 * again into records of its own, so a test that changes records cannot disturb another. The tests
 * go from the whole document, through single known records, to validation and merging. Panel
 * orders in the comments count from 1, so order 161 is panels[160].
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LevelTestFiles.h"
#include "stage/JsonHelper.h"
#include "stage/LevelMerge.h"
#include "stage/LevelValidation.h"

namespace {

class ShippedLevel : public testing::Test {
protected:
    // Runs once before the first test of the suite. The texts are held by pointer, so they are
    // created here and not during static initialisation, and TearDownTestSuite must delete them.
    static void SetUpTestSuite() {
        panelText = new std::string(stage_test::ShippedLevel("dataf.json"));
        puzzleText = new std::string(stage_test::ShippedLevel("datap.json"));
    }
    static void TearDownTestSuite() {
        delete panelText;
        delete puzzleText;
    }

    // Compares the first door of each panel and returns the first match. order receives the
    // position counted from 1 and keeps its old value when nothing matches. The result points into
    // panels, so it is valid while that vector lives unchanged.
    static const FondoData* FindPanel(const std::vector<FondoData>& panels, const std::string& doorName, int& order) {
        for (std::size_t i = 0; i < panels.size(); ++i) {
            if (!panels[i].puerta.empty() && panels[i].puerta[0].name == doorName) {
                order = static_cast<int>(i) + 1;
                return &panels[i];
            }
        }
        return nullptr;
    }

    static std::string* panelText;
    static std::string* puzzleText;
};

std::string* ShippedLevel::panelText = nullptr;
std::string* ShippedLevel::puzzleText = nullptr;

TEST_F(ShippedLevel, ReadsEveryRecordAndWritesTheSameDocumentBack) {
    // ReadText gives an empty string for a file it cannot open, so a wrong path stops the test
    // here.
    ASSERT_FALSE(panelText->empty());
    const auto panels = JsonHelper::getRecords<FondoData>(*panelText);
    const auto puzzles = JsonHelper::getRecords<PuzzleData>(*puzzleText);
    ASSERT_TRUE(panels.has_value());
    ASSERT_TRUE(puzzles.has_value());

    // As many records as the file holds, counted without our reader.
    const auto fileDocument = nlohmann::json::parse(*panelText);
    const auto puzzleDocument = nlohmann::json::parse(*puzzleText);
    EXPECT_EQ(panels->size(), fileDocument["array"].size());
    EXPECT_EQ(puzzles->size(), puzzleDocument["array"].size());
    EXPECT_GE(panels->size(), 168u);  // the loop room at 161 and the endings need that many

    // The file writes every field, so writing our records must give the file's document: no key
    // dropped, none misspelt, no value changed (1 and 1.0 compare equal as JSON numbers).
    EXPECT_TRUE(nlohmann::json::parse(JsonHelper::recordsToJson(*panels)) == fileDocument);
    EXPECT_TRUE(nlohmann::json::parse(JsonHelper::recordsToJson(*puzzles)) == puzzleDocument);

    // Reads the written text back as well: comparing records covers the reader on our own output,
    // where the comparison above covers the writer.
    const auto panelsAgain = JsonHelper::getRecords<FondoData>(JsonHelper::recordsToJson(*panels));
    const auto puzzlesAgain = JsonHelper::getRecords<PuzzleData>(JsonHelper::recordsToJson(*puzzles));
    ASSERT_TRUE(panelsAgain.has_value());
    ASSERT_TRUE(puzzlesAgain.has_value());
    EXPECT_EQ(*panelsAgain, *panels);
    EXPECT_EQ(*puzzlesAgain, *puzzles);
}

TEST_F(ShippedLevel, KnownRecordsReadAsTheJourneyDescribes) {
    // A failed read becomes an empty list, which the size check below turns into a plain failure
    // before panels[163] is touched.
    const auto panels = JsonHelper::getRecords<FondoData>(*panelText).value_or(std::vector<FondoData>{});
    ASSERT_GE(panels.size(), 164u);

    // The first door, on panel 7, opened by its switch.
    int order = 0;
    const FondoData* door7 = FindPanel(panels, "PUERTA_7", order);
    ASSERT_NE(door7, nullptr);
    EXPECT_EQ(order, 7);
    const PuertaData& puerta = door7->puerta[0];
    EXPECT_TRUE(puerta.cerrada);
    EXPECT_FALSE(puerta.abriertaPrimeraVez);
    EXPECT_EQ(puerta.triggerOn, std::vector<std::string>{"interruptor_7"});
    EXPECT_EQ(puerta.lscalvector, glm::vec3(1.0f));  // written as integers in the file
    // Looks for the switch the door's triggerOn names in the same panel; a renamed button would
    // leave the door waiting for a name that never reports.
    const auto opener = std::find_if(door7->objetos.begin(), door7->objetos.end(),
                                     [](const BotonData& b) { return b.name == "interruptor_7"; });
    ASSERT_NE(opener, door7->objetos.end());
    EXPECT_EQ(opener->tipo, BotonData::TIPO::INTERRUPTOR);

    // The loop room at order 161: one loop entry, its three posts picked by limits 9 to 11.
    const FondoData& loop = panels[160];
    ASSERT_EQ(loop.loopData.size(), 1u);
    EXPECT_FALSE(loop.loopData[0].inactive);
    // Twelve entries are needed because the loop reaches index 11. For k = 0 it reads limites[9]
    // and expects PALO_LOOP_1, for k = 2 limites[11] and PALO_LOOP_3.
    ASSERT_GE(loop.limites.size(), 12u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const LimiteData& limite = loop.limites[9 + k];
        EXPECT_EQ(limite.sentido, LimiteData::SENTIDO::NONE);
        ASSERT_FALSE(limite.actions.empty());
        EXPECT_EQ(limite.actions[0].type, ActionData::ACTION_TYPE::PICK_BALL);
        EXPECT_EQ(limite.actions[0].target, "PALO_LOOP_" + std::to_string(k + 1));
    }
    const auto ballButton = std::find_if(loop.objetos.begin(), loop.objetos.end(),
                                         [](const BotonData& b) { return b.name == "PulsadorLoopBola1"; });
    EXPECT_NE(ballButton, loop.objetos.end());

    // The first ending panel at order 164 carries Limite_163_1, which ends the game as Lethe.
    const FondoData& ending = panels[163];
    EXPECT_NE(ending.id.find("game_end_"), std::string::npos);
    ASSERT_GE(ending.limites.size(), 2u);
    const auto& lethe = ending.limites[1].actions;
    // Asks for the action anywhere in the limit's list, so other actions may stand before or after
    // it.
    EXPECT_TRUE(std::any_of(lethe.begin(), lethe.end(),
                            [](const ActionData& a) { return a.type == ActionData::ACTION_TYPE::END_LETHE; }));
}

TEST_F(ShippedLevel, PassesTheChecksAndMergesIntoItselfUnchanged) {
    const auto panels = JsonHelper::getRecords<FondoData>(*panelText).value_or(std::vector<FondoData>{});
    const auto puzzles = JsonHelper::getRecords<PuzzleData>(*puzzleText).value_or(std::vector<PuzzleData>{});
    // With no panels the checks below would have nothing to examine and the test would prove
    // nothing.
    ASSERT_FALSE(panels.empty());
    EXPECT_EQ(LevelValidation::CheckPanels(panels), std::vector<std::string>{});
    EXPECT_EQ(LevelValidation::CheckPuzzles(puzzles), std::vector<std::string>{});

    // The merge writes into its first argument, so it gets a copy. Merging equal data must neither
    // add a record twice nor reset a value.
    auto merged = panels;
    LevelMerge::MergePanels(merged, panels);
    EXPECT_EQ(merged, panels);
}

}  // namespace
