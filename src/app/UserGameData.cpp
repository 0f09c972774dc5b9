/*
 * Converts the progress record to JSON and back, and checks saved JSON for values the game cannot
 * use. In memory objectsStatus is the authority; the two lists are its saved form, so ToJson
 * refills them and FromJson rebuilds the map from them. Changes made to the lists alone are lost
 * at the next ToJson.
 */
#include "app/UserGameData.h"

#include <algorithm>

#include "app/JsonFields.h"
#include "app/StorageError.h"

void UserGameData::OnBeforeSerialize() {
    // Cleared first, or a second save would append every pair again. A map of b true and a false
    // gives the keys a, b and the values false, true.
    _osKeys.clear();
    _osValues.clear();
    for (const auto& [key, value] : objectsStatus) {
        _osKeys.push_back(key);
        _osValues.push_back(value);
    }
}

void UserGameData::OnAfterDeserialize() {
    objectsStatus.clear();
    // Three keys with two values give two entries; the third key is dropped. If a key repeats, its
    // last value wins.
    const std::size_t count = std::min(_osKeys.size(), _osValues.size());
    for (std::size_t i = 0; i < count; ++i) {
        objectsStatus[_osKeys[i]] = _osValues[i];
    }
}

void UserGameData::ResetGame() { *this = UserGameData{}; }

nlohmann::ordered_json UserGameData::ToJson() {
    OnBeforeSerialize();
    nlohmann::ordered_json json;
    // A plain float would be widened to double here, and 0.2f would then print as
    // 0.20000000298023224.
    json["lastZ"] = JsonFields::ShortestFloat(lastZ);
    json["balls"] = balls;
    json["recuerdos"] = recuerdos;
    json["allBalls"] = allBalls;
    json["tutoAndar"] = tutoAndar;
    json["tutoSalto"] = tutoSalto;
    json["tutoLados"] = tutoLados;
    json["tutoGiro"] = tutoGiro;
    json["rotation"] = JsonFields::ShortestFloat(rotation);
    json["_osKeys"] = _osKeys;
    json["_osValues"] = _osValues;
    return json;
}

UserGameData UserGameData::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) throw Quillfen::StorageError("progress record is not a JSON object");
    UserGameData data;
    JsonFields::Read(json, "lastZ", data.lastZ);
    JsonFields::Read(json, "balls", data.balls);
    JsonFields::Read(json, "recuerdos", data.recuerdos);
    JsonFields::Read(json, "allBalls", data.allBalls);
    JsonFields::Read(json, "tutoAndar", data.tutoAndar);
    JsonFields::Read(json, "tutoSalto", data.tutoSalto);
    JsonFields::Read(json, "tutoLados", data.tutoLados);
    JsonFields::Read(json, "tutoGiro", data.tutoGiro);
    JsonFields::Read(json, "rotation", data.rotation);
    JsonFields::Read(json, "_osKeys", data._osKeys);
    JsonFields::Read(json, "_osValues", data._osValues);
    // Has to follow both list reads, since it pairs them by index.
    data.OnAfterDeserialize();
    return data;
}

UserGameData UserGameData::Parse(std::string_view text) { return FromJson(nlohmann::json::parse(text)); }

std::string UserGameData::ToString() { return JsonFields::Dump(ToJson()); }

std::vector<std::string> UserGameData::Problems(const nlohmann::json& json) {
    if (!json.is_object()) return {"the progress record is not a JSON object"};
    JsonChecks check(json);
    // FromJson would turn an empty object into new-game progress without complaint; requiring this
    // field gets such a record reported.
    check.Required("lastZ");
    // Depth is never negative; the longest level is far below this.
    check.Number("lastZ", 0.0, 100000.0);
    check.Integer("balls", 0, 1000);
    check.Integer("recuerdos", 0, 7);
    for (const char* flag : {"allBalls", "tutoAndar", "tutoSalto", "tutoLados", "tutoGiro"}) check.Flag(flag);
    check.OneOf("rotation", {0.0, 90.0, 180.0, 270.0});
    check.Texts("_osKeys");
    check.Flags("_osValues");
    return check.problems;
}
