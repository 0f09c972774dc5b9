// The game state a run leaves behind (--state-out): one JSON object that tests and scripted checks
// read. The game's wiring fills the values from the live game; this class orders and writes them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

class StateSnapshot {
public:
    // What the player sees: "loading" until the stage is ready, "title" while the main menu shows,
    // then "play" or "paused", "ending" while an ending runs and "credits" while credits roll.
    static constexpr const char* SCREEN_LOADING = "loading";
    static constexpr const char* SCREEN_TITLE = "title";
    static constexpr const char* SCREEN_PLAY = "play";
    static constexpr const char* SCREEN_PAUSED = "paused";
    static constexpr const char* SCREEN_ENDING = "ending";
    static constexpr const char* SCREEN_CREDITS = "credits";

    float z = 0.0f;               // the character's depth
    float rotation = 0.0f;        // the stage's angle about the viewing axis, degrees in [0, 360)
    int posicion = 2;             // the character's facing (Personaja::POSICION; 2 without a character)
    bool buttonsEnabled = false;  // the character accepts input
    bool paused = false;
    std::vector<int> window;  // orders of the live panels, lowest first
    std::int32_t balls = 0;
    std::int32_t recuerdos = 0;
    std::map<std::string, bool> objectsStatus;
    std::map<std::string, bool> doors;  // every door of the level: name to open
    // The lights of the triangle doors in the window: switch name to lit (they live only in memory).
    std::map<std::string, bool> luces;
    // Puzzle id to solved, in record order; a repeated id keeps its first record, as lookups do.
    std::vector<std::pair<std::string, bool>> puzzles;
    bool inPuzzle = false;
    bool enLoop = false;
    std::string screen = SCREEN_LOADING;
    // The ending under way: ENDING_NONE until one starts, then the one the player reached.
    static constexpr const char* ENDING_NONE = "";
    static constexpr const char* ENDING_LETHE = "lethe";
    static constexpr const char* ENDING_MNEMOSYNE = "mnemosyne";
    std::string ending = ENDING_NONE;
    std::int64_t frames = 0;

    // Adds a puzzle unless its id is already listed.
    void AddPuzzle(const std::string& id, bool solved);

    nlohmann::ordered_json ToJson() const;
    // Writes the JSON through the crash-safe writer; false (and a log line) when it cannot be written.
    bool Write(const std::filesystem::path& file) const;
};
