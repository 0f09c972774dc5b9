// The console log: stderr and a log file in the data folder that keeps the last few runs.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Log {
public:
    // Sets up the default logger; with an empty folder only stderr is used. Level names as spdlog's.
    static void Init(const std::filesystem::path& folder, const std::string& level = "info");
    static void Shutdown();
    static std::filesystem::path currentFile();
};

}  // namespace engine
