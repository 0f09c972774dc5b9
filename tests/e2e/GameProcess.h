// One headless run of the real binary on the real asset build, from a save folder the test prepares:
// an input script in, the state snapshot, the log and the saved files out.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/DataFiles.h"
#include "app/UserGameData.h"

namespace e2e {

namespace fs = std::filesystem;

// The asset build the runs read: INWARD_E2E_ASSETS when set, else the build's own.
inline fs::path Assets() {
    const char* env = std::getenv("INWARD_E2E_ASSETS");
    return env && *env ? fs::path(env) : fs::path(INWARD_ASSET_DIR);
}

inline std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct RunResult {
    int code = -1;
    std::string log;
    nlohmann::json state;  // the --state-out snapshot; discarded when none was written
};

class GameProcess {
public:
    explicit GameProcess(fs::path dir) : _dir(std::move(dir)) {}

    fs::path Saves() const { return _dir / "data" / "data"; }

    // A progress file that resumes at depth z with the movement tutorials done.
    void SaveProgressAt(float z, int balls = 0) const {
        fs::create_directories(Saves());
        UserGameData progress;
        progress.lastZ = z;
        progress.balls = balls;
        progress.tutoAndar = progress.tutoSalto = progress.tutoLados = progress.tutoGiro = true;
        DataFiles::Save(Saves() / "dataugd.json", progress.ToJson().dump());
    }

    // The saved level state (dataf.json) as JSON; discarded when unreadable.
    nlohmann::json LevelState() const {
        const auto text = DataFiles::Load(Saves() / "dataf.json");
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }
    void SaveLevelState(const nlohmann::json& level) const {
        DataFiles::Save(Saves() / "dataf.json", level.dump(1));
    }

    // --headless --skip-menu with the script; the saves stay for the next run.
    RunResult Headless(const std::string& script) const {
        const fs::path file = _dir / "script.txt";
        const fs::path state = _dir / "state.json";
        const fs::path log = _dir / "stderr.txt";
        std::ofstream(file) << script;
        fs::remove(state);
        const std::string command = "env -u DISPLAY ALSOFT_DRIVERS=null " + std::string(INWARD_BINARY_DIR) +
                                    "/bin/inward --headless --skip-menu --assets " + Assets().string() +
                                    " --data-dir " + (_dir / "data").string() + " --state-out " + state.string() +
                                    " --script " + file.string() + " > " + (_dir / "stdout.txt").string() + " 2> " +
                                    log.string();
        RunResult r;
        const int status = std::system(command.c_str());
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.log = ReadText(log);
        r.state = nlohmann::json::parse(ReadText(state), nullptr, false);
        return r;
    }

private:
    fs::path _dir;
};

}  // namespace e2e
