// The --state-out snapshot: the fields scripted checks read, and a write that never costs a run its
// exit or its previous snapshot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/SafeFileWriter.h"
#include "app/StateSnapshot.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own, a filled snapshot to write and a reader for what
// ended up on disk. The tests go through ToJson for the content and through Write for the files,
// its backup and its failures.
class StateSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("inward_snapshot_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // Made here because some tests put files straight into it, and an ofstream does not create
        // folders.
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Parsing is told not to throw: a missing, empty or broken file gives a discarded value, for
    // which is_object() is false, so a test can report it as a failed check.
    static nlohmann::json Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false);
    }

    // A snapshot in the middle of play. Each map holds one true and one false entry, so a writer
    // that kept the names but lost the values would be caught; paused, inPuzzle and enLoop stay at
    // their defaults.
    static StateSnapshot Playing() {
        StateSnapshot s;
        s.z = 3.25f;
        s.rotation = 270.0f;
        s.posicion = 1;
        s.buttonsEnabled = true;
        // All different, so that any change of order shows.
        s.window = {2, 3, 4, 5, 6, 7, 8, 9};
        s.balls = 4;
        s.recuerdos = 2;
        s.objectsStatus = {{"PUERTA_7", true}, {"trigger_1_boton_a", false}};
        s.doors = {{"PUERTA_7", true}, {"puerta_lados_10", false}};
        s.luces = {{"1_TRIANG", true}, {"2_TRIANG", false}};
        s.AddPuzzle("puzzle_rotacion", true);
        s.AddPuzzle("puzzle_luces", false);
        s.screen = StateSnapshot::SCREEN_PLAY;
        s.ending = StateSnapshot::ENDING_LETHE;
        // Tells this snapshot from the one with 999 frames when the backup is checked.
        s.frames = 240;
        return s;
    }

    fs::path dir;
};

}  // namespace

TEST_F(StateSnapshotTest, HoldsEveryFieldWithItsKindOfValue) {
    // Goes through text and back to get the types a reader of the file sees. The parser makes
    // every non-negative whole number unsigned, so balls, 4, is number_unsigned below even if it
    // was stored as a signed int, while 270.0 is written with its decimal point and stays a float.
    const auto json = nlohmann::json::parse(Playing().ToJson().dump());
    struct Field {
        const char* name;
        nlohmann::json::value_t kind;
    };
    using V = nlohmann::json::value_t;
    const Field fields[] = {
        {"z", V::number_float},
        {"rotation", V::number_float},
        {"posicion", V::number_unsigned},
        {"buttonsEnabled", V::boolean},
        {"paused", V::boolean},
        {"window", V::array},
        {"balls", V::number_unsigned},
        {"recuerdos", V::number_unsigned},
        {"objectsStatus", V::object},
        {"doors", V::object},
        {"luces", V::object},
        {"puzzles", V::object},
        {"inPuzzle", V::boolean},
        {"enLoop", V::boolean},
        {"screen", V::string},
        {"ending", V::string},
        {"frames", V::number_unsigned},
    };
    for (const Field& f : fields) {
        // Must stop the test on a missing name, because the json is const and indexing a const
        // object with an absent key is undefined.
        ASSERT_TRUE(json.contains(f.name)) << f.name;
        EXPECT_EQ(json[f.name].type(), f.kind) << f.name << " is " << json[f.name].type_name();
    }
    // Works in the other direction from the loop: a field added to ToJson without a row in the
    // table makes the sizes differ and fails here.
    EXPECT_EQ(json.size(), std::size(fields)) << json.dump();

    EXPECT_FLOAT_EQ(json["z"].get<float>(), 3.25f);
    EXPECT_EQ(json["window"], nlohmann::json({2, 3, 4, 5, 6, 7, 8, 9})) << "the window keeps its order";
    EXPECT_EQ(json["objectsStatus"]["PUERTA_7"], true);
    EXPECT_EQ(json["objectsStatus"]["trigger_1_boton_a"], false);
    // A braced list of pairs that start with a string becomes a JSON object, and objects compare
    // by key, so the order in which the puzzles were added does not matter.
    EXPECT_EQ(json["puzzles"], nlohmann::json({{"puzzle_rotacion", true}, {"puzzle_luces", false}}));
    EXPECT_EQ(json["doors"], nlohmann::json({{"PUERTA_7", true}, {"puerta_lados_10", false}}));
    EXPECT_EQ(json["luces"], nlohmann::json({{"1_TRIANG", true}, {"2_TRIANG", false}}));
    EXPECT_EQ(json["screen"], "play");
    EXPECT_EQ(json["ending"], "lethe");
}

// A default nlohmann::json is null, so a map filled by a loop that never runs would come out as
// null; a script reading the state before play starts relies on finding objects and an array.
TEST_F(StateSnapshotTest, AFreshStateIsLoadingWithEmptyMapsNotNulls) {
    const auto json = nlohmann::json::parse(StateSnapshot{}.ToJson().dump());
    EXPECT_EQ(json["screen"], "loading");
    EXPECT_TRUE(json["objectsStatus"].is_object());
    EXPECT_TRUE(json["puzzles"].is_object());
    EXPECT_TRUE(json["doors"].is_object());
    EXPECT_TRUE(json["luces"].is_object());
    EXPECT_EQ(json["ending"], "");
    EXPECT_TRUE(json["window"].is_array());
    EXPECT_TRUE(json["window"].empty());
}

TEST_F(StateSnapshotTest, ARepeatedPuzzleIdKeepsItsFirstRecord) {
    StateSnapshot s;
    s.AddPuzzle("p", true);
    s.AddPuzzle("q", false);
    s.AddPuzzle("p", false);
    // Counted in the snapshot itself: p, q, p leaves two records, so AddPuzzle drops the repeat,
    // and the result does not depend on JSON keys being unique.
    ASSERT_EQ(s.puzzles.size(), 2u);
    EXPECT_EQ(s.ToJson()["puzzles"]["p"], true);
}

// The first write has to make runs/one and has nothing to back up. The second replaces it, so the
// file holds 999 frames and the backup 240.
TEST_F(StateSnapshotTest, WritesIntoMissingFoldersAndKeepsThePreviousSnapshotAsBackup) {
    const fs::path file = dir / "runs" / "one" / "state.json";
    StateSnapshot first = Playing();
    ASSERT_TRUE(first.Write(file));
    StateSnapshot second = Playing();
    second.frames = 999;
    ASSERT_TRUE(second.Write(file));
    EXPECT_EQ(Read(file)["frames"], 999);
    EXPECT_EQ(Read(Quillfen::Files::SafeFileWriter::BackupPath(file))["frames"], 240);
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "no temporary file left behind";
}

TEST_F(StateSnapshotTest, AFailedWriteReportsFalseAndLeavesTheOldFile) {
    // A folder where the file should be: the rename cannot replace it.
    const fs::path blocked = dir / "state.json";
    // The subfolder keeps the blocking folder from being empty, so neither a rename nor a plain
    // remove can clear it away, and its survival shows that the failed write deleted nothing.
    fs::create_directories(blocked / "inside");
    EXPECT_FALSE(Playing().Write(blocked));
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));

    // A parent that is a file: no folder can be made there.
    std::ofstream(dir / "plain") << "x";
    // Here it fails earlier, when the folders are made. Write must turn this into false as well,
    // since an exception would fail the test.
    EXPECT_FALSE(Playing().Write(dir / "plain" / "state.json"));
}

TEST_F(StateSnapshotTest, ANameThatIsNoTextIsWrittenWithReplacementCharacters) {
    const fs::path file = dir / "state.json";
    StateSnapshot bad = Playing();
    // The byte 0xFF never occurs in UTF-8, and nlohmann's dump throws on such text by default, so
    // Write has to ask for replacement or the whole snapshot would be lost over one name.
    bad.objectsStatus["boton_\xff"] = true;
    ASSERT_TRUE(bad.Write(file));
    const auto json = Read(file);
    ASSERT_TRUE(json.is_object()) << "the file is valid JSON";
    // These three bytes are U+FFFD, the replacement character, standing in the key where the
    // single bad byte was.
    EXPECT_EQ(json["objectsStatus"]["boton_\xef\xbf\xbd"], true);
    EXPECT_EQ(json["objectsStatus"]["PUERTA_7"], true) << "the other names are kept";
}
