/*
 * Builds a save folder from a StartState and reads a StartState back out of a snapshot. WriteStart
 * saves three files: fresh progress, then the asset build's puzzle and level files, parsed,
 * altered and written whole. The names in `on` go into both the progress and the level's doors, so
 * StartFromSnapshot can gather switches and open doors in one list.
 */
#include "playthrough/StartState.h"

#include <nlohmann/json.hpp>
#include <set>

#include "app/DataFiles.h"
#include "app/UserGameData.h"
#include "playthrough/Playthrough.h"
#include "stage/PuzzleData.h"

namespace fs = std::filesystem;

namespace playthrough {

void WriteStart(const fs::path& data, const StartState& start) {
    fs::create_directories(data / "data");
    UserGameData progress;
    progress.lastZ = start.z;
    progress.balls = start.balls;
    progress.recuerdos = start.recuerdos;
    progress.rotation = start.rotation;
    progress.tutoAndar = progress.tutoSalto = progress.tutoLados = progress.tutoGiro = true;
    for (const std::string& name : start.on) progress.objectsStatus[name] = true;
    DataFiles::Save(data / "data" / "dataugd.json", progress.ToJson().dump());

    nlohmann::json puzzles = nlohmann::json::parse(ReadText(Assets() / "Levels" / "datap.json"));
    for (auto& record : puzzles["array"]) {
        PuzzleData p = PuzzleData::FromJson(record);
        // The walk stops here, so this puzzle and those after it keep their built state. If no
        // record has this id, every puzzle is saved solved.
        if (p.id == start.nextPuzzle) break;
        p.solved = p.solved1 = p.solved2 = true;
        p.ballsPositioned = p.requiredBalls;
        record = p.ToJson();
    }
    DataFiles::Save(data / "data" / "datap.json", puzzles.dump());
    // The level's own file keeps its doors: the ones named are saved open.
    nlohmann::json level = nlohmann::json::parse(ReadText(Assets() / "Levels" / "dataf.json"));
    const std::set<std::string> named(start.on.begin(), start.on.end());
    for (auto& fondo : level["array"])
        for (auto& puerta : fondo["puerta"])
            if (named.count(puerta.value("name", std::string()))) {
                puerta["cerrada"] = false;
                puerta["abriertaPrimeraVez"] = true;
            }
    DataFiles::Save(data / "data" / "dataf.json", level.dump());
}

StartState StartFromSnapshot(const std::string& snapshotJson) {
    // Plain json would sort the keys by name, and the search for the first unsolved puzzle below
    // would then follow the alphabet, not the level.
    const nlohmann::ordered_json s = nlohmann::ordered_json::parse(snapshotJson);
    StartState start;
    start.z = s.at("z").get<float>();
    start.balls = s.at("balls").get<int>();
    start.recuerdos = s.at("recuerdos").get<int>();
    start.rotation = s.at("rotation").get<float>();
    for (const auto& [name, on] : s.at("objectsStatus").items())
        if (on == true) start.on.push_back(name);
    // A door already taken from objectsStatus may be listed twice; WriteStart only sets the same
    // entry again.
    for (const auto& [name, open] : s.at("doors").items())
        if (open == true) start.on.push_back(name);
    // The snapshot lists the puzzles in the level's order.
    for (const auto& [id, solved] : s.at("puzzles").items())
        if (solved != true) {
            start.nextPuzzle = id;
            break;
        }
    return start;
}

}  // namespace playthrough
