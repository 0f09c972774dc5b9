// LevelReader: the reader of the two level documents ({"array": [...]}), levellint's and the game's
// (its loader logs what CheckPanelFields and CheckPuzzles find in the shipped level).
// It parses, reports syntax errors with line and column, checks every field's type against
// the record tables and replaces a wrongly typed field by its default, so that the checks
// after it can read every record without surprises.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Problems.h"

namespace inward::levellint {

class LevelReader {
public:
    // The whole file, or none (and a problem) when it cannot be read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path, Problems& problems);

    // The records of a wrapped document, or none when the text is no such document.
    static std::optional<nlohmann::json> ReadDocument(const std::string& text, const std::string& file,
                                                      Problems& problems);

    // Checks and normalises panel records (FondoData) in place: their fields, and that each has an id.
    static void CheckPanels(nlohmann::json& panels, const std::string& file, Problems& problems);
    // The fields only: what the game's own loader checks before it builds the stage.
    static void CheckPanelFields(nlohmann::json& panels, const std::string& file, Problems& problems);
    // Checks and normalises puzzle records (PuzzleData) in place.
    static void CheckPuzzles(nlohmann::json& puzzles, const std::string& file, Problems& problems);

    // "panel 12 (sala_luces_12)" for the record at array position index.
    static std::string PanelPlace(const std::string& file, const nlohmann::json& panels, std::size_t index);
};

}  // namespace inward::levellint
