/*
 * Converts the settings record to JSON and back, and judges saved JSON before it is used. The two
 * directions differ in strictness: FromJson repairs or skips bad fields, while Problems reports
 * those that make the whole record unusable. UserRecords runs Problems on a text before it calls
 * Parse.
 */
#include "app/UserData.h"

#include "app/JsonFields.h"
#include "app/StorageError.h"

#include <spdlog/spdlog.h>

float UserData::SubtitleScale() const {
    // Sizes 0 and 2 give 0.75 and 1.4; 1 and everything else give 1.0, so a bad value set in
    // memory cannot produce an odd scale.
    switch (subtitleSize) {
    case 0: return 0.75f;
    case 2: return 1.4f;
    default: return 1.0f;
    }
}

nlohmann::ordered_json UserData::ToJson() const {
    nlohmann::ordered_json json;
    json["lang"] = lang;
    json["volume"] = volume;
    json["screenWidth"] = screenWidth;
    json["screenHeight"] = screenHeight;
    json["refresh"] = refresh;
    json["version"] = version;
    json["subtitleSize"] = subtitleSize;
    json["subtitleBand"] = subtitleBand;
    json["reduceFlashing"] = reduceFlashing;
    json["cameraShake"] = cameraShake;
    json["keys"] = keys.ToJson();
    json["introSeen"] = introSeen;
    return json;
}

UserData UserData::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) throw Quillfen::StorageError("settings record is not a JSON object");
    UserData data;
    JsonFields::Read(json, "lang", data.lang);
    JsonFields::Read(json, "volume", data.volume);
    JsonFields::Read(json, "screenWidth", data.screenWidth);
    JsonFields::Read(json, "screenHeight", data.screenHeight);
    JsonFields::Read(json, "refresh", data.refresh);
    JsonFields::Read(json, "version", data.version);
    JsonFields::Read(json, "subtitleSize", data.subtitleSize);
    // Problems does not look at this field, so the range 0 to 2 is enforced here: a saved 3
    // becomes 1 and the rest of the record survives.
    if (data.subtitleSize < 0 || data.subtitleSize >= SUBTITLE_SIZES) {
        spdlog::warn("Settings: subtitle size {} is out of range; using the normal size", data.subtitleSize);
        data.subtitleSize = 1;
    }
    JsonFields::Read(json, "subtitleBand", data.subtitleBand);
    JsonFields::Read(json, "reduceFlashing", data.reduceFlashing);
    JsonFields::Read(json, "cameraShake", data.cameraShake);
    // Looked up by find so that an absent key map, as in older files, keeps the default keys
    // without a warning.
    if (const auto it = json.find("keys"); it != json.end()) {
        if (auto mapa = MapaTeclas::FromJson(*it))
            data.keys = *mapa;
        else
            spdlog::warn("Settings: the key map is damaged; using the default keys");
    }
    JsonFields::Read(json, "introSeen", data.introSeen);
    return data;
}

// Malformed text throws the JSON library's parse error; well-formed JSON of another kind, such as
// [], throws StorageError.
UserData UserData::Parse(std::string_view text) { return FromJson(nlohmann::json::parse(text)); }

std::string UserData::ToString() const { return JsonFields::Dump(ToJson()); }

std::vector<std::string> UserData::Problems(const nlohmann::json& json) {
    if (!json.is_object()) return {"the settings record is not a JSON object"};
    JsonChecks check(json);
    check.Required("lang");
    // "none" has to stay in the list because a fresh record holds it. The zero lower bounds below
    // likewise admit the default screen size and refresh.
    check.Text("lang", {"none", "en", "de", "es", "it", "fr", "zh", "ja", "ru"});
    check.Integer("volume", 0, 100);
    check.Integer("screenWidth", 0, 16384);
    check.Integer("screenHeight", 0, 16384);
    check.Integer("refresh", 0, 1000);
    check.Text("version");
    return check.problems;
}
