// The load and save rules of the settings and progress files, and their fallback on bad input.
#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "app/BuildSettings.h"
#include "app/CompressString.h"
#include "app/DataFiles.h"
#include "app/QFCookie.h"
#include "app/QFSecurity.h"
#include "app/UserRecords.h"

#include <nlohmann/json.hpp>

using Quillfen::Cookies::QFCookie;
using storage_test::LogCapture;
using storage_test::ReadFile;
using storage_test::ScratchDir;
using storage_test::WriteFile;

namespace {

const std::string kPassword(BuildSettings::STORAGE_PASSWORD);

// Stands in for the game's stage: a test sets the fields the records will read, then looks at what
// they wrote back. With character set to false it plays a stage that has no character to place.
class FakeStage : public UserRecords::Stage {
public:
    bool character = true;
    float depth = 0.0f;
    float angle = 0.0f;
    // Counts the calls, so a test can tell a depth that was never set from one set to the value it
    // already had.
    int depthSets = 0;

    bool HasCharacter() const override { return character; }
    float GetCharacterDepth() const override { return depth; }
    void SetCharacterDepth(float z) override {
        depth = z;
        ++depthSets;
    }
    float GetRotationAngle() const override { return angle; }
};

// Reads a data file back through the cookie layer with the storage password, so tests compare
// plain JSON. value() throws when nothing could be loaded, which fails the test at that point.
std::string Decoded(const std::filesystem::path& path) {
    return QFCookie::LoadCookieFromFile(path, true, true, BuildSettings::STORAGE_PASSWORD).value();
}

class UserRecordsTest : public ::testing::Test {
protected:
    ScratchDir root_;
    // Members are initialised in the order they are declared: root_ must come before data_, and
    // data_ before records_. The folder itself is not created here, so tests that put a file in it
    // first call create_directories, while the first-run test relies on the load to make it.
    std::filesystem::path data_ = root_ / "Saved" / "data";
    UserRecords records_{data_};
};

}  // namespace

// With no file present, the load has to replace what the caller passed in, so lang starts as "xx"
// and must end as "none". The comparison with the whole text fixes the field order as well as the
// default values; adding or moving a settings field means changing this text.
TEST_F(UserRecordsTest, FirstRunWritesFreshSettingsStampedWithTheVersion) {
    UserData settings;
    settings.lang = "xx";
    records_.LoadUserSettingsData(settings);
    EXPECT_EQ(settings.lang, "none");
    EXPECT_EQ(settings.version, "0.9.2");
    EXPECT_EQ(Decoded(data_ / "datau.json"),
              "{\"lang\":\"none\",\"volume\":100,\"screenWidth\":0,\"screenHeight\":0,\"refresh\":0,"
              "\"version\":\"0.9.2\",\"subtitleSize\":1,\"subtitleBand\":false,\"reduceFlashing\":false,"
              "\"cameraShake\":true,\"keys\":{\"forward\":\"up\",\"back\":\"down\",\"left\":\"left\","
              "\"right\":\"right\",\"jump\":\"space\",\"pause\":\"p\"},\"introSeen\":false}");
}

// The stamp goes into the caller's object as well as the file: version goes in as "0.1.0" and
// reads "0.9.2" right after the save.
TEST_F(UserRecordsTest, SavedSettingsLoadBackAndSavingAlwaysStampsTheVersion) {
    UserData settings;
    settings.lang = "de";
    settings.volume = 55;
    settings.version = "0.1.0";
    records_.SaveUserSettingsData(settings);
    EXPECT_EQ(settings.version, "0.9.2");

    UserData loaded;
    records_.LoadUserSettingsData(loaded);
    EXPECT_EQ(loaded.lang, "de");
    EXPECT_EQ(loaded.volume, 55);
    EXPECT_EQ(loaded.version, "0.9.2");
}

// Loading an existing file does not stamp it. A file without a version therefore reads as "0.0.0",
// while a first run gives "0.9.2" because there the defaults are also saved.
TEST_F(UserRecordsTest, SettingsWithMissingFieldsKeepTheirDefaults) {
    std::filesystem::create_directories(data_);
    DataFiles::Save(data_ / "datau.json", "{\"lang\":\"ja\"}");
    UserData loaded;
    records_.LoadUserSettingsData(loaded);
    EXPECT_EQ(loaded.lang, "ja");
    EXPECT_EQ(loaded.volume, 100);
    EXPECT_EQ(loaded.version, "0.0.0");
}

// Each kind of bad save: the record falls back to fresh defaults written at once, and the other
// data files stay byte for byte as they were.
struct BadSave {
    const char* name;
    // Receives the bytes of a properly saved file and returns the ones to put in its place. The
    // text "<missing>" is a marker that means no file at all. This is a plain function pointer, so
    // the lambdas in the table cannot capture anything.
    std::string (*content)(const std::string& good);
};

// googletest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const BadSave& c, std::ostream* os) { *os << c.name; }

class BadSaveFile : public ::testing::TestWithParam<BadSave> {
protected:
    // Each neighbour file holds its own name, so a mix-up between the two would show as well as an
    // overwrite.
    void SetUp() override {
        std::filesystem::create_directories(data_);
        for (const char* other : {"dataf.json", "datap.json"}) {
            DataFiles::Save(data_ / other, std::string("{\"file\":\"") + other + "\"}");
        }
    }
    // Puts the bad content in place of `file` (written first as a good record) and returns the
    // other files' bytes, for checking that they are untouched.
    std::map<std::string, std::string> Spoil(const std::string& file, const std::string& goodText) {
        // The good record is really saved first, so that cases such as Truncated work on genuine
        // file bytes. It is then removed, which leaves nothing behind in the "<missing>" case. As
        // it was saved just once, there is no earlier record to restore, and the load must go on
        // to the defaults.
        DataFiles::Save(data_ / file, goodText);
        const std::string good = ReadFile(data_ / file);
        std::filesystem::remove(data_ / file);
        const std::string bad = GetParam().content(good);
        // ExpectUntouched compares the set-aside file with this, so Spoil has to run before it.
        bad_ = bad;
        if (bad != "<missing>") WriteFile(data_ / file, bad);
        std::map<std::string, std::string> others;
        for (const auto& entry : std::filesystem::directory_iterator(data_)) {
            const std::string name = entry.path().filename().string();
            if (name != file) others[name] = ReadFile(entry.path());
        }
        return others;
    }
    // Checks both directions: the files recorded by Spoil still have their bytes, and the folder
    // has gained nothing except the record itself and its ".damaged" copy.
    void ExpectUntouched(const std::map<std::string, std::string>& others, const std::string& file) {
        for (const auto& [name, bytes] : others) {
            EXPECT_EQ(ReadFile(data_ / name), bytes) << name << " was touched";
        }
        for (const auto& entry : std::filesystem::directory_iterator(data_)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == file || name == file + ".damaged" || others.count(name) == 1)
                << "unexpected file " << name;
        }
        // A bad file is kept aside as it was, never deleted.
        if (bad_ != "<missing>") {
            // The Empty case is checked too: an empty ".damaged" file has to exist, since ReadFile
            // throws when it cannot open one.
            EXPECT_EQ(ReadFile(data_ / (file + ".damaged")), bad_);
        }
    }

    ScratchDir root_;
    std::filesystem::path data_ = root_ / "data";
    UserRecords records_{data_};
    std::string bad_;
};

TEST_P(BadSaveFile, SettingsFallBackToFreshDefaultsWrittenAtOnce) {
    // The spoiled file says "fr" and 10 and the caller's object says 3, so "none" and 100 can come
    // from neither of them.
    const auto others = Spoil("datau.json", "{\"lang\":\"fr\",\"volume\":10}");
    UserData settings;
    settings.volume = 3;
    LogCapture log;
    records_.LoadUserSettingsData(settings);
    EXPECT_EQ(settings.lang, "none");
    EXPECT_EQ(settings.volume, 100);
    // Decoding the file straight after the load shows that the defaults reached the disk without a
    // separate save, version stamp included.
    EXPECT_EQ(UserData::Parse(Decoded(data_ / "datau.json")).version, "0.9.2");
    ExpectUntouched(others, "datau.json");
}

TEST_P(BadSaveFile, ProgressFallsBackToFreshDefaultsWrittenAtOnce) {
    const auto others = Spoil("dataugd.json", "{\"lastZ\":88.5,\"balls\":2}");
    FakeStage stage;
    UserGameData progress;
    progress.balls = 9;
    LogCapture log;
    records_.LoadUserGameData(progress, false, &stage);
    EXPECT_EQ(progress.balls, 0);
    // The stage starts at depth 0, so 0.2 shows that the fresh record's depth was also applied to
    // the character.
    EXPECT_EQ(stage.depth, 0.2f);
    EXPECT_EQ(UserGameData::Parse(Decoded(data_ / "dataugd.json")).lastZ, 0.2f);
    ExpectUntouched(others, "dataugd.json");
}

// The cases run from no file at all to one that decodes well but holds an array instead of an
// object. Truncated keeps two thirds, rounded down: 100 bytes become 66. The last lambda turns
// each name into part of the test's name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BadSaveFile,
    ::testing::Values(
        BadSave{"Missing", [](const std::string&) { return std::string("<missing>"); }},
        BadSave{"Empty", [](const std::string&) { return std::string(); }},
        BadSave{"Truncated", [](const std::string& g) { return g.substr(0, g.size() * 2 / 3); }},
        BadSave{"OtherPassword",
                [](const std::string&) {
                    // The text inside is valid JSON, so what makes this file bad is the password
                    // it was encrypted with.
                    return Quillfen::Security::QFSecurity::Encrypt(
                        Quillfen::Textos::CompressString::ZipString("{\"lang\":\"fr\"}"), "notOurs8");
                }},
        BadSave{"Garbage", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n garbage", 16); }},
        BadSave{"NotARecord",
                [](const std::string&) { return QFCookie::Encode("[1,2,3]", true, true, kPassword); }}),
    [](const ::testing::TestParamInfo<BadSave>& param) { return std::string(param.param.name); });

// The exclamation marks are outside the Base64 alphabet, so decoding fails at once. The error must
// end up in the log and not escape from the load, which also has to cope with a null stage.
TEST_F(UserRecordsTest, DamagedFailureIsLoggedWithItsText) {
    std::filesystem::create_directories(data_);
    WriteFile(data_ / "dataugd.json", "Zm9v!!");
    LogCapture log;
    UserGameData progress;
    records_.LoadUserGameData(progress, false, nullptr);
    EXPECT_TRUE(log.Contains("Exception : malformed Base64")) << log.All();
}

// The second save turns the first record into the backup. After the main file is spoiled, balls
// tells the sources apart: 2 would be the lost record, 0 the fresh defaults, and 1 is the backup.
TEST_F(UserRecordsTest, ADamagedFileIsReplacedByItsBackupCopyBeforeAnyFallback) {
    UserGameData progress;
    progress.balls = 1;
    records_.SaveUserGameData(progress, nullptr);
    progress.balls = 2;
    records_.SaveUserGameData(progress, nullptr);
    WriteFile(data_ / "dataugd.json", "garbage");

    FakeStage stage;
    UserGameData loaded;
    records_.LoadUserGameData(loaded, false, &stage);
    EXPECT_EQ(loaded.balls, 1);
}

// Saving copies the stage's values into the caller's record before writing. The angle is stored as
// a quarter turn: 300 becomes 270, which is both the nearest one and the next one below, so this
// test does not settle which rounding applies.
TEST_F(UserRecordsTest, LoadedProgressPutsTheCharacterAtItsDepth) {
    UserGameData progress;
    progress.objectsStatus["PUERTA_7"] = true;
    FakeStage stage;
    stage.depth = 42.25f;
    stage.angle = 300.0f;
    records_.SaveUserGameData(progress, &stage);
    EXPECT_EQ(progress.lastZ, 42.25f);
    EXPECT_EQ(progress.rotation, 270.0f);

    // This stage starts at depth 0, so 42.25 must have come from the file.
    FakeStage later;
    UserGameData loaded;
    records_.LoadUserGameData(loaded, false, &later);
    EXPECT_EQ(later.depth, 42.25f);
    EXPECT_EQ(loaded.rotation, 270.0f);
    EXPECT_EQ(loaded.objectsStatus, progress.objectsStatus);

    // Without a character the depth is left alone.
    FakeStage noCharacter;
    // Depth alone could not prove this, as it starts at 0 anyway; the call count does.
    noCharacter.character = false;
    records_.LoadUserGameData(loaded, false, &noCharacter);
    EXPECT_EQ(noCharacter.depthSets, 0);
}

// The saved file is perfectly good here, and the true flag alone makes the load ignore it. The
// fresh record has to reach three places: the caller's object, the stage, which moves from 99 to
// 0.2, and the file.
TEST_F(UserRecordsTest, ForceCleanOverwritesSavedProgressWithAFreshRecord) {
    UserGameData progress;
    progress.balls = 3;
    progress.recuerdos = 5;
    records_.SaveUserGameData(progress, nullptr);

    FakeStage stage;
    stage.depth = 99.0f;
    UserGameData loaded;
    records_.LoadUserGameData(loaded, true, &stage);
    EXPECT_EQ(loaded.balls, 0);
    EXPECT_EQ(stage.depth, 0.2f);
    const UserGameData onDisk = UserGameData::Parse(Decoded(data_ / "dataugd.json"));
    EXPECT_EQ(onDisk.recuerdos, 0);
}

// Depth and rotation follow different rules. Depth is taken from the stage when it has a character
// and otherwise stays as it was, here 12. Rotation comes from any stage, character or not, and is
// written as 0 when there is none, even though the record said 180.
TEST_F(UserRecordsTest, SavingWithoutAStageKeepsTheDepthAndWritesRotationZero) {
    UserGameData progress;
    progress.lastZ = 12.0f;
    progress.rotation = 180.0f;
    records_.SaveUserGameData(progress, nullptr);
    const UserGameData onDisk = UserGameData::Parse(Decoded(data_ / "dataugd.json"));
    EXPECT_EQ(onDisk.lastZ, 12.0f);
    EXPECT_EQ(onDisk.rotation, 0.0f);

    FakeStage stageWithoutCharacter;
    stageWithoutCharacter.character = false;
    stageWithoutCharacter.angle = 90.0f;
    records_.SaveUserGameData(progress, &stageWithoutCharacter);
    EXPECT_EQ(progress.lastZ, 12.0f);
    EXPECT_EQ(progress.rotation, 90.0f);
}

// Both entries share one file although one is protected and the other plain, so the flags belong
// to the entry and a reader must pass the same ones used for saving. The second save must also
// leave the first entry in place.
TEST(StoredPreferences, KeepTextsByNameAndReportMissingOnes) {
    ScratchDir dir;
    const auto prefs = dir / "prefs.json";
    QFCookie::SaveCookie(prefs, "lastLevel", "{\"z\":3}", true, true, kPassword);
    QFCookie::SaveCookie(prefs, "name", "Mnemosyne", false, false, "");
    EXPECT_EQ(QFCookie::LoadCookie(prefs, "lastLevel", true, true, kPassword), "{\"z\":3}");
    EXPECT_EQ(QFCookie::LoadCookie(prefs, "name", false, false, ""), "Mnemosyne");
    LogCapture log;
    EXPECT_FALSE(QFCookie::LoadCookie(prefs, "absent", true, true, kPassword).has_value());
    EXPECT_TRUE(log.Contains("Error loading cookie -> not found")) << log.All();
    // A damaged preferences file falls back to its backup copy.
    WriteFile(prefs, "{broken");
    // Asks for the entry that was saved first, because a backup taken at the second save would not
    // yet contain "name".
    EXPECT_EQ(QFCookie::LoadCookie(prefs, "lastLevel", true, true, kPassword), "{\"z\":3}");
}

// A record that parses but cannot be the player's: each is refused with the reason.
struct InvalidRecord {
    const char* name;
    const char* json;
    // A fragment to look for in the reported problems, not the full message.
    const char* reason;
};

void PrintTo(const InvalidRecord& c, std::ostream* os) { *os << c.name; }

class InvalidProgress : public ::testing::TestWithParam<InvalidRecord> {};

// One record may have several problems, so they are joined into one text and the expected reason
// may stand anywhere in it. The joined text is also what a failure prints.
TEST_P(InvalidProgress, IsRefusedWithItsReason) {
    const auto problems = UserGameData::Problems(nlohmann::json::parse(GetParam().json));
    ASSERT_FALSE(problems.empty());
    std::string all;
    for (const auto& p : problems) all += p + "; ";
    EXPECT_NE(all.find(GetParam().reason), std::string::npos) << all;
}

// From BallsAsFloat on, each record carries a valid lastZ of 3, so the field under test is the one
// at fault. HugeDepth looks just for the field name, which leaves open how 1e30 is printed.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvalidProgress,
    ::testing::Values(InvalidRecord{"Empty", "{}", "lastZ is missing"},
                      InvalidRecord{"NotAnObject", "[0.2]", "not a JSON object"},
                      InvalidRecord{"DepthAsText", R"({"lastZ":"12"})", "lastZ is not a number"},
                      InvalidRecord{"NegativeDepth", R"({"lastZ":-8})", "lastZ -8 is out of range"},
                      InvalidRecord{"HugeDepth", R"({"lastZ":1e30})", "lastZ"},
                      InvalidRecord{"BallsAsFloat", R"({"lastZ":3,"balls":1.5})", "balls is not a whole number"},
                      InvalidRecord{"TooManyMemories", R"({"lastZ":3,"recuerdos":8})", "recuerdos 8 is out of range"},
                      InvalidRecord{"RotationNoQuarter", R"({"lastZ":3,"rotation":45})", "rotation 45"},
                      InvalidRecord{"FlagAsNumber", R"({"lastZ":3,"tutoSalto":1})", "tutoSalto is not true or false"},
                      InvalidRecord{"KeysNotTexts", R"({"lastZ":3,"_osKeys":[1]})", "_osKeys holds"},
                      InvalidRecord{"ValuesNotFlags", R"({"lastZ":3,"_osValues":["x"]})", "_osValues holds"}),
    [](const ::testing::TestParamInfo<InvalidRecord>& param) { return std::string(param.param.name); });

// A fixture class of its own keeps these cases apart from the progress ones, which use the same
// parameter type and the same "Cases" prefix.
class InvalidSettings : public ::testing::TestWithParam<InvalidRecord> {};

TEST_P(InvalidSettings, IsRefusedWithItsReason) {
    const auto problems = UserData::Problems(nlohmann::json::parse(GetParam().json));
    ASSERT_FALSE(problems.empty());
    std::string all;
    for (const auto& p : problems) all += p + "; ";
    EXPECT_NE(all.find(GetParam().reason), std::string::npos) << all;
}

// Apart from the three cases about lang itself, the records name a valid language, because a
// missing one is a problem of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvalidSettings,
    ::testing::Values(InvalidRecord{"Empty", "{}", "lang is missing"},
                      InvalidRecord{"UnknownLanguage", R"({"lang":"xx"})", "lang \"xx\" is no known value"},
                      InvalidRecord{"LanguageAsNumber", R"({"lang":3})", "lang is not a text"},
                      InvalidRecord{"LoudVolume", R"({"lang":"en","volume":140})", "volume 140 is out of range"},
                      InvalidRecord{"VolumeAsText", R"({"lang":"en","volume":"50"})", "volume is not a whole number"},
                      InvalidRecord{"NegativeWidth", R"({"lang":"en","screenWidth":-1})", "screenWidth -1"}),
    [](const ::testing::TestParamInfo<InvalidRecord>& param) { return std::string(param.param.name); });

// The values sit at the edge of what is allowed: 7 memories pass while 8 are refused above, and
// 270 is a quarter turn while 45 is not. Comparing with an empty vector makes a failure print the
// problems found.
TEST(RecordValidation, GoodRecordsHaveNoProblems) {
    UserGameData progress;
    progress.lastZ = 317.5f;
    progress.recuerdos = 7;
    progress.rotation = 270.0f;
    progress.objectsStatus["PUERTA_7"] = true;
    EXPECT_EQ(UserGameData::Problems(progress.ToJson()), std::vector<std::string>{});
    UserData settings;
    EXPECT_EQ(UserData::Problems(settings.ToJson()), std::vector<std::string>{});
    // Older files without the later fields are still good.
    EXPECT_EQ(UserData::Problems(nlohmann::json::parse(R"({"lang":"ja"})")), std::vector<std::string>{});
}

// Saving the same record twice leaves it in both the main file and the backup. The invalid file
// must then be moved aside, not rotated into the backup, or the next load would have no good
// record left.
TEST_F(UserRecordsTest, AnInvalidRecordGivesWayToItsBackupAndIsKeptAsideNotBackedUp) {
    UserGameData progress;
    progress.balls = 1;
    progress.lastZ = 30.0f;
    records_.SaveUserGameData(progress, nullptr);
    records_.SaveUserGameData(progress, nullptr);
    const std::string good = ReadFile(data_ / "dataugd.json.bak");
    // Well-formed, protected like a save, and no record the player could have.
    DataFiles::Save(data_ / "dataugd.json", "{}");

    FakeStage stage;
    UserGameData loaded;
    {
        LogCapture log;
        records_.LoadUserGameData(loaded, false, &stage);
        EXPECT_TRUE(log.Contains("dataugd.json is not a valid record: lastZ is missing")) << log.All();
    }
    // The restored record is used in full: its depth reaches the stage as well.
    EXPECT_EQ(loaded.balls, 1);
    EXPECT_EQ(stage.depth, 30.0f);
    EXPECT_EQ(Decoded(data_ / "dataugd.json.damaged"), "{}") << "kept aside, as it was";
    // Unlike the fallback to defaults, a restore from the backup does not write the main file at
    // once.
    EXPECT_FALSE(std::filesystem::exists(data_ / "dataugd.json"));

    // The next save writes the file anew; the good backup stays the backup.
    records_.SaveUserGameData(loaded, &stage);
    EXPECT_EQ(ReadFile(data_ / "dataugd.json.bak"), good);
}
