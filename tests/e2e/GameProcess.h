// One headless run of the real binary on the real asset build, from a save folder the test prepares:
// an input script in, the state snapshot, the log and the saved files out.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/DataFiles.h"
#include "app/UserGameData.h"
#include "support/GameBinary.h"

namespace e2e {

namespace fs = std::filesystem;

using inward_test::Assets;
using inward_test::ReadText;
using inward_test::RunResult;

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

    // --headless --skip-menu with the script (and flags); the saves stay for the next run.
    RunResult Headless(const std::string& script, const std::string& flags = "") const {
        const fs::path file = _dir / "script.txt";
        std::ofstream(file) << script;
        inward_test::GameCommand command;
        command.args = "--headless --skip-menu --script " + file.string() + (flags.empty() ? "" : " " + flags);
        command.data = _dir / "data";
        command.out = _dir;
        return inward_test::RunGame(command);
    }

private:
    fs::path _dir;
};

}  // namespace e2e
