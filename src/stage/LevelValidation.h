// Checks of parsed level records before anything is built from them. It only reports: every
// value it flags already has a defined meaning downstream (an unknown `tipo` makes no object, an
// edge that is no quarter turn leaves an object unplaced), so the records stay as read.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "stage/FondoData.h"
#include "stage/PuzzleData.h"

class LevelValidation {
public:
    // One text per problem, each also logged as a warning, e.g.
    // "panel 12 (sala_12): objetos[0] (boton_a): tipo 9 is no known kind".
    static std::vector<std::string> CheckPanels(const std::vector<FondoData>& panels);
    static std::vector<std::string> CheckPuzzles(const std::vector<PuzzleData>& puzzles);
    // The fields of a type the level format does not allow, found by the reader levellint uses, each
    // also logged as a warning with its place, e.g. 'Levels/dataf: panel 3 (sala_3) objetos[0] boton_a:
    // field "tipo" should be an integer, found "x"; its default is used'. The arrays are those of the
    // panels' and the puzzles' documents.
    static std::vector<std::string> CheckFields(const nlohmann::json& panels, const nlohmann::json& puzzles);
    // Why the shipped level texts cannot be played, or none: a text missing or no level document, fewer
    // panels than the window of windowSize panels needs. A level that can be played has its lesser
    // problems logged (CheckFields, CheckPanels, CheckPuzzles).
    static std::optional<std::string> Unplayable(const std::string& panelsText, const std::string& puzzlesText,
                                                 int windowSize);
};
