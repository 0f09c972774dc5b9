#include "stage/LevelMerge.h"

#include <spdlog/spdlog.h>

void LevelMerge::MergePanels(std::vector<FondoData>& shipped, const std::vector<FondoData>& saved) {
    // A level that gained or lost panels since the save: the new ones start as shipped.
    if (shipped.size() != saved.size()) {
        spdlog::info("Saved panels: {}, shipped panels: {}; only the first {} are merged", saved.size(), shipped.size(),
                     std::min(shipped.size(), saved.size()));
    }
    ByPosition(shipped, saved);
}

void LevelMerge::MergePuzzles(std::vector<PuzzleData>& shipped, const std::vector<PuzzleData>& saved) {
    if (shipped.size() != saved.size()) {
        spdlog::info("Saved puzzles: {}, shipped puzzles: {}; only the first {} are merged", saved.size(),
                     shipped.size(), std::min(shipped.size(), saved.size()));
    }
    ByPosition(shipped, saved);
}
