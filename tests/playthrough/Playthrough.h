// Plays stretches of the journey with the real binary, headless, and reads the state snapshots the
// scripts ask for. A stretch is tests/playthrough/<name>.script; stretches are joined in order into one
// script, each followed by `state <name>.json`, so every stretch leaves a checkpoint behind it.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/GameBinary.h"

namespace playthrough {

using inward_test::Assets;
using inward_test::ReadText;

// The folder of the stretch scripts.
std::filesystem::path ScriptFolder();

// The stretches joined into one script, with a checkpoint after each and `quit` at the end.
// Throws std::runtime_error for a stretch whose script is missing.
std::string JoinStretches(const std::vector<std::string>& stretches);
// The files the script's `state` commands write, in order.
std::vector<std::string> StateFiles(const std::string& script);

struct Played {
    int code = -1;
    std::string log;
    nlohmann::json final;                          // --state-out at exit; discarded when none
    std::map<std::string, std::string> snapshots;  // checkpoint file -> its bytes
    double gameSeconds = 0.0;                      // frames run / 60
    double wallSeconds = 0.0;

    // The checkpoint's snapshot as JSON; discarded when the run did not write it.
    nlohmann::json Snapshot(const std::string& file) const;
};

// Runs build/bin/inward --headless on `script` in `folder` (its working directory, where the
// checkpoints land) with the data folder `data`; `flags` go on the command line as well.
Played Play(const std::filesystem::path& folder, const std::filesystem::path& data, const std::string& script,
            const std::string& flags);

}  // namespace playthrough
