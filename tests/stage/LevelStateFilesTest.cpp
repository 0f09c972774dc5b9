/*
 * Runs the saved level state through real files in a temporary folder: first start, save and
 * reload, damage, and a forced clean start. The fixture keeps the shipped texts and the loaded
 * records, while each call uses a new LevelStateFiles, so state passes from one call to the next
 * only through the disk and the fixture's members. A Load that meets damage in both copies returns
 * false, and the tests then call it again to get a usable level.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/DataFiles.h"
#include "stage/JsonHelper.h"
#include "stage/LevelStateFiles.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an exception.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class LevelStateFilesTest : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's files.
        folder = fs::temp_directory_path() / ("inward_levelstate_" + std::to_string(::getpid()) + "_" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        std::vector<FondoData> panels(3);
        panels[0].id = "despertar_01";
        panels[1].id = "despertar_02";
        panels[2].id = "despertar_03";
        shippedPanels = JsonHelper::recordsToJson(panels);
        std::vector<PuzzleData> puzzles(2);
        shippedPuzzles = JsonHelper::recordsToJson(puzzles);
    }
    void TearDown() override { fs::remove_all(folder); }

    bool Load() { return files().Load(shippedPanels, shippedPuzzles, forceClean, fondos, puzzles); }
    // SetUp does not create this folder, so the first Load has to manage without it.
    LevelStateFiles files() const { return LevelStateFiles(folder / "data"); }

    fs::path folder;
    std::string shippedPanels, shippedPuzzles;
    // Load takes this as a request and clears it once carried out.
    bool forceClean = false;
    std::vector<FondoData> fondos;
    std::vector<PuzzleData> puzzles;
};

}  // namespace

TEST_F(LevelStateFilesTest, FirstRunWritesTheShippedLevelAndReadsItBack) {
    ASSERT_TRUE(Load());
    EXPECT_TRUE(fs::exists(files().PanelsPath()));
    EXPECT_TRUE(fs::exists(files().PuzzlesPath()));
    ASSERT_EQ(fondos.size(), 3u);
    EXPECT_EQ(fondos[1].id, "despertar_02");
    EXPECT_EQ(puzzles.size(), 2u);
    EXPECT_EQ(*DataFiles::Load(files().PanelsPath()), shippedPanels);
}

TEST_F(LevelStateFilesTest, SavedProgressComesBackOverTheShippedRecords) {
    ASSERT_TRUE(Load());
    fondos[2].rotation = FondoData::ROT_POS::DERECHA;
    fondos[2].id = "renamed_in_save";  // not a saved field: the shipped value wins
    puzzles[1].solved = true;
    files().Save(fondos, puzzles);
    // Emptied so that the values checked below can only come from the files.
    fondos.clear();
    puzzles.clear();
    ASSERT_TRUE(Load());
    EXPECT_EQ(fondos[2].rotation, FondoData::ROT_POS::DERECHA);
    EXPECT_EQ(fondos[2].id, "despertar_03");
    EXPECT_TRUE(puzzles[1].solved);
}

TEST_F(LevelStateFilesTest, ADamagedFileFallsBackToItsBackupThenToTheShippedLevel) {
    ASSERT_TRUE(Load());
    puzzles[0].solved = true;
    fondos[0].rotation = FondoData::ROT_POS::BOCABAJO;
    files().Save(fondos, puzzles);
    files().Save(fondos, puzzles);  // the backup now holds the same good state
    const std::string panelsBytes = ReadBytes(files().PanelsPath());

    // Damaged main file, good backup: nothing is lost.
    std::ofstream(files().PuzzlesPath(), std::ios::trunc) << "damaged";
    ASSERT_TRUE(Load());
    EXPECT_TRUE(puzzles[0].solved);

    // Both copies damaged: the puzzles start afresh, the panels keep their state.
    std::ofstream(files().PuzzlesPath(), std::ios::trunc) << "damaged";
    // The temporary stream closes at the end of the statement, so the damage is on disk before
    // Load runs.
    std::ofstream(DataFiles::BackupPath(files().PuzzlesPath()), std::ios::trunc) << "damaged too";
    // The first call reports the loss; only the next one succeeds, with unsolved puzzles.
    EXPECT_FALSE(Load());
    ASSERT_TRUE(Load());
    EXPECT_FALSE(puzzles[0].solved);
    EXPECT_EQ(fondos[0].rotation, FondoData::ROT_POS::BOCABAJO);
    // Recovering the puzzles must leave the bytes of the panels file as they were.
    EXPECT_EQ(ReadBytes(files().PanelsPath()), panelsBytes);
}

TEST_F(LevelStateFilesTest, TextThatIsNoLevelDocumentCountsAsDamaged) {
    ASSERT_TRUE(Load());
    DataFiles::Save(files().PanelsPath(), "{\"not\": \"a level\"}");
    // Saved twice so that the backup holds no good panels either. Both texts are valid JSON, so
    // parsing alone would not reveal the damage.
    DataFiles::Save(files().PanelsPath(), "[1, 2, 3]");
    EXPECT_FALSE(Load());
    ASSERT_TRUE(Load());
    EXPECT_EQ(fondos.size(), 3u);
}

TEST_F(LevelStateFilesTest, ForceCleanDropsTheSavedStateOnce) {
    ASSERT_TRUE(Load());
    fondos[1].rotation = FondoData::ROT_POS::IZQUIERDA;
    files().Save(fondos, puzzles);
    forceClean = true;
    ASSERT_TRUE(Load());
    EXPECT_FALSE(forceClean);
    EXPECT_EQ(fondos[1].rotation, FondoData::ROT_POS::NORMAL);
    files().Remove();
    EXPECT_FALSE(DataFiles::Exists(files().PanelsPath()));
    EXPECT_FALSE(DataFiles::Exists(files().PuzzlesPath()));
}
