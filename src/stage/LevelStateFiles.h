// The level state on disk: dataf.json (panels) and datap.json (puzzles) in the data folder, made from the
// shipped level on the first run, merged back into the shipped records on every load, and rebuilt from
// the shipped level when one of them cannot be read (the other file and the progress stay).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/SaveSet.h"
#include "stage/FondoData.h"
#include "stage/PuzzleData.h"

class LevelStateFiles {
public:
    static constexpr const char* PANELS_FILE = "dataf.json";
    static constexpr const char* PUZZLES_FILE = "datap.json";

    // dataFolder: the save folder + "/data/".
    explicit LevelStateFiles(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

    // One pass of the loading rules over the shipped texts. With forceClean the saved state is deleted
    // first (and the flag cleared). Fills both record lists with the shipped records merged with the saved
    // state; false when a file had to be discarded, in which case the caller loads once more. With a
    // generation, the copies of that save point are preferred (SaveSet), and a file made from the
    // shipped level is written as of that save point. A first-run copy that cannot be written leaves
    // that list as shipped and its reason in writeFailure; it is tried again at the next save.
    bool Load(const std::string& shippedPanels, const std::string& shippedPuzzles, bool& forceClean,
              std::vector<FondoData>& fondosBase, std::vector<PuzzleData>& puzzlesData,
              std::optional<std::uint64_t> generation = {}, std::string* writeFailure = nullptr) const;
    // Writes both lists as wrapped, indented documents stamped with the save point's generation,
    // panels first, each keeping the last whole set's copy (SaveSet); the first write failure throws
    // to the caller, and the puzzles are then not written.
    void Save(const std::vector<FondoData>& fondosBase, const std::vector<PuzzleData>& puzzlesData,
              const SaveSet::Point& point = {}) const;
    // Deletes both files and their backup copies (a new game).
    void Remove() const;

    std::filesystem::path PanelsPath() const { return dataFolder_ / PANELS_FILE; }
    std::filesystem::path PuzzlesPath() const { return dataFolder_ / PUZZLES_FILE; }

private:
    std::filesystem::path dataFolder_;
};
