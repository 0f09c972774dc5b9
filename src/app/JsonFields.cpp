#include "app/JsonFields.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <spdlog/spdlog.h>

namespace {

const nlohmann::json* Find(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool WrongKind(const char* key) {
    spdlog::warn("Field {} has the wrong kind of value; its default is kept", key);
    return false;
}

}  // namespace

bool JsonFields::Read(const nlohmann::json& object, const char* key, std::string& field) {
    const nlohmann::json* value = Find(object, key);
    if (value == nullptr) return false;
    if (!value->is_string()) return WrongKind(key);
    field = value->get<std::string>();
    return true;
}

bool JsonFields::Read(const nlohmann::json& object, const char* key, std::int32_t& field) {
    const nlohmann::json* value = Find(object, key);
    if (value == nullptr) return false;
    if (value->is_number_unsigned()) {
        const auto v = value->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return WrongKind(key);
        field = static_cast<std::int32_t>(v);
        return true;
    }
    if (value->is_number_integer()) {
        const auto v = value->get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            return WrongKind(key);
        }
        field = static_cast<std::int32_t>(v);
        return true;
    }
    return WrongKind(key);
}

bool JsonFields::Read(const nlohmann::json& object, const char* key, float& field) {
    const nlohmann::json* value = Find(object, key);
    if (value == nullptr) return false;
    if (!value->is_number()) return WrongKind(key);
    const auto v = static_cast<float>(value->get<double>());
    if (!std::isfinite(v)) return WrongKind(key);
    field = v;
    return true;
}

bool JsonFields::Read(const nlohmann::json& object, const char* key, bool& field) {
    const nlohmann::json* value = Find(object, key);
    if (value == nullptr) return false;
    if (!value->is_boolean()) return WrongKind(key);
    field = value->get<bool>();
    return true;
}

bool JsonFields::Read(const nlohmann::json& object, const char* key, std::vector<std::string>& field) {
    const nlohmann::json* value = Find(object, key);
    if (value == nullptr) return false;
    if (!value->is_array()) return WrongKind(key);
    std::vector<std::string> items;
    items.reserve(value->size());
    for (const auto& item : *value) {
        if (!item.is_string()) return WrongKind(key);
        items.push_back(item.get<std::string>());
    }
    field = std::move(items);
    return true;
}

bool JsonFields::Read(const nlohmann::json& object, const char* key, std::vector<bool>& field) {
    const nlohmann::json* value = Find(object, key);
    if (value == nullptr) return false;
    if (!value->is_array()) return WrongKind(key);
    std::vector<bool> items;
    items.reserve(value->size());
    for (const auto& item : *value) {
        if (!item.is_boolean()) return WrongKind(key);
        items.push_back(item.get<bool>());
    }
    field = std::move(items);
    return true;
}

double JsonFields::ShortestFloat(float value) {
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size() - 1, value);
    *result.ptr = '\0';
    return std::strtod(text.data(), nullptr);
}

std::string JsonFields::Dump(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
