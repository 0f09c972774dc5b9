// What the stage does when the shipped level or the disk fails it: a level that cannot be played is
// refused before any saved file is touched; a save that cannot be written costs nothing already
// saved, is told once, and is tried again; a save point lands as a whole set or not at all.
#include <map>
#include <regex>
#include <sstream>

#include "app/SaveSet.h"
#include "stage/EscenarioFixture.h"
#include "stage/FileSizeLimit.h"

namespace escenario_test {
namespace {

std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

// Saves with the character at depth 5 and gives the save point's number as its log line names it
// (scripts/killsave reads these lines); empty, and a failure, when the line is missing.
std::string SaveAtDepthFive(Escenario& escenario) {
    stage_test::LogCapture log;
    escenario.SaveJSONEscenario();
    std::smatch m;
    const std::string text = log.All();
    if (!std::regex_search(text, m, std::regex("Save point (\\d+) written at depth 5\\b"))) {
        ADD_FAILURE() << text;
        return {};
    }
    return m[1];
}

struct BrokenLevel {
    const char* name;
    // Writes the broken shipped level over the good one in the asset folder.
    void (*spoil)(const std::filesystem::path& levels);
};

void PrintTo(const BrokenLevel& c, std::ostream* os) { *os << c.name; }

class EscenarioBrokenLevel : public EscenarioTest, public ::testing::WithParamInterface<BrokenLevel> {};

TEST_P(EscenarioBrokenLevel, IsRefusedAndNoSavedFileIsTouched) {
    // A game in progress: saved depth, a turned panel, a solved puzzle.
    puzzles.push_back(PuzzleData{});
    puzzles[0].id = "puz1";
    Start(0.2f);
    escenario->GetDataAtOrder(3)->rotation = FondoData::ROT_POS::DERECHA;
    Jump(9.0f);
    escenario->SaveJSONEscenario();
    escenario->SaveJSONEscenario();
    escenario->Reset();
    const auto before = Snapshot(DataFolder());
    ASSERT_EQ(before.size(), 6u) << "three files and their backups";

    GetParam().spoil(root / "assets" / "Levels");
    std::string why;
    escenario->hooks.levelUnplayable = [&why](const std::string& reason) { why = reason; };
    controller->forceClean = true;  // not even a requested clean start may delete anything
    stage_test::LogCapture log;
    bool done = false;
    escenario->Init([&done] { done = true; });
    EXPECT_FALSE(done) << "play must not start";
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(escenario->LevelError(), why);
    EXPECT_TRUE(escenario->WindowOrders().empty());
    escenario->SaveJSONEscenario();
    controller->OnRunEnded();
    EXPECT_EQ(Snapshot(DataFolder()), before);
    // The stage's rules run on the unbuilt stage without harm.
    Play();
    Frames(5);
    escenario->CheckInit();
    EXPECT_EQ(Snapshot(DataFolder()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EscenarioBrokenLevel,
    ::testing::Values(
        BrokenLevel{"PanelsMissing", [](const std::filesystem::path& l) { std::filesystem::remove(l / "dataf.json"); }},
        BrokenLevel{"PuzzlesMissing", [](const std::filesystem::path& l) { std::filesystem::remove(l / "datap.json"); }},
        BrokenLevel{"PanelsCutShort",
                    [](const std::filesystem::path& l) { std::filesystem::resize_file(l / "dataf.json", 200); }},
        BrokenLevel{"PanelsNoDocument", [](const std::filesystem::path& l) { std::ofstream(l / "dataf.json") << "[1,2]"; }},
        BrokenLevel{"FewerPanelsThanTheWindow",
                    [](const std::filesystem::path& l) {
                        std::ofstream(l / "dataf.json") << JsonHelper::recordsToJson(Panels(Escenario::WINDOW_SIZE - 1));
                    }}),
    [](const ::testing::TestParamInfo<BrokenLevel>& param) { return std::string(param.param.name); });

TEST_F(EscenarioTest, AFullDiskCostsNothingSavedAndIsToldOnceUntilSavingWorksAgain) {
    Start(0.2f);
    Jump(4.0f);
    escenario->SaveJSONEscenario();
    const auto saved = Snapshot(DataFolder());
    std::vector<std::string> notices;
    controller->hooks.showNotice = [&notices](const std::string& text) { notices.push_back(text); };

    escenario->GetDataAtOrder(2)->rotation = FondoData::ROT_POS::BOCABAJO;
    Jump(7.0f);
    {
        const inward_test::FileSizeLimit full(64);
        stage_test::LogCapture log;
        escenario->SaveJSONEscenario();
        escenario->SaveJSONEscenario();
        controller->SaveUserSettingsData();
        EXPECT_TRUE(controller->savingFails());
        EXPECT_EQ(notices.size(), 1u) << "told once, not at every save point";
        EXPECT_TRUE(log.Contains("Progress cannot be saved")) << log.All();
    }
    EXPECT_EQ(Snapshot(DataFolder()), saved) << "the last good save stays as it was";

    // The next save point tries again, and says that it worked.
    escenario->SaveJSONEscenario();
    EXPECT_FALSE(controller->savingFails());
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0], notices[1]);
    escenario->Reset();
    Start(7.0f);
    EXPECT_EQ(escenario->GetDataAtOrder(2)->rotation, FondoData::ROT_POS::BOCABAJO);
}

TEST_F(EscenarioTest, AFullDiskOnTheFirstRunStillStartsPlayFromTheShippedLevel) {
    level[4].rotation = FondoData::ROT_POS::IZQUIERDA;
    WriteLevel();
    std::vector<std::string> notices;
    controller->hooks.showNotice = [&notices](const std::string& text) { notices.push_back(text); };
    bool done = false;
    {
        const inward_test::FileSizeLimit full(0);
        stage_test::LogCapture log;
        escenario->Init([&done] { done = true; });
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(escenario->FondosBase(), level);
    EXPECT_EQ(escenario->WindowOrders(), Orders(1, 8));
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(EscenarioTest, ASavePointCutShortBetweenItsFilesLeavesTheLastWholeSet) {
    // Puzzles that take more room on disk than the panels, so that a size limit between the two
    // lets the panels through and stops the puzzles.
    for (int i = 0; i < 300; ++i) {
        PuzzleData puzzle;
        puzzle.id = "puzzle_" + std::to_string(i * 7919 % 104729) + "_" + std::to_string(i);
        puzzle.puertaAsociada = "puerta_" + std::to_string(i * 104729 % 7919);
        puzzles.push_back(puzzle);
    }
    Start(0.2f);
    escenario->GetDataAtOrder(3)->rotation = FondoData::ROT_POS::DERECHA;
    Jump(5.0f);
    const std::string written = SaveAtDepthFive(*escenario);
    ASSERT_FALSE(written.empty());
    const auto whole = Snapshot(DataFolder());
    const std::size_t panels = whole.at("dataf.json").size(), puzzlesSize = whole.at("datap.json").size();
    ASSERT_LT(panels + 64, puzzlesSize);

    // The next save point: the panels land, the puzzles do not, so the progress is not written.
    escenario->GetDataAtOrder(3)->rotation = FondoData::ROT_POS::BOCABAJO;
    Jump(11.0f);
    {
        const inward_test::FileSizeLimit limit((panels + puzzlesSize) / 2);
        stage_test::LogCapture log;
        escenario->SaveJSONEscenario();
        EXPECT_FALSE(log.Contains("written at depth")) << log.All();
    }
    const auto cut = Snapshot(DataFolder());
    EXPECT_NE(cut.at("dataf.json"), whole.at("dataf.json")) << "the panels of the new save point landed";
    EXPECT_EQ(cut.at("datap.json"), whole.at("datap.json"));
    EXPECT_EQ(cut.at("dataugd.json"), whole.at("dataugd.json"));

    // A restart loads the last whole set: the panels as they were at depth 5.
    escenario->Reset();
    bool done = false;
    {
        stage_test::LogCapture log;
        escenario->Init([&done] { done = true; });
        EXPECT_TRUE(log.Contains("Loading save point " + written + "\n")) << log.All();
    }
    ASSERT_TRUE(done);
    EXPECT_FLOAT_EQ(escenario->Z(), 5.0f);
    EXPECT_EQ(escenario->GetDataAtOrder(3)->rotation, FondoData::ROT_POS::DERECHA);

    // The next save point after that is whole again and wins at the next load.
    escenario->GetDataAtOrder(3)->rotation = FondoData::ROT_POS::IZQUIERDA;
    Jump(13.0f);
    escenario->SaveJSONEscenario();
    escenario->Reset();
    done = false;
    escenario->Init([&done] { done = true; });
    ASSERT_TRUE(done);
    EXPECT_FLOAT_EQ(escenario->Z(), 13.0f);
    EXPECT_EQ(escenario->GetDataAtOrder(3)->rotation, FondoData::ROT_POS::IZQUIERDA);
}

// One file of the save set cannot be replaced while this lives: a folder stands in its place, so
// its write fails and the files before it in the set still land, as when the disk fails between
// two files or the game is killed there. The file comes back as it was.
class FileWriteFails {
public:
    explicit FileWriteFails(std::filesystem::path file) : file_(std::move(file)), held_(file_.string() + ".held") {
        std::filesystem::rename(file_, held_);
        std::filesystem::create_directories(file_ / "in_the_way");
    }
    ~FileWriteFails() {
        std::error_code ec;
        std::filesystem::remove_all(file_, ec);
        std::filesystem::rename(held_, file_, ec);
    }
    FileWriteFails(const FileWriteFails&) = delete;
    FileWriteFails& operator=(const FileWriteFails&) = delete;

private:
    std::filesystem::path file_;
    std::filesystem::path held_;
};

struct CutSaves {
    const char* name;
    // For each save point in a row, the file whose write fails; every one before it lands.
    std::vector<const char*> failing;
    // Whether the game starts again from the files after each cut save point (a kill), or plays on
    // and tries again at the next one (a write error).
    bool restartAfterEach;
};

void PrintTo(const CutSaves& c, std::ostream* os) { *os << c.name; }

class EscenarioRestarts : public EscenarioTest {
protected:
    // Builds the stage again from the saved files, as a new run does; returns the log of the load.
    std::string Restart() {
        escenario->Reset();
        bool done = false;
        stage_test::LogCapture log;
        escenario->Init([&done] { done = true; });
        EXPECT_TRUE(done);
        return log.All();
    }
};

class EscenarioCutSaves : public EscenarioRestarts, public ::testing::WithParamInterface<CutSaves> {};

TEST_P(EscenarioCutSaves, EveryRestartLoadsTheLastWholeSaveHoweverManyAreCutInARow) {
    Start(0.2f);
    escenario->GetDataAtOrder(3)->rotation = FondoData::ROT_POS::DERECHA;
    Jump(5.0f);
    const std::string whole = SaveAtDepthFive(*escenario);
    ASSERT_FALSE(whole.empty());

    const FondoData::ROT_POS turns[] = {FondoData::ROT_POS::BOCABAJO, FondoData::ROT_POS::IZQUIERDA,
                                        FondoData::ROT_POS::NORMAL};
    float z = 5.0f;
    for (std::size_t i = 0; i < GetParam().failing.size(); ++i) {
        escenario->GetDataAtOrder(3)->rotation = turns[i % 3];
        Jump(z += 1.0f);
        {
            const FileWriteFails fails(DataFolder() / GetParam().failing[i]);
            stage_test::LogCapture log;
            escenario->SaveJSONEscenario();
            ASSERT_FALSE(log.Contains("written at depth")) << log.All();
        }
        if (!GetParam().restartAfterEach) continue;
        const std::string loaded = Restart();
        EXPECT_TRUE(loaded.find("Loading save point " + whole + "\n") != std::string::npos)
            << "after cut " << i + 1 << ":\n" << loaded;
        EXPECT_FLOAT_EQ(escenario->Z(), 5.0f) << "after cut " << i + 1;
        EXPECT_EQ(escenario->GetDataAtOrder(3)->rotation, FondoData::ROT_POS::DERECHA) << "after cut " << i + 1;
    }
    const std::string loaded = Restart();
    EXPECT_EQ(loaded.find("share no save point"), std::string::npos) << loaded;
    EXPECT_TRUE(loaded.find("Loading save point " + whole + "\n") != std::string::npos) << loaded;
    EXPECT_FLOAT_EQ(escenario->Z(), 5.0f);
    EXPECT_EQ(escenario->GetDataAtOrder(3)->rotation, FondoData::ROT_POS::DERECHA);
    for (const auto& [name, bytes] : Snapshot(DataFolder()))
        EXPECT_EQ(name.find(".damaged"), std::string::npos) << name << " was kept aside";

    // The next whole save point wins, and the one after it still has the files to fall back on.
    escenario->GetDataAtOrder(3)->rotation = FondoData::ROT_POS::IZQUIERDA;
    Jump(13.0f);
    escenario->SaveJSONEscenario();
    Restart();
    EXPECT_FLOAT_EQ(escenario->Z(), 13.0f);
    EXPECT_EQ(escenario->GetDataAtOrder(3)->rotation, FondoData::ROT_POS::IZQUIERDA);
    Jump(14.0f);
    {
        const FileWriteFails fails(DataFolder() / "dataugd.json");
        escenario->SaveJSONEscenario();
    }
    Restart();
    EXPECT_FLOAT_EQ(escenario->Z(), 13.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EscenarioCutSaves,
    ::testing::Values(
        CutSaves{"BeforeThePuzzlesTwiceWithARestartBetween", {"datap.json", "datap.json"}, true},
        CutSaves{"BeforeTheProgressTwiceWithARestartBetween", {"dataugd.json", "dataugd.json"}, true},
        CutSaves{"BeforeEachFileInTurnWithRestarts",
                 {"datap.json", "dataugd.json", "dataf.json", "dataugd.json", "datap.json"}, true},
        CutSaves{"RetriedInOneRun", {"datap.json", "dataugd.json", "datap.json", "dataugd.json"}, false}),
    [](const ::testing::TestParamInfo<CutSaves>& param) { return std::string(param.param.name); });

struct LostFiles {
    const char* name;
    // What goes from the data folder after a whole save point, and what the game writes then.
    void (*lose)(MainController& controller, const std::filesystem::path& data);
    float zAfter;
    FondoData::ROT_POS turnAfter;
};

void PrintTo(const LostFiles& c, std::ostream* os) { *os << c.name; }

class EscenarioLostFiles : public EscenarioRestarts, public ::testing::WithParamInterface<LostFiles> {};

// A file made afresh (the progress, or the level state from the shipped level) joins the set it is
// made for, so that a restart before the next save point, or a save point cut short, finds one set.
TEST_P(EscenarioLostFiles, TheFreshFileJoinsTheSetBeforeTheNextSavePoint) {
    Start(0.2f);
    escenario->GetDataAtOrder(3)->rotation = FondoData::ROT_POS::DERECHA;
    Jump(5.0f);
    escenario->SaveJSONEscenario();
    escenario->Reset();
    GetParam().lose(*controller, DataFolder());
    const auto Check = [&](const char* when) {
        EXPECT_FLOAT_EQ(escenario->Z(), GetParam().zAfter) << when;
        EXPECT_EQ(escenario->GetDataAtOrder(3)->rotation, GetParam().turnAfter) << when;
    };
    bool done = false;
    escenario->Init([&done] { done = true; });
    ASSERT_TRUE(done);
    Check("made afresh");

    const std::string restarted = Restart();
    EXPECT_EQ(restarted.find("share no save point"), std::string::npos) << restarted;
    EXPECT_NE(restarted.find("Loading save point"), std::string::npos) << restarted;
    Check("after a restart");

    escenario->GetDataAtOrder(3)->rotation = FondoData::ROT_POS::BOCABAJO;
    Jump(9.0f);
    {
        const FileWriteFails fails(DataFolder() / "datap.json");
        escenario->SaveJSONEscenario();
    }
    const std::string cut = Restart();
    EXPECT_EQ(cut.find("share no save point"), std::string::npos) << cut;
    Check("after a save point cut short");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EscenarioLostFiles,
    ::testing::Values(
        // Deleted by the player, or unreadable in both copies: play goes on from the start, in the
        // rooms as saved.
        LostFiles{"TheProgress",
                  [](MainController&, const std::filesystem::path& data) { DataFiles::Remove(data / "dataugd.json"); },
                  UserGameData{}.lastZ, FondoData::ROT_POS::DERECHA},
        // A new game: the saved game goes and a fresh progress record is written before the stage
        // is built again from the shipped level.
        LostFiles{"EverythingForANewGame",
                  [](MainController& controller, const std::filesystem::path& data) {
                      for (const char* file : {"dataf.json", "datap.json", "dataugd.json"}) DataFiles::Remove(data / file);
                      controller.ProgresoJuego().ResetGame();
                      controller.hooks.stage->SetCharacterDepth(UserGameData{}.lastZ);
                      controller.SaveUserGameData();
                  },
                  UserGameData{}.lastZ, FondoData::ROT_POS::NORMAL}),
    [](const ::testing::TestParamInfo<LostFiles>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace escenario_test
