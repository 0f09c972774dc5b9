// The journey as a person walks it, through the real binary on the shipped level: the tiles that grant
// a side step or a turn react wherever a person stops on them, a save made before they were widened
// gets the wide tiles too, and the face door's sequence keeps the controls until its rings have stopped.
#include <gtest/gtest.h>

#include <string>

#include "GameProcess.h"

namespace {

using e2e::GameProcess;
using e2e::RunResult;
namespace fs = std::filesystem;

// With --skip-menu the loading overlay fades for 1.5 s before the character takes input.
constexpr const char* kHastaJugar = "wait 2\n";

std::string Walk(double seconds, const char* key = "Up") {
    return "key down " + std::string(key) + "\nwait " + std::to_string(seconds) + "\nkey up " + key + "\nwait 0.6\n";
}
std::string Press(const char* key, double after) {
    return "key down " + std::string(key) + "\nwait 0.1\nkey up " + key + "\nwait " + std::to_string(after) + "\n";
}

class JourneyRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(e2e::Assets() / "Levels" / "dataf.json"))
            GTEST_SKIP() << "no asset build at " << e2e::Assets();
        base = fs::temp_directory_path() / ("inward_journey_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
    }
    void TearDown() override {
        if (!HasFailure() && !base.empty()) fs::remove_all(base);
    }
    // A fresh save folder per run.
    GameProcess Fresh(const std::string& name) const {
        fs::create_directories(base / name);
        return GameProcess(base / name);
    }

    fs::path base;
};

TEST_F(JourneyRun, TilesThatGrantAStepOrATurnReactWhereverAPersonStopsOnThem) {
    // The windows levellint gives for the side tile of panel 14 and the turn tile of panel 18. Each case
    // walks from a saved depth, stops, and presses Left: near the window's start, near its end, or just
    // outside it. Before the tiles were widened they reacted only from 23.95 to 24.17 and 31.22 to 31.44.
    struct Case {
        const char* what;
        float from;
        double hold;     // seconds of Up
        float stopLo;    // where the walk must stop for the case to mean what it says
        float stopHi;
        bool reacts;
        bool turn;       // a stage turn (else a side step)
    };
    const Case cases[] = {
        {"side tile, window start", 23.3f, 0.4, 23.75f, 23.85f, true, false},
        {"side tile, window end", 23.3f, 1.0, 24.35f, 24.447f, true, false},
        {"side tile, short of it", 23.3f, 0.3, 23.55f, 23.74f, false, false},
        {"turn tile, window start", 30.7f, 0.3, 31.015f, 31.12f, true, true},
        {"turn tile, window end", 30.7f, 0.8, 31.55f, 31.715f, true, true},
        {"turn tile, past it", 30.7f, 0.9, 31.716f, 31.85f, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string walk = std::string(kHastaJugar) + Walk(c.hold) + "wait 0.4\n";
        GameProcess stop = Fresh("stop" + std::to_string(n));
        stop.SaveProgressAt(c.from);
        const RunResult stopped = stop.Headless(walk + "quit\n");
        ASSERT_EQ(stopped.code, 0) << stopped.log;
        const float z = stopped.state["z"].get<float>();
        ASSERT_GE(z, c.stopLo) << "the walk does not stop where the case aims";
        ASSERT_LE(z, c.stopHi) << "the walk does not stop where the case aims";

        GameProcess key = Fresh("key" + std::to_string(n++));
        key.SaveProgressAt(c.from);
        const RunResult r = key.Headless(walk + Press("Left", 2.4) + "quit\n");
        ASSERT_EQ(r.code, 0) << r.log;
        EXPECT_EQ(r.state["buttonsEnabled"], true) << r.log;
        if (c.turn) {
            EXPECT_EQ(r.state["rotation"].get<float>(), c.reacts ? 90.0f : 0.0f) << "stopped at " << z;
        } else {
            EXPECT_EQ(r.log.find("MueveIzquierdaYVuelve") != std::string::npos, c.reacts) << "stopped at " << z;
            EXPECT_EQ(r.state["rotation"].get<float>(), 0.0f);
        }
    }
}

TEST_F(JourneyRun, AfterATurnTheTileOnTheNewFloorTurnsBackAtOnce) {
    // The turn glides the character 0.1 before the tile, still inside the wall tile's window: Right
    // brings the floor back without stepping off and on.
    GameProcess game = Fresh("turn");
    game.SaveProgressAt(30.7f);
    const RunResult r = game.Headless(std::string(kHastaJugar) + Walk(0.3) + Press("Left", 2.4) + Press("Right", 2.4) +
                                "quit\n");
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_EQ(r.state["rotation"].get<float>(), 0.0f);
    EXPECT_NE(r.log.find("RotateToIzquierda"), std::string::npos) << "turned left first";
    EXPECT_EQ(r.state["buttonsEnabled"], true);
}

TEST_F(JourneyRun, ASaveFromBeforeTheWideTilesGetsThemAndKeepsItsProgress) {
    // The hit boxes come from the shipped level; a saved level state only carries the player's progress.
    GameProcess game = Fresh("old");
    game.SaveProgressAt(23.3f);
    ASSERT_EQ(game.Headless("wait 0.2\nquit\n").code, 0);
    nlohmann::json level = game.LevelState();
    ASSERT_TRUE(level.is_object() && level["array"].is_array());
    for (auto& panel : level["array"])
        for (auto& objeto : panel["objetos"]) {
            objeto["heightMultiplier"] = 1.0;
            if (objeto["name"] == "interruptor_7") objeto["pulsado"] = true;
        }
    game.SaveLevelState(level);

    const RunResult r = game.Headless(std::string(kHastaJugar) + Walk(0.4) + "wait 0.4\n" + Press("Left", 2.4) + "quit\n");
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_NE(r.log.find("MueveIzquierdaYVuelve"), std::string::npos) << "stopped at 23.77, outside the old window";
    const nlohmann::json after = game.LevelState();
    ASSERT_TRUE(after.is_object());
    bool kept = false;
    for (const auto& objeto : after["array"][6]["objetos"])
        if (objeto["name"] == "interruptor_7") kept = objeto["pulsado"].get<bool>();
    EXPECT_TRUE(kept) << "the saved state of the switch in panel 7";
}

// Faces 1 to 3 by input from depth 54.6, standing in the middle of each ring's button: the rings
// start at 90/180/270/0; a ring turn takes 1.9 s.
std::string TresCaras() {
    const double turn = 2.2;
    std::string s = kHastaJugar;
    // face 1: ring 1 Right, ring 2 Left, ring 3 Right, ring 4 Left
    s += Walk(0.5) + Press("Right", turn) + Walk(0.8) + Press("Left", turn) + Walk(0.95) + Press("Right", turn) +
         Walk(0.8) + Press("Left", turn) + "wait 5\n";
    // face 2: every ring Left from 0/90/180/270, walking back from ring 4 to ring 1
    s += Press("Left", turn) + Walk(1.15, "Down") + Press("Left", turn) + Walk(1.0, "Down") + Press("Left", turn) +
         Walk(0.8, "Down") + Press("Left", turn) + "wait 5\n";
    // face 3: every ring Right, walking in again; the last key is the face's
    s += Press("Right", turn) + Walk(1.25) + Press("Right", turn) + Walk(0.95) + Press("Right", turn) + Walk(0.8) +
         "key down Right\nwait 0.1\nkey up Right\n";
    return s;
}

// Face 4 from the button of ring 4: every ring two turns, walking back to ring 1.
std::string CuartaCara() {
    const double turn = 2.2;
    return Press("Left", turn) + Press("Left", turn) + Walk(1.15, "Down") + Press("Left", turn) +
           Press("Left", turn) + Walk(1.0, "Down") + Press("Left", turn) + Press("Left", turn) + Walk(0.8, "Down") +
           Press("Left", turn) + Press("Left", turn) + "wait 4.5\n";  // its own rings come to rest
}

}  // namespace

TEST_F(JourneyRun, UpHeldFromACleanStartWalksOnThroughADoorThatOpensOnTheWay) {
    // Up held for the whole run: over the switch at 9.2 the first door opens (1.5 s of staging with the
    // controls off, its leaf still rising), and the walk goes on with the key still down as far as the
    // next closed door, at 17.50.
    GameProcess game = Fresh("held");
    const RunResult r = game.Headless(std::string(kHastaJugar) + "key down Up\nwait 19\nquit\n");
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_NEAR(r.state["z"].get<float>(), 17.5f, 0.05f) << "stopped before the closed door of panel 10";
    EXPECT_EQ(r.state["buttonsEnabled"], true);
    const nlohmann::json level = game.LevelState();
    ASSERT_TRUE(level.is_object());
    const auto& puerta = level["array"][6]["puerta"][0];
    EXPECT_EQ(puerta["name"], "PUERTA_7");
    EXPECT_EQ(puerta["cerrada"], false) << "the first door did not open on the way";
    EXPECT_EQ(puerta["abriertaPrimeraVez"], true);
}

TEST_F(JourneyRun, TheThirdFaceKeepsTheControlsUntilItsRingsHaveStoppedAndTheFourthFollowsAtOnce) {
    // The third face (1.9 s after its key) opens the door near it: 4 s of staging, then 4 s of ring
    // turns. The controls never come back in between (they used to at 4.5 s, to be taken again, and
    // again at 9 s with two rings still turning, which undid the player's own turns).
    struct Probe {
        const char* what;
        const char* wait;  // after the third face's key
        bool face4;        // then set the fourth face
        bool enabled;
    };
    const Probe probes[] = {
        {"mid-staging", "5", false, false},
        {"last rings still turning", "9.5", false, false},
        {"rings at rest: the fourth face at once", "10.1", true, true},
    };
    int n = 0;
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        GameProcess game = Fresh("caras" + std::to_string(n++));
        game.SaveProgressAt(54.6f);
        const RunResult r =
            game.Headless(TresCaras() + "wait " + p.wait + "\n" + (p.face4 ? CuartaCara() : std::string()) + "quit\n",
                          "--log-level debug");  // the faces' trace is at debug level
        ASSERT_EQ(r.code, 0) << r.log;
        EXPECT_NE(r.log.find("poniendo trigger en activo trigger_CarasPerro_3"), std::string::npos)
            << "faces 1 and 2 were not set by input";
        EXPECT_EQ(r.state["buttonsEnabled"], p.enabled) << r.log;
        const auto& status = r.state["objectsStatus"];
        if (p.face4) {
            EXPECT_EQ(status.value("PerrosEnded", false), true) << "the fourth face did not count";
            EXPECT_EQ(status.value("palo_caras_32", false), true) << "its post is lit";
        } else {
            EXPECT_FALSE(status.value("PerrosEnded", false));
        }
    }
}
