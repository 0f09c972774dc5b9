/*
 * Takes single values out of JSON records, or checks them without taking them. The Read overloads
 * look up a key, test the value's kind and write the field only once the whole value is accepted,
 * so a false return leaves the field as it was. JsonChecks methods instead append texts to
 * `problems` and carry on, so one pass can collect several. A missing key is reported by Required
 * alone, so a mandatory field needs both Required and its kind check. JsonChecks holds a
 * reference, so the checked object must outlive it.
 */
#include "app/JsonFields.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace {

// The pointer leads into `object` and lasts no longer than it. A value that is no object finds
// nothing and gives null, like a missing key.
const nlohmann::json* Find(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Returns false so that a Read can log and refuse in one statement.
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
    // Unsigned values are tested first because is_number_integer is true for them too. Read as
    // int64, 18446744073709551615 would become -1 and pass the range test below.
    if (value->is_number_unsigned()) {
        const auto v = value->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return WrongKind(key);
        field = static_cast<std::int32_t>(v);
        return true;
    }
    // Only signed integers get this far. A number written with a fraction, even 3.0, is neither
    // kind and is refused.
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
    // Whole numbers are accepted too. The finite test follows the narrowing because 1e39 is a
    // finite double but becomes infinity as a float.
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
    // Items gather in a local list, so ["a", 1] is refused as a whole and `field` does not end up
    // with only "a".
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
    // The old contents are replaced, not extended, and the length is not checked: an empty array
    // leaves `field` empty.
    field = std::move(items);
    return true;
}

// Widening 0.2f directly would give about 0.200000003. to_chars finds the shortest text for the
// float, "0.2", and strtod reads that as the double nearest 0.2, which JSON then writes as 0.2.
double JsonFields::ShortestFloat(float value) {
    // to_chars writes no terminator, so one byte is held back for the one strtod needs.
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size() - 1, value);
    *result.ptr = '\0';
    return std::strtod(text.data(), nullptr);
}

std::string JsonFields::Dump(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

const nlohmann::json* JsonChecks::Find(const char* key) const {
    if (!object_.is_object()) return nullptr;
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

// A key whose value is null counts as present here; the kind checks are what report it.
void JsonChecks::Required(const char* key) {
    if (!Find(key)) Add(std::string(key) + " is missing");
}

void JsonChecks::Text(const char* key, const std::vector<std::string>& allowed) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    if (!value->is_string()) return Add(std::string(key) + " is not a text");
    // An empty list, the default, accepts any string. Otherwise the match is exact, including
    // case.
    if (allowed.empty()) return;
    const auto text = value->get<std::string>();
    for (const auto& a : allowed)
        if (a == text) return;
    Add(std::string(key) + " \"" + text + "\" is no known value");
}

void JsonChecks::Integer(const char* key, std::int64_t min, std::int64_t max) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    if (!value->is_number_integer()) return Add(std::string(key) + " is not a whole number");
    // The upper bound is compared in the value's own signedness: 18446744073709551615 read as
    // int64 would be -1 and pass a max of 100.
    const bool fits = value->is_number_unsigned() ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                                                  : value->get<std::int64_t>() <= max;
    if (!fits || (!value->is_number_unsigned() && value->get<std::int64_t>() < min))
        Add(std::string(key) + " " + value->dump() + " is out of range " + std::to_string(min) + ".." +
            std::to_string(max));
}

void JsonChecks::Number(const char* key, double min, double max) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    if (!value->is_number()) return Add(std::string(key) + " is not a number");
    const double v = value->get<double>();
    // NaN compares false with both bounds, so the range test alone would let it through. Both
    // bounds are themselves allowed.
    if (!std::isfinite(v) || v < min || v > max)
        Add(std::string(key) + " " + value->dump() + " is out of range " + fmt::format("{}..{}", min, max));
}

void JsonChecks::Flag(const char* key) {
    const nlohmann::json* value = Find(key);
    if (value && !value->is_boolean()) Add(std::string(key) + " is not true or false");
}

void JsonChecks::Texts(const char* key) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    if (!value->is_array()) return Add(std::string(key) + " is not a list");
    // Stops at the first wrong item, so a list adds at most one problem; an empty list adds none.
    for (const auto& item : *value)
        if (!item.is_string()) return Add(std::string(key) + " holds something that is not a text");
}

void JsonChecks::Flags(const char* key) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    if (!value->is_array()) return Add(std::string(key) + " is not a list");
    for (const auto& item : *value)
        if (!item.is_boolean()) return Add(std::string(key) + " holds something that is not true or false");
}

// A missing key adds no problem here. The comparison is exact, with whole numbers converted to
// double first, so 1 matches 1.0 but 0.3 does not match a computed 0.1 + 0.2.
void JsonChecks::OneOf(const char* key, const std::vector<double>& values) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    if (!value->is_number()) return Add(std::string(key) + " is not a number");
    const double v = value->get<double>();
    for (double allowed : values)
        if (v == allowed) return;
    Add(std::string(key) + " " + value->dump() + " is no allowed value");
}
