/*
 * Unwraps and writes the level documents around one nlohmann::json value. On reading, a parse
 * exception is caught here and each failed check logs its own reason and ends in nullopt, so bad
 * text reaches the caller as a plain empty result.
 */
#include "stage/JsonHelper.h"

#include <spdlog/spdlog.h>

std::optional<nlohmann::json> JsonHelper::getJsonArray(std::string_view json) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        spdlog::error("Level document is no valid JSON: {}", e.what());
        return std::nullopt;
    }
    if (!document.is_object()) {
        spdlog::error("Level document is not a JSON object");
        return std::nullopt;
    }
    const auto it = document.find("array");
    if (it == document.end()) {
        spdlog::error("Level document has no \"array\"");
        return std::nullopt;
    }
    if (!it->is_array()) {
        spdlog::error("Level document's \"array\" is not an array");
        return std::nullopt;
    }
    // The array is moved out of the local document, which dies on return, so a large level is not
    // copied.
    return std::move(*it);
}

std::string JsonHelper::arrayToJson(const nlohmann::ordered_json& array) {
    nlohmann::ordered_json document;
    document["array"] = array;
    // Text that is no valid UTF-8 is written with U+FFFD rather than lost with the whole save.
    return document.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string JsonHelper::arrayToJson(const nlohmann::ordered_json& array, std::uint64_t generation) {
    // ordered_json keeps insertion order, so generation must be assigned before array to be
    // written first.
    nlohmann::ordered_json document;
    document["generation"] = generation;
    document["array"] = array;
    return document.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
