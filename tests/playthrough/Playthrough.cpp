/*
 * Builds one script from named stretches, runs the game on it and collects what the run leaves
 * behind. Play reads the script back through StateFiles to learn which snapshots to expect, clears
 * old ones, and loads those the run wrote. They are kept as raw text so that two runs can be
 * compared byte for byte; Snapshot parses one on request.
 */
#include "playthrough/Playthrough.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace playthrough {

fs::path ScriptFolder() {
    return fs::path(INWARD_SOURCE_DIR) / "tests" / "playthrough";
}

std::string JoinStretches(const std::vector<std::string>& stretches) {
    std::string script;
    for (const std::string& name : stretches) {
        const fs::path file = ScriptFolder() / (name + ".script");
        if (!fs::exists(file)) throw std::runtime_error("no stretch script " + file.string());
        std::string text = ReadText(file);
        // Without this, a last line lacking its newline would run into the state command.
        if (!text.empty() && text.back() != '\n') text += '\n';
        script += "# ---- " + name + "\n" + text + "state " + name + ".json\n";
    }
    return script + "quit\n";
}

std::vector<std::string> StateFiles(const std::string& script) {
    std::vector<std::string> files;
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        // Also drops the header lines JoinStretches writes.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string verb, file;
        if (in >> verb >> file && verb == "state") files.push_back(file);
    }
    return files;
}

nlohmann::json Played::Snapshot(const std::string& file) const {
    const auto it = snapshots.find(file);
    // A missing file gives null, malformed text a discarded value; neither is an object.
    return it == snapshots.end() ? nlohmann::json() : nlohmann::json::parse(it->second, nullptr, false);
}

Played Play(const fs::path& folder, const fs::path& data, const std::string& script, const std::string& flags) {
    fs::create_directories(folder);
    const std::vector<std::string> files = StateFiles(script);
    // A snapshot from an earlier run would otherwise pass for this one's.
    for (const std::string& f : files) fs::remove(folder / f);
    const fs::path scriptFile = folder / "journey.script";
    std::ofstream(scriptFile, std::ios::binary) << script;
    inward_test::GameCommand command;
    command.args = "--headless --script " + scriptFile.string() + " " + flags;
    command.data = data;
    command.out = folder;
    command.workingDir = folder;
    command.stateFile = "final.json";
    Played run;
    const auto start = std::chrono::steady_clock::now();
    inward_test::RunResult r = inward_test::RunGame(command);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.code = r.code;
    run.log = std::move(r.log);
    run.final = std::move(r.state);
    // 1800 frames give 30 s; without a final state it stays 0.
    if (run.final.is_object() && run.final["frames"].is_number())
        run.gameSeconds = run.final["frames"].get<double>() / 60.0;
    for (const std::string& f : files)
        if (fs::exists(folder / f)) run.snapshots[f] = ReadText(folder / f);
    return run;
}

}  // namespace playthrough
