// The level documents' wrapper: {"array": [records]}. Reading reports a document that is no such
// wrapper as none, so that the caller can fall back (the stage treats it as a damaged file).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stage/RecordFields.h"

class JsonHelper {
public:
    // The "array" of a wrapped document; none (and a log line) for text that is no JSON, no object,
    // or has no "array" that is an array.
    static std::optional<nlohmann::json> getJsonArray(std::string_view json);
    // The array wrapped in {"array": ...}, indented.
    static std::string arrayToJson(const nlohmann::ordered_json& array);
    // The same with the save point's generation as the first field (SaveSet); readers ignore it.
    static std::string arrayToJson(const nlohmann::ordered_json& array, std::uint64_t generation);

    // Records of one kind (FondoData, PuzzleData) from a wrapped document.
    template <class T>
    static std::optional<std::vector<T>> getRecords(std::string_view json) {
        std::optional<nlohmann::json> array = getJsonArray(json);
        if (!array) return std::nullopt;
        return recordsOf<T>(*array);
    }
    // The same from the document's array.
    template <class T>
    static std::vector<T> recordsOf(const nlohmann::json& array) {
        std::vector<T> records;
        records.reserve(array.size());
        for (const auto& item : array) records.push_back(T::FromJson(item));
        return records;
    }

    template <class T>
    static std::string recordsToJson(const std::vector<T>& records) {
        return arrayToJson(RecordFields::Records(records));
    }
    template <class T>
    static std::string recordsToJson(const std::vector<T>& records, std::uint64_t generation) {
        return arrayToJson(RecordFields::Records(records), generation);
    }
};
