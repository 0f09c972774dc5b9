// What the command line asks of one run of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct GameOptions {
    bool headless = false;
    std::int64_t frames = -1;  // headless: frames to run; -1 until the game quits
    std::optional<std::int64_t> seed;
    std::string dataDir;   // saves; empty: the per-user folder + "Saved"
    std::string assetsDir; // empty: the build's asset folder
    std::string scriptFile;
    std::string recordFile;
    std::string screenshotFile;
    std::string stateOutFile;
    std::string frameStatsFile;
    std::string lang;
    bool windowed = false;
    bool fullscreen = false;
    std::string logLevel = "info";
    bool skipMenu = false;
    bool forceClean = false;
};
