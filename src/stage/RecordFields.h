// Shared pieces of the level records' JSON form: enumerations as integers, 3-vectors as
// {"x","y","z"}, arrays of nested records. Reading never throws; bad values keep the default.
#pragma once

#include <spdlog/spdlog.h>

#include <cstdint>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <vector>

#include "app/JsonFields.h"

class RecordFields {
public:
    // The record's JSON is an object; anything else is logged and the record keeps its defaults.
    static bool IsRecord(const nlohmann::json& json, const char* record);

    // An enumeration stored as its integer. Any integer is taken: what an unknown value means is up
    // to the object that reads it (LevelValidation reports it).
    template <class E>
    static bool ReadEnum(const nlohmann::json& object, const char* key, E& field) {
        static_assert(std::is_enum_v<E>);
        std::int32_t value = static_cast<std::int32_t>(field);
        if (!JsonFields::Read(object, key, value)) return false;
        field = static_cast<E>(value);
        return true;
    }

    // Missing components keep theirs.
    static bool ReadVector(const nlohmann::json& object, const char* key, glm::vec3& field);

    // Records in array order. An element that is no object still takes its place (as defaults), so
    // that the merge, which goes by position, stays aligned with the file.
    template <class T>
    static bool ReadRecords(const nlohmann::json& object, const char* key, std::vector<T>& field) {
        const auto it = object.find(key);
        if (it == object.end()) return false;
        if (!it->is_array()) {
            spdlog::warn("Field {} has the wrong kind of value; its default is kept", key);
            return false;
        }
        std::vector<T> records;
        records.reserve(it->size());
        for (const auto& item : *it) records.push_back(T::FromJson(item));
        field = std::move(records);
        return true;
    }

    template <class E>
    static std::int32_t Enum(E value) {
        return static_cast<std::int32_t>(value);
    }
    // Written as the shortest decimal that reads back to the same float.
    static double Float(float value) { return JsonFields::ShortestFloat(value); }
    static nlohmann::ordered_json Vector(const glm::vec3& value);

    template <class T>
    static nlohmann::ordered_json Records(const std::vector<T>& records) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const auto& record : records) array.push_back(record.ToJson());
        return array;
    }
};
