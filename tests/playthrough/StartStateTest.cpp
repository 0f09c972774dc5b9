// A saved start puts the game where a stretch begins: the game reads it back as its own save.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "playthrough/Playthrough.h"
#include "playthrough/StartState.h"

namespace fs = std::filesystem;

TEST(StartState, TheGameResumesAtTheSavedStartWithWhatItHolds) {
    if (!fs::exists(playthrough::Assets() / "Levels" / "dataf.json")) GTEST_SKIP() << "no asset build";
    const fs::path dir = fs::temp_directory_path() / ("inward_start_" + std::to_string(getpid()));
    fs::remove_all(dir);

    playthrough::StartState start;
    start.z = 126.6f;
    start.balls = 4;
    start.recuerdos = 3;
    start.on = {"PUERTA_7", "puerta_lados_10", "Puerta_Ojo", "PuertaPulpo", "palo_aro_53"};
    start.nextPuzzle = "puzzle_lineas";
    playthrough::WriteStart(dir / "data", start);

    // Through the intro and the title as a player would, then a moment of standing still.
    const auto run = playthrough::Play(dir, dir / "data", "wait 18\nkey down Space\nwait 0.1\nkey up Space\nwait 8\nstate s.json\nquit\n", "--seed 7");
    ASSERT_EQ(run.code, 0) << run.log;
    const auto s = run.Snapshot("s.json");
    ASSERT_TRUE(s.is_object()) << run.log;
    EXPECT_NEAR(s["z"].get<float>(), 126.6f, 0.05f);
    EXPECT_EQ(s["balls"], 4);
    EXPECT_EQ(s["recuerdos"], 3);
    EXPECT_EQ(s["doors"]["PuertaPulpo"], true) << s.dump();
    EXPECT_EQ(s["puzzles"]["puzzle_pulpo"], true);
    EXPECT_EQ(s["puzzles"]["puzzle_lineas"], false);
    EXPECT_EQ(s["objectsStatus"].value("palo_aro_53", false), true);

    // And a snapshot turns back into the same start.
    const playthrough::StartState again = playthrough::StartFromSnapshot(run.snapshots.at("s.json"));
    EXPECT_EQ(again.balls, 4);
    EXPECT_EQ(again.nextPuzzle, "puzzle_lineas");
    if (!HasFailure()) fs::remove_all(dir);
}
