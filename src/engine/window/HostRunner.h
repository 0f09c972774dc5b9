// Picks and runs the host of one run: the window, or headless on the virtual clock; plays the input
// script, records input, writes screenshots, and can show the sample scene.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Engine;

struct HostRunOptions {
    bool headless = false;
    std::int64_t frames = -1;
    std::int64_t seed = 0;
    std::string scriptFile;
    std::string recordFile;
    std::string screenshotFile;
    std::string dataDir;  // screenshots and controller mappings; empty: the per-user folder
    bool fullscreen = false;
    // Where the main thread's time per frame goes as JSON at the end of the run; empty: nowhere.
    std::string frameStatsFile;
    // Writes the game's state snapshot to a file: the script's `state FILE` (nothing without it).
    std::function<void(const std::string&)> writeState;
    // Runs at the start of every frame after the script, with the frame's index (test drivers).
    std::function<void(std::int64_t)> everyFrame;
    // The sample scene of TestScene (also when INWARD_TEST_SCENE is set in the environment).
    bool testScene = false;
};

class HostRunner {
public:
    // The process exit code: 0, 1 when there is no window, 2 for a bad input script, else the
    // engine's exitCode (a failure the game reported).
    static int Run(Engine& engine, HostRunOptions options);
};

}  // namespace engine
