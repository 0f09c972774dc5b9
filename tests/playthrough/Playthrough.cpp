#include "playthrough/Playthrough.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace playthrough {

fs::path ScriptFolder() {
    return fs::path(INWARD_SOURCE_DIR) / "tests" / "playthrough";
}

fs::path Assets() {
    const char* env = std::getenv("INWARD_E2E_ASSETS");
    return env && *env ? fs::path(env) : fs::path(INWARD_ASSET_DIR);
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string JoinStretches(const std::vector<std::string>& stretches) {
    std::string script;
    for (const std::string& name : stretches) {
        const fs::path file = ScriptFolder() / (name + ".script");
        if (!fs::exists(file)) throw std::runtime_error("no stretch script " + file.string());
        std::string text = ReadText(file);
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
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string verb, file;
        if (in >> verb >> file && verb == "state") files.push_back(file);
    }
    return files;
}

nlohmann::json Played::Snapshot(const std::string& file) const {
    const auto it = snapshots.find(file);
    return it == snapshots.end() ? nlohmann::json() : nlohmann::json::parse(it->second, nullptr, false);
}

Played Play(const fs::path& folder, const fs::path& data, const std::string& script, const std::string& flags) {
    fs::create_directories(folder);
    const std::vector<std::string> files = StateFiles(script);
    for (const std::string& f : files) fs::remove(folder / f);
    const fs::path scriptFile = folder / "journey.script";
    const fs::path state = folder / "final.json";
    const fs::path log = folder / "stderr.txt";
    fs::remove(state);
    std::ofstream(scriptFile, std::ios::binary) << script;
    const std::string command = "cd " + folder.string() + " && env -u DISPLAY ALSOFT_DRIVERS=null " +
                                std::string(INWARD_BINARY_DIR) + "/bin/inward --headless --assets " +
                                Assets().string() + " --data-dir " + data.string() + " --state-out " + state.string() +
                                " --script " + scriptFile.string() + " " + flags + " > " +
                                (folder / "stdout.txt").string() + " 2> " + log.string();
    Played run;
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.log = ReadText(log);
    run.final = nlohmann::json::parse(ReadText(state), nullptr, false);
    if (run.final.is_object() && run.final["frames"].is_number())
        run.gameSeconds = run.final["frames"].get<double>() / 60.0;
    for (const std::string& f : files)
        if (fs::exists(folder / f)) run.snapshots[f] = ReadText(folder / f);
    return run;
}

}  // namespace playthrough
