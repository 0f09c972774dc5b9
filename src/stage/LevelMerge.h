// Merging a saved copy of the level into the shipped records: the saved fields are taken record
// by record, matched by position (never by name); records beyond either list stay as shipped.
#pragma once

#include <algorithm>
#include <vector>

#include "stage/FondoData.h"
#include "stage/PuzzleData.h"

class LevelMerge {
public:
    // Panels: the rotation and the saved fields of their objects, limits, rings and loop rooms.
    static void MergePanels(std::vector<FondoData>& shipped, const std::vector<FondoData>& saved);
    // Puzzles: solved flags, door marks and balls placed.
    static void MergePuzzles(std::vector<PuzzleData>& shipped, const std::vector<PuzzleData>& saved);

    template <class T>
    static void ByPosition(std::vector<T>& shipped, const std::vector<T>& saved) {
        const std::size_t count = std::min(shipped.size(), saved.size());
        for (std::size_t i = 0; i < count; ++i) shipped[i].CopyPersistentFrom(saved[i]);
    }
};
