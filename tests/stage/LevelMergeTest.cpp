#include <gtest/gtest.h>

#include "LevelTestFiles.h"
#include "stage/JsonHelper.h"
#include "stage/LevelMerge.h"

namespace {

class LevelMergeTest : public testing::Test {
protected:
    void SetUp() override {
        shipped = Read<FondoData>("shipped_dataf.json");
        saved = Read<FondoData>("saved_dataf.json");
        shippedPuzzles = Read<PuzzleData>("shipped_datap.json");
        savedPuzzles = Read<PuzzleData>("saved_datap.json");
    }

    template <class T>
    static std::vector<T> Read(const char* name) {
        auto records = JsonHelper::getRecords<T>(stage_test::Fixture(name));
        EXPECT_TRUE(records.has_value()) << name;
        return records.value_or(std::vector<T>{});
    }

    std::vector<FondoData> shipped, saved;
    std::vector<PuzzleData> shippedPuzzles, savedPuzzles;
};

TEST_F(LevelMergeTest, PanelsTakeExactlyTheSavedFieldsByPosition) {
    ASSERT_EQ(shipped.size(), 3u);
    ASSERT_EQ(saved.size(), 2u);
    // What the merge must give: the shipped records with only the saved fields changed.
    std::vector<FondoData> expected = shipped;
    FondoData& a = expected[0];
    a.rotation = FondoData::ROT_POS::DERECHA;
    a.objetos[0].pulsado = true;  // saved has one object: the second keeps its shipped state
    a.objetos[0].inactive = true;
    a.puerta[0].cerrada = false;
    a.puerta[0].abriertaPrimeraVez = true;
    a.limites[0].actions[0].triggered = true;  // saved has three actions, shipped two
    a.limites[0].actions[1].triggered = true;
    a.palos[0].activo = true;
    a.palos[0].recogido = true;
    a.triggers[0].active = false;
    a.triggers[0].triggered = true;
    a.tripleTrigger[0].triggered1 = true;
    a.tripleTrigger[0].triggered3 = true;
    a.musicTrigger[0].triggered = true;
    a.aroDatas[0].rot = 90.0f;
    a.aroDatas[0].inactive = true;
    a.loopData[0].inactive = true;
    a.loopData[0].ballsPicked = 2;
    a.loopData[0].fragmentsPicked = 1;
    expected[1].rotation = FondoData::ROT_POS::IZQUIERDA;  // its object is not in the save

    LevelMerge::MergePanels(shipped, saved);
    ASSERT_EQ(shipped.size(), 3u);
    EXPECT_EQ(shipped[0], expected[0]) << "merged:  " << shipped[0].ToString()
                                       << "\nexpected: " << expected[0].ToString();
    EXPECT_EQ(shipped[1], expected[1]);
    EXPECT_EQ(shipped[2], expected[2]);  // beyond the save: as shipped
}

TEST_F(LevelMergeTest, ExtraSavedPanelsAreIgnored) {
    std::vector<FondoData> fewer(shipped.begin(), shipped.begin() + 1);
    LevelMerge::MergePanels(fewer, saved);
    ASSERT_EQ(fewer.size(), 1u);
    EXPECT_EQ(fewer[0].rotation, FondoData::ROT_POS::DERECHA);
    EXPECT_EQ(fewer[0].id, "sala_a");

    std::vector<FondoData> none;
    LevelMerge::MergePanels(none, saved);
    EXPECT_TRUE(none.empty());
}

TEST_F(LevelMergeTest, PuzzlesTakeSolvedMarksAndBallsByPosition) {
    ASSERT_EQ(shippedPuzzles.size(), 2u);
    std::vector<PuzzleData> expected = shippedPuzzles;
    expected[0].solved = true;
    expected[0].solved1 = true;
    expected[0].pos1Off = "marca_1_on";
    expected[0].ballsPositioned = 2;
    expected[1].ballsPositioned = 1;

    LevelMerge::MergePuzzles(shippedPuzzles, savedPuzzles);
    EXPECT_EQ(shippedPuzzles, expected);  // the saved third puzzle is dropped
    EXPECT_EQ(shippedPuzzles[0].type, PuzzleData::TYPE::ROTATION);
    EXPECT_EQ(shippedPuzzles[0].requiredBalls, 2);
}

TEST_F(LevelMergeTest, MergingAWrittenCopyOfItselfChangesNothing) {
    // First run: the saved files are the shipped text, so the merge must be a no-op.
    const auto copy = JsonHelper::getRecords<FondoData>(JsonHelper::recordsToJson(shipped));
    ASSERT_TRUE(copy.has_value());
    const std::vector<FondoData> before = shipped;
    LevelMerge::MergePanels(shipped, *copy);
    EXPECT_EQ(shipped, before);
}

TEST_F(LevelMergeTest, ASavedStateSurvivesWritingAndMergingIntoFreshShippedData) {
    // Play changes the merged records; they are saved; the next start merges them into new shipped data.
    LevelMerge::MergePanels(shipped, saved);
    shipped[0].objetos[1].pulsado = true;
    shipped[2].rotation = FondoData::ROT_POS::BOCABAJO;
    const std::string file = JsonHelper::recordsToJson(shipped);

    auto fresh = Read<FondoData>("shipped_dataf.json");
    const auto reloaded = JsonHelper::getRecords<FondoData>(file);
    ASSERT_TRUE(reloaded.has_value());
    LevelMerge::MergePanels(fresh, *reloaded);
    EXPECT_EQ(fresh, shipped);
}

}  // namespace
