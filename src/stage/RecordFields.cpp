/*
 * Holds the parts of record reading and writing that need no template: the object check and the
 * 3-vector conversion.
 */
#include "stage/RecordFields.h"

bool RecordFields::IsRecord(const nlohmann::json& json, const char* record) {
    if (json.is_object()) return true;
    spdlog::warn("A {} record is not a JSON object; it keeps its defaults", record);
    return false;
}

bool RecordFields::ReadVector(const nlohmann::json& object, const char* key, glm::vec3& field) {
    const auto it = object.find(key);
    // A missing key is normal and gives false without a warning; only a value of the wrong kind is
    // logged.
    if (it == object.end()) return false;
    if (!it->is_object()) {
        spdlog::warn("Field {} has the wrong kind of value; its default is kept", key);
        return false;
    }
    // Starts from the current value, so {"y": 4} read over (1, 1, 1) gives (1, 4, 1).
    glm::vec3 value = field;
    JsonFields::Read(*it, "x", value.x);
    JsonFields::Read(*it, "y", value.y);
    JsonFields::Read(*it, "z", value.z);
    field = value;
    return true;
}

nlohmann::ordered_json RecordFields::Vector(const glm::vec3& value) {
    nlohmann::ordered_json json;
    json["x"] = Float(value.x);
    json["y"] = Float(value.y);
    json["z"] = Float(value.z);
    return json;
}
