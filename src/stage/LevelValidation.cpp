/*
 * Checks the level's panels and puzzles for values the stage has no use for, and words each
 * finding as a place followed by a reason. The checks on records run through a shared reporter,
 * which logs a warning and adds the same text to the returned list; the check on the raw documents
 * does the same with the findings of the level reader. Nothing passed in is changed. The last
 * function is the gate before play: it returns the first reason that rules play out, and runs the
 * other checks only once none is left.
 */
#include "stage/LevelValidation.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "levellint/LevelReader.h"
#include "stage/JsonHelper.h"

namespace {

// An enum variable can hold a number that has no enumerator, so the accepted edges are listed and
// whatever else arrives falls to the default.
bool IsEdge(BotonData::ROT_POS edge) {
    switch (edge) {
        case BotonData::ROT_POS::NORMAL:
        case BotonData::ROT_POS::DERECHA:
        case BotonData::ROT_POS::BOCABAJO:
        case BotonData::ROT_POS::IZQUIERDA:
            return true;
        default:
            return false;
    }
}

// Unlike an edge, a panel's rotation may also be UNDEFINED without being reported.
bool IsPanelRotation(FondoData::ROT_POS rotation) {
    switch (rotation) {
        case FondoData::ROT_POS::NORMAL:
        case FondoData::ROT_POS::DERECHA:
        case FondoData::ROT_POS::BOCABAJO:
        case FondoData::ROT_POS::IZQUIERDA:
        case FondoData::ROT_POS::UNDEFINED:
            return true;
        default:
            return false;
    }
}

// Both ends count as inside: with -1 and 1, the values -1, 0 and 1 pass and 2 does not. Only the
// number is compared, so the bounds at the calls must follow the enums when a value is added.
template <class E>
bool InRange(E value, int first, int last) {
    const int v = static_cast<int>(value);
    return v >= first && v <= last;
}

// Keeps a reference to the caller's list, so the list must outlive the report.
class Report {
public:
    explicit Report(std::vector<std::string>& problems) : _problems(problems) {}

    void Add(const std::string& place, const std::string& what) {
        // The text is logged before it is moved into the list. It goes through a "{}" format
        // because names from the level are part of it, and a brace in one would otherwise be read
        // as a placeholder.
        std::string text = place + ": " + what;
        spdlog::warn("{}", text);
        _problems.push_back(std::move(text));
    }

    // The two tests are independent, so one action can add two entries under the same index, which
    // counts from 0.
    void Actions(const std::string& place, const std::vector<ActionData>& actions) {
        for (std::size_t k = 0; k < actions.size(); ++k) {
            const ActionData& action = actions[k];
            if (!InRange(action.type, 0, 34)) {
                Add(place, fmt::format("actions[{}]: type {} is no known action", k, static_cast<int>(action.type)));
            }
            if (!InRange(action.repeat, 0, 1)) {
                Add(place, fmt::format("actions[{}]: repeat {} is no known value", k, static_cast<int>(action.repeat)));
            }
        }
    }

    void Edge(const std::string& place, const char* field, BotonData::ROT_POS edge) {
        if (!IsEdge(edge))
            Add(place, fmt::format("{} {} is no panel edge; it stays unplaced", field, static_cast<int>(edge)));
    }

private:
    std::vector<std::string>& _problems;
};

// With panel "panel 2 (a)", list "palos", index 0 and name "b" this gives "panel 2 (a): palos[0]
// (b)"; an empty name leaves the last brackets out.
std::string Place(const std::string& panel, const char* list, std::size_t j, const std::string& name) {
    return name.empty() ? fmt::format("{}: {}[{}]", panel, list, j)
                        : fmt::format("{}: {}[{}] ({})", panel, list, j, name);
}

}  // namespace

// A finding never ends the pass, so one panel can add several, and they come out in panel order.
// An empty list means nothing was found.
std::vector<std::string> LevelValidation::CheckPanels(const std::vector<FondoData>& panels) {
    std::vector<std::string> problems;
    Report report(problems);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const FondoData& panel = panels[i];
        // Panels are counted from 1 here, while the entries in their lists, and the puzzles
        // further down, are counted from 0.
        const std::string where = fmt::format("panel {} ({})", i + 1, panel.id);
        if (panel.id.empty()) report.Add(where, "no id, so no sprite");
        if (!InRange(panel.resonance, 0, 1)) {
            report.Add(where, fmt::format("resonance {} is no known value", static_cast<int>(panel.resonance)));
        }
        if (!IsPanelRotation(panel.rotation)) {
            report.Add(where, fmt::format("rotation {} is no quarter turn", static_cast<int>(panel.rotation)));
        }
        for (std::size_t j = 0; j < panel.objetos.size(); ++j) {
            const BotonData& boton = panel.objetos[j];
            const std::string place = Place(where, "objetos", j, boton.name);
            if (!InRange(boton.tipo, 0, 7)) {
                report.Add(place,
                           fmt::format("tipo {} is no known kind; it makes no object", static_cast<int>(boton.tipo)));
            }
            report.Edge(place, "baseRotationZ", boton.baseRotationZ);
            report.Actions(place, boton.actions);
        }
        if (panel.puerta.size() > 1)
            report.Add(where, fmt::format("{} doors; only the first is used", panel.puerta.size()));
        // Doors after the first are checked too, although only the first is used.
        for (std::size_t j = 0; j < panel.puerta.size(); ++j) {
            const PuertaData& puerta = panel.puerta[j];
            if (!InRange(puerta.cierre, 0, 5)) {
                report.Add(Place(where, "puerta", j, puerta.name),
                           fmt::format("cierre {} is no known opening", static_cast<int>(puerta.cierre)));
            }
        }
        for (std::size_t j = 0; j < panel.limites.size(); ++j) {
            const LimiteData& limite = panel.limites[j];
            // No name is passed for a limit, so its index alone identifies it.
            const std::string place = Place(where, "limites", j, "");
            if (!InRange(limite.sentido, -1, 1)) {
                report.Add(place, fmt::format("sentido {} is no known direction", static_cast<int>(limite.sentido)));
            }
            report.Edge(place, "rotacion", limite.rotacion);
            report.Actions(place, limite.actions);
        }
        for (std::size_t j = 0; j < panel.palos.size(); ++j) {
            report.Edge(Place(where, "palos", j, panel.palos[j].name), "rotation", panel.palos[j].rotation);
        }
        for (std::size_t j = 0; j < panel.triggers.size(); ++j) {
            report.Actions(Place(where, "triggers", j, panel.triggers[j].name), panel.triggers[j].actions);
        }
        for (std::size_t j = 0; j < panel.tripleTrigger.size(); ++j) {
            report.Actions(Place(where, "tripleTrigger", j, panel.tripleTrigger[j].name),
                           panel.tripleTrigger[j].actions);
        }
        for (std::size_t j = 0; j < panel.musicTrigger.size(); ++j) {
            report.Actions(Place(where, "musicTrigger", j, panel.musicTrigger[j].name), panel.musicTrigger[j].actions);
        }
        for (std::size_t j = 0; j < panel.aroDatas.size(); ++j) {
            const AroData& aro = panel.aroDatas[j];
            const std::string place = Place(where, "aroDatas", j, aro.name);
            // Exact comparison works because these four angles have exact float values. Equivalent
            // turns such as 360 or -90 are reported, since nothing is normalised first.
            if (aro.rot != 0.0f && aro.rot != 90.0f && aro.rot != 180.0f && aro.rot != 270.0f) {
                report.Add(place, fmt::format("rot {} is no quarter turn", aro.rot));
            }
            report.Actions(place, aro.actions);
        }
        // No entry at all is an ordinary panel and stays silent; two or more are reported.
        if (panel.loopData.size() > 1) {
            report.Add(where,
                       fmt::format("{} loop entries; only exactly one makes a loop room", panel.loopData.size()));
        }
    }
    return problems;
}

std::vector<std::string> LevelValidation::CheckPuzzles(const std::vector<PuzzleData>& puzzles) {
    std::vector<std::string> problems;
    Report report(problems);
    for (std::size_t j = 0; j < puzzles.size(); ++j) {
        const PuzzleData& puzzle = puzzles[j];
        const std::string where = fmt::format("puzzle {} ({})", j, puzzle.id);
        if (puzzle.id.empty()) report.Add(where, "no id, so no action can start it");
        if (!InRange(puzzle.type, 0, 5)) {
            report.Add(where, fmt::format("type {} is no known puzzle", static_cast<int>(puzzle.type)));
        }
        // Zero is accepted for both counts; only values below it are reported.
        if (puzzle.requiredBalls < 0)
            report.Add(where, fmt::format("requiredBalls {} is negative", puzzle.requiredBalls));
        if (puzzle.ballsPositioned < 0) {
            report.Add(where, fmt::format("ballsPositioned {} is negative", puzzle.ballsPositioned));
        }
    }
    return problems;
}

// Works on the raw documents, whereas the two checks above see records already converted from
// them.
std::vector<std::string> LevelValidation::CheckFields(const nlohmann::json& panels, const nlohmann::json& puzzles) {
    using inward::levellint::LevelReader;
    // The reader normalises what it checks; the stage builds from the documents as they are.
    nlohmann::json panelsRead = panels;
    nlohmann::json puzzlesRead = puzzles;
    inward::levellint::Problems found;
    LevelReader::CheckPanelFields(panelsRead, "Levels/dataf", found);
    LevelReader::CheckPuzzles(puzzlesRead, "Levels/datap", found);
    std::vector<std::string> problems;
    for (const auto& problem : found.All()) {
        std::string text = problem.place + ": " + problem.reason;
        spdlog::warn("{}", text);
        problems.push_back(std::move(text));
    }
    return problems;
}

// Returns the reason play cannot start, or nullopt. Empty texts are tested before parsing, so that
// a missing document gets a different message from an unreadable one.
std::optional<std::string> LevelValidation::Unplayable(const std::string& panelsText, const std::string& puzzlesText,
                                                       int windowSize) {
    if (panelsText.empty()) return "the panels (Levels/dataf) are missing";
    if (puzzlesText.empty()) return "the puzzles (Levels/datap) are missing";
    const auto panelsArray = JsonHelper::getJsonArray(panelsText);
    if (!panelsArray) return "the panels (Levels/dataf) are no level document";
    const auto puzzlesArray = JsonHelper::getJsonArray(puzzlesText);
    if (!puzzlesArray) return "the puzzles (Levels/datap) are no level document";
    // The cast keeps the comparison signed. With a windowSize of 5, four panels are refused and
    // five are enough.
    if (static_cast<int>(panelsArray->size()) < windowSize)
        return fmt::format("the level has {} panels; play needs at least {}", panelsArray->size(), windowSize);
    // What play survives is said, each with its place, and play goes on.
    CheckFields(*panelsArray, *puzzlesArray);
    // The returned lists are dropped here and in the calls around it: the warnings already logged
    // are the result, and no finding changes the answer.
    CheckPanels(JsonHelper::recordsOf<FondoData>(*panelsArray));
    CheckPuzzles(JsonHelper::recordsOf<PuzzleData>(*puzzlesArray));
    return std::nullopt;
}
