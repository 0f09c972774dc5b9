// Achievements kept on this machine: once each, with the time of the first unlock, surviving restarts
// and bad files.
#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "app/DataFiles.h"
#include "app/LocalAchievements.h"

using storage_test::LogCapture;
using storage_test::ScratchDir;
using storage_test::WriteFile;

namespace {

// The folder outlives the stores made in a test, so a second store on the same path plays the part
// of a restart.
class LocalAchievementsTest : public ::testing::Test {
protected:
    ScratchDir dir;
    std::int64_t now = 1'800'000'000;
    // Reads now at each call through this, so a test moves the time of an existing store just by
    // changing now.
    LocalAchievements::Clock clock = [this] { return now; };
};

TEST_F(LocalAchievementsTest, EachUnlockIsKeptOnceWithTheTimeOfTheFirstAndSurvivesARestart) {
    {
        LocalAchievements first(dir.path(), clock);
        first.Load();
        EXPECT_EQ(first.UnlockedCount(), 0u);
        EXPECT_TRUE(first.Unlock(0));
        now += 600;
        EXPECT_TRUE(first.Unlock(10));
        now += 600;
        EXPECT_FALSE(first.Unlock(0)) << "a second unlock is no news";
        // The refused unlock came at 1'800'001'200, and the first time still stands.
        EXPECT_EQ(first.UnlockedAt(0), 1'800'000'000);
    }
    // Shares nothing with the first store but the folder, so what it knows after Load came from
    // the file.
    LocalAchievements again(dir.path(), clock);
    again.Load();
    EXPECT_TRUE(again.IsUnlocked(0));
    EXPECT_TRUE(again.IsUnlocked(10));
    EXPECT_FALSE(again.IsUnlocked(1));
    EXPECT_EQ(again.UnlockedAt(0), 1'800'000'000);
    EXPECT_EQ(again.UnlockedAt(10), 1'800'000'600);
    EXPECT_EQ(again.UnlockedAt(1), std::nullopt);
}

TEST_F(LocalAchievementsTest, NumbersThatNameNoAchievementAreRefusedAndNotSaved) {
    LocalAchievements achievements(dir.path(), clock);
    LogCapture log;
    // Valid numbers run from 0 to COUNT - 1, so -1 and COUNT are the nearest ones outside on
    // either side.
    for (int bad : {-1, LocalAchievements::COUNT, 1000}) EXPECT_FALSE(achievements.Unlock(bad)) << bad;
    EXPECT_EQ(achievements.UnlockedCount(), 0u);
    // A refused number must not even create the file.
    EXPECT_FALSE(DataFiles::Exists(achievements.Path()));
    EXPECT_TRUE(log.Contains("No achievement 1000"));
}

TEST_F(LocalAchievementsTest, ADamagedFileReadsAsNoneAndTheNextUnlockWritesAGoodOne) {
    LocalAchievements achievements(dir.path(), clock);
    WriteFile(achievements.Path(), "this is no protected file");
    LogCapture log;
    achievements.Load();
    EXPECT_EQ(achievements.UnlockedCount(), 0u);
    EXPECT_TRUE(log.Contains("cannot be read"));
    EXPECT_TRUE(achievements.Unlock(3));
    LocalAchievements again(dir.path(), clock);
    again.Load();
    EXPECT_TRUE(again.IsUnlocked(3));
}

TEST_F(LocalAchievementsTest, EntriesThatAreNoUnlocksAreSkippedAndTheRestKept) {
    // Dropped are a text id, the id 99, an entry with no id and a bare number. Ids 2 and 4 stay
    // with their own times, so one bad entry does not cost its neighbours.
    const auto parsed = LocalAchievements::Parse(
        R"({"unlocked":[{"id":2,"time":5},{"id":"x","time":1},{"id":99,"time":1},{"time":1},7,{"id":4,"time":6}]})");
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed.at(2), 5);
    EXPECT_EQ(parsed.at(4), 6);
    EXPECT_TRUE(LocalAchievements::Parse(R"({})").empty());
    // An object without "unlocked" means nothing is unlocked, but a top level that is no object is
    // an error for the caller.
    EXPECT_THROW(LocalAchievements::Parse("[1,2]"), std::exception);
}

TEST_F(LocalAchievementsTest, AnUnwritableFolderKeepsTheUnlockInMemoryAndWritesItWithTheNext) {
    // A plain file where the parent folder belongs makes creating "data" fail even for a user whom
    // permission bits would not stop.
    const auto blocked = dir / "blocked";
    WriteFile(blocked, "a file where the folder should be");
    LocalAchievements achievements(blocked / "data", clock);
    LogCapture log;
    // True says the unlock is new, not that it reached the disk.
    EXPECT_TRUE(achievements.Unlock(5));
    EXPECT_TRUE(achievements.IsUnlocked(5));
    EXPECT_TRUE(log.Contains("could not save"));

    // With the obstacle gone the folder can be made, and saving 6 writes the whole set, 5
    // included.
    std::filesystem::remove(blocked);
    EXPECT_TRUE(achievements.Unlock(6));
    LocalAchievements again(blocked / "data", clock);
    again.Load();
    EXPECT_TRUE(again.IsUnlocked(5)) << "the unlock that could not be saved is written with the next";
    EXPECT_TRUE(again.IsUnlocked(6));
}

}  // namespace
