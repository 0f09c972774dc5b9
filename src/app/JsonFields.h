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

// The checks of a saved record: each problem as one text ("volume 140 is out of range 0..100").
class JsonChecks {
public:
    explicit JsonChecks(const nlohmann::json& object) : object_(object) {}

    void Required(const char* key);
    void Text(const char* key, const std::vector<std::string>& allowed = {});
    void Integer(const char* key, std::int64_t min, std::int64_t max);
    void Number(const char* key, double min, double max);
    void Flag(const char* key);
    void Texts(const char* key);
    void Flags(const char* key);
    // Present and of one of the given values.
    void OneOf(const char* key, const std::vector<double>& values);

    std::vector<std::string> problems;

private:
    const nlohmann::json* Find(const char* key) const;
    void Add(std::string text) { problems.push_back(std::move(text)); }

    const nlohmann::json& object_;
};
