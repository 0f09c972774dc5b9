// Save points as whole sets: the generation each file carries, and the choice of the newest one
// every file of the set holds, as itself or as its backup copy.
#include <gtest/gtest.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include "StorageTestSupport.h"
#include "app/DataFiles.h"
#include "app/SaveSet.h"

using storage_test::ReadFile;
using storage_test::ScratchDir;

namespace {

TEST(SaveSet, TheGenerationIsReadFromTheStartOfTheText) {
    struct Case {
        const char* text;
        std::uint64_t generation;
    };
    for (const Case& c : {Case{R"({"generation":12,"lastZ":3})", 12}, Case{"{\n \"generation\": 5,\n \"array\": []}", 5},
                          Case{R"({"lastZ":3})", 0}, Case{R"({"generation":"7"})", 0}, Case{R"({"generation":-3})", 0},
                          Case{"", 0}, Case{R"({"generation":18446744073709551615})", 18446744073709551615u}}) {
        EXPECT_EQ(SaveSet::GenerationOf(c.text), c.generation) << c.text;
    }
    // Far into a document it is some record's field, not the stamp.
    EXPECT_EQ(SaveSet::GenerationOf(std::string(100, ' ') + R"({"generation":4})"), 0u);
}

class SaveSetTest : public ::testing::Test {
protected:
    // The file as two save points left it: the backup of the first, the file of the second.
    void Saved(const std::string& name, std::uint64_t backup, std::uint64_t current) {
        DataFiles::Save(dir_ / name, Stamped(backup));
        DataFiles::Save(dir_ / name, Stamped(current));
    }
    static std::string Stamped(std::uint64_t generation) {
        return "{\"generation\":" + std::to_string(generation) + ",\"x\":1}";
    }
    std::vector<std::filesystem::path> Files() const { return {dir_ / "a", dir_ / "b", dir_ / "c"}; }

    ScratchDir dir_;
};

TEST_F(SaveSetTest, AWholeSetIsTakenAsItStands) {
    Saved("a", 3, 4);
    Saved("b", 3, 4);
    Saved("c", 3, 4);
    const SaveSet::Choice choice = SaveSet::Choose(Files());
    EXPECT_EQ(choice.generation, 4u);
    EXPECT_EQ(choice.newest, 4u);
}

TEST_F(SaveSetTest, ASaveCutShortAfterItsFirstFileFallsBackToTheLastWholeSet) {
    Saved("a", 3, 4);
    Saved("b", 2, 3);
    Saved("c", 2, 3);
    const SaveSet::Choice choice = SaveSet::Choose(Files());
    EXPECT_EQ(choice.generation, 3u);
    EXPECT_EQ(choice.newest, 4u) << "the next save must not reuse 4";
    // The file that ran ahead gives its backup copy; the others give themselves.
    EXPECT_EQ(DataFiles::Load(dir_ / "a", {}, choice.generation), Stamped(3));
    EXPECT_EQ(DataFiles::Load(dir_ / "b", {}, choice.generation), Stamped(3));
}

TEST_F(SaveSetTest, FilesThatShareNoSavePointAreEachLoadedAsTheyStand) {
    Saved("a", 7, 8);
    Saved("b", 2, 3);
    const SaveSet::Choice choice = SaveSet::Choose(Files());
    EXPECT_FALSE(choice.generation.has_value());
    EXPECT_EQ(choice.newest, 8u);
    EXPECT_EQ(DataFiles::Load(dir_ / "a", {}, choice.generation), Stamped(8));
}

TEST_F(SaveSetTest, MissingAndUnreadableFilesTakeNoPart) {
    Saved("a", 1, 2);
    storage_test::WriteFile(dir_ / "b", "damaged");
    const SaveSet::Choice choice = SaveSet::Choose(Files());
    EXPECT_EQ(choice.generation, 2u);
    EXPECT_FALSE(SaveSet::Choose({dir_ / "x", dir_ / "y"}).generation.has_value());
}

TEST_F(SaveSetTest, AFileAheadOfTheLastWholeSetIsReplacedAndItsBackupOfThatSetStays) {
    struct Case {
        const char* what;
        std::uint64_t backup, current;
        std::optional<std::uint64_t> lastWhole;
        std::uint64_t backupAfter;
    };
    for (const Case& c : {
             Case{"the file is of a save point cut short", 3, 4, 3, 3},
             Case{"the file is of the last whole set", 3, 4, 4, 4},
             Case{"no whole set is known", 3, 4, std::nullopt, 4},
             Case{"neither copy holds the whole set", 2, 3, 5, 3},
         }) {
        Saved("a", c.backup, c.current);
        DataFiles::Save(dir_ / "a", Stamped(9), {}, c.lastWhole);
        const auto texts = DataFiles::Readable(dir_ / "a");
        ASSERT_EQ(texts.size(), 2u) << c.what;
        EXPECT_EQ(texts[0], Stamped(9)) << c.what;
        EXPECT_EQ(texts[1], Stamped(c.backupAfter)) << c.what;
    }
}

// A save is a moment a crash report must reach: the lines before it are in the log file.
TEST(DataFilesLog, EverySaveFlushesTheLog) {
    ScratchDir dir;
    const auto previous = spdlog::default_logger();
    auto logger = std::make_shared<spdlog::logger>(
        "save_flush", std::make_shared<spdlog::sinks::basic_file_sink_mt>((dir / "log.txt").string()));
    logger->flush_on(spdlog::level::off);
    spdlog::set_default_logger(logger);
    spdlog::info("walked to depth 12");
    DataFiles::Save(dir / "dataugd.json", R"({"lastZ":12})");
    const std::string log = ReadFile(dir / "log.txt");
    spdlog::set_default_logger(previous);
    EXPECT_NE(log.find("walked to depth 12"), std::string::npos) << log;
}

}  // namespace
