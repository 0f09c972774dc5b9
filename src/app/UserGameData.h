// The progress record, saved as dataugd.json. The object status store travels in JSON as two
// parallel lists, filled before every write and read back into the map after every read.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

class UserGameData {
public:
    float lastZ = 0.2f;  // the character's depth at the last save
    std::int32_t balls = 0;
    std::int32_t recuerdos = 0;  // memory fragments, 0 to 7
    bool allBalls = false;
    bool tutoAndar = false;
    bool tutoSalto = false;
    bool tutoLados = false;
    bool tutoGiro = false;
    float rotation = 0.0f;  // the stage's quarter turn at the last save: 0, 90, 180 or 270
    // Object status store: object name, or trigger + "_" + sender, to flag. Not written itself.
    std::map<std::string, bool> objectsStatus;
    std::vector<std::string> _osKeys;
    std::vector<bool> _osValues;

    // Refills both lists from objectsStatus, in the map's order.
    void OnBeforeSerialize();
    // Rebuilds objectsStatus from the pairs of both lists, as far as the shorter one goes.
    void OnAfterDeserialize();
    // The progress of a new game.
    void ResetGame();

    // Fields in their saved order; runs OnBeforeSerialize first.
    nlohmann::ordered_json ToJson();
    // Missing fields, and fields of the wrong kind, keep their defaults; runs OnAfterDeserialize.
    // Throws unless the JSON is an object.
    static UserGameData FromJson(const nlohmann::json& json);
    // Throws on text that is no JSON object.
    static UserGameData Parse(std::string_view text);
    // What keeps a saved record from being used: a missing lastZ, a field of the wrong kind, a value
    // out of range. Empty for a good record.
    static std::vector<std::string> Problems(const nlohmann::json& json);
    // Compact JSON, for the log.
    std::string ToString();
};
