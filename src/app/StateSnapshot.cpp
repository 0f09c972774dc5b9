/*
 * Gathers a run's state into one JSON object and writes it to a file. The public fields are filled
 * from outside, with puzzles going through AddPuzzle, then Write calls ToJson and hands the text
 * to SafeFileWriter. ToJson changes nothing, so one snapshot can be written repeatedly.
 */
#include "app/StateSnapshot.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <system_error>

#include "app/SafeFileWriter.h"

void StateSnapshot::AddPuzzle(const std::string& id, bool solved) {
    // A linear search, because the vector keeps record order. Adding ("a", false) and then ("a",
    // true) leaves "a" unsolved.
    const bool listed = std::any_of(puzzles.begin(), puzzles.end(), [&](const auto& p) { return p.first == id; });
    if (!listed) puzzles.emplace_back(id, solved);
}

nlohmann::ordered_json StateSnapshot::ToJson() const {
    nlohmann::ordered_json json;
    json["z"] = z;
    json["rotation"] = rotation;
    json["posicion"] = posicion;
    json["buttonsEnabled"] = buttonsEnabled;
    json["paused"] = paused;
    json["window"] = window;
    json["balls"] = balls;
    json["recuerdos"] = recuerdos;
    // Always an object, even when empty, so readers need not tell null from {}.
    json["objectsStatus"] = nlohmann::ordered_json::object();
    for (const auto& [name, on] : objectsStatus) json["objectsStatus"][name] = on;
    json["doors"] = nlohmann::ordered_json::object();
    for (const auto& [name, open] : doors) json["doors"][name] = open;
    json["luces"] = nlohmann::ordered_json::object();
    for (const auto& [name, lit] : luces) json["luces"][name] = lit;
    json["puzzles"] = nlohmann::ordered_json::object();
    // Assigning by key would let a later duplicate overwrite the first, so the uniqueness
    // AddPuzzle keeps matters here.
    for (const auto& [id, solved] : puzzles) json["puzzles"][id] = solved;
    json["inPuzzle"] = inPuzzle;
    json["enLoop"] = enLoop;
    json["screen"] = screen;
    json["ending"] = ending;
    json["frames"] = frames;
    return json;
}

bool StateSnapshot::Write(const std::filesystem::path& file) const {
    try {
        // The error code keeps a folder failure from throwing; it is not examined, and the write
        // below still runs.
        std::error_code ec;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        // A name that is no valid UTF-8 is written with replacement characters rather than lost.
        const std::string text = ToJson().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        Quillfen::Files::SafeFileWriter::Write(file, text + "\n");
        return true;
    } catch (const std::exception& e) {
        spdlog::error("Exception : the game state was not written to {}: {}", file.string(), e.what());
    }
    return false;
}
