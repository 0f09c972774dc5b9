// Reading record fields from JSON: a field that is missing or of the wrong kind keeps its default.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class JsonFields {
public:
    // Each returns whether the field was taken; a present field of the wrong kind is logged.
    static bool Read(const nlohmann::json& object, const char* key, std::string& field);
    static bool Read(const nlohmann::json& object, const char* key, std::int32_t& field);
    static bool Read(const nlohmann::json& object, const char* key, float& field);
    static bool Read(const nlohmann::json& object, const char* key, bool& field);
    static bool Read(const nlohmann::json& object, const char* key, std::vector<std::string>& field);
    static bool Read(const nlohmann::json& object, const char* key, std::vector<bool>& field);

    // The float as the shortest decimal that reads back to it (0.2f is written 0.2, not 0.200000003).
    static double ShortestFloat(float value);

    // Compact JSON; text that is no valid UTF-8 is written with U+FFFD rather than throwing.
    static std::string Dump(const nlohmann::ordered_json& json);
};
