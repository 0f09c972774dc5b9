/*
 * Drives the game binary from a test and brings back what a run leaves on disk. RunGame joins a
 * GameCommand into one shell line, sends both output streams to files in the run's own folder and
 * blocks until the process ends. It then reads the log and the snapshot back through ReadText, so
 * a missing file turns into empty text instead of an error. Assets and FolderForThisTest supply
 * the paths that tests put into that command.
 */
#include "support/GameBinary.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace inward_test {

fs::path Assets() {
    const char* env = std::getenv("INWARD_E2E_ASSETS");
    // A variable that is set but empty counts as unset.
    return env && *env ? fs::path(env) : fs::path(INWARD_ASSET_DIR);
}

bool HaveAssets() {
    return fs::exists(Assets() / "Levels" / "dataf.json");
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path FolderForThisTest(const std::string& prefix) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? test->name() : "outside_a_test";
    for (char& c : name)
        if (c == '/') c = '_';  // parameterised tests are named Case/Param
    // The process id keeps test processes running side by side out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / (prefix + "_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

RunResult RunGame(const GameCommand& c) {
    fs::create_directories(c.out);
    const fs::path log = c.out / "stderr.txt";
    const fs::path state = c.out / c.stateFile;
    // A snapshot from an earlier run into the same folder would otherwise pass for this run's when
    // the game ends without writing one.
    fs::remove(state);
    std::string command;
    if (!c.workingDir.empty()) command = "cd " + c.workingDir.string() + " && ";
    command += "env " + c.env + " " + std::string(INWARD_BINARY_DIR) + "/bin/inward --assets " + c.assets.string() +
               " --data-dir " + c.data.string() + " --state-out " + state.string() + " " + c.args + " > " +
               (c.out / "stdout.txt").string() + " 2> " + log.string();
    RunResult r;
    const int status = std::system(command.c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.log = ReadText(log);
    // With exceptions switched off, empty or broken text gives a discarded value, so the exit code
    // and log still reach the test.
    r.state = nlohmann::json::parse(ReadText(state), nullptr, false);
    return r;
}

}  // namespace inward_test
