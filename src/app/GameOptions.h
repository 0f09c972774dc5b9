// What the command line asks of one run of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct GameOptions {
    // About two days of frames at 60 per second: a longer run is a mistake, not a test.
    static constexpr std::int64_t MAX_FRAMES = 10'000'000;
    // Seeds are read as whole numbers that fit in 32 bits either way, so that no seed wraps silently
    // into another one on its way to the generators.
    static constexpr std::int64_t MIN_SEED = -2'147'483'648;
    static constexpr std::int64_t MAX_SEED = 4'294'967'295;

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
