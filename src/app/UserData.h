// The settings record, saved as datau.json.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/MapaTeclas.h"

class UserData {
public:
    std::string lang = "none";  // "none" until the first start-up picks a language
    std::int32_t volume = 100;  // master volume in percent
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    std::int32_t refresh = 0;
    std::string version = "0.0.0";  // format version, set on every save
    // Accessibility. Files written before these existed load with the defaults.
    std::int32_t subtitleSize = 1;  // 0 small, 1 normal, 2 large
    bool subtitleBand = false;      // a dark band behind the subtitles
    bool reduceFlashing = false;    // slow fades instead of blinks and flashes
    bool cameraShake = true;
    MapaTeclas keys;
    // The intro video has played (or been skipped) once: later launches go straight to the loading.
    bool introSeen = false;

    static constexpr int SUBTITLE_SIZES = 3;
    // The subtitles' font scale for subtitleSize (out-of-range sizes read as normal).
    float SubtitleScale() const;

    // A new game keeps the settings.
    void ResetGame() {}

    // Fields in their saved order.
    nlohmann::ordered_json ToJson() const;
    // Missing fields, and fields of the wrong kind, keep their defaults. Throws unless the JSON is an object.
    static UserData FromJson(const nlohmann::json& json);
    // Throws on text that is no JSON object.
    static UserData Parse(std::string_view text);
    // What keeps a saved record from being used: a missing lang, a field of the wrong
    // kind, a value out of range. Empty for a good record.
    static std::vector<std::string> Problems(const nlohmann::json& json);
    // Compact JSON, for the log.
    std::string ToString() const;
};
