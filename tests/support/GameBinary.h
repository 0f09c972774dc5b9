// The real game binary (build/bin/inward) on the real asset build, as the whole-game tests start it:
// one command line, the log, the exit code and the state snapshot back.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace inward_test {

// The asset build the runs read: INWARD_E2E_ASSETS when set, else the build's own.
std::filesystem::path Assets();
// Whether that build holds a level (a run without it only tests the refusal to start).
bool HaveAssets();

// The whole file; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);

// A folder of the running test's own, emptied: <tmp>/<prefix>_<pid>_<test name>.
std::filesystem::path FolderForThisTest(const std::string& prefix);

struct RunResult {
    int code = -1;         // the exit code; -1 when killed by a signal
    std::string log;       // its standard error
    nlohmann::json state;  // the --state-out snapshot; discarded when none was written
};

// No display and the null sound device: what the headless runs see on every machine.
inline constexpr const char* kNoDisplay = "-u DISPLAY ALSOFT_DRIVERS=null";

struct GameCommand {
    std::string args;                             // after --assets, --data-dir and --state-out
    std::filesystem::path data;                   // --data-dir
    std::filesystem::path out;                    // stdout.txt, stderr.txt and the snapshot land here
    std::filesystem::path assets = Assets();      // --assets
    std::string env = kNoDisplay;                 // env's arguments: variables, then a wrapper if any
    std::filesystem::path workingDir;             // empty: the test's own
    std::string stateFile = "state.json";         // the snapshot's name in out
};

// Runs the binary once and waits for it.
RunResult RunGame(const GameCommand& command);

}  // namespace inward_test
