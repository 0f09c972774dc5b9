/*
 * Turns an action record into JSON and back, and copies its progress from a saved record. The two
 * directions share their key names, so a key changed in one must change in the other.
 */
#include "stage/ActionData.h"

#include "stage/RecordFields.h"

void ActionData::CopyPersistentFrom(const ActionData& saved) {
    // The rest of the record keeps its own values.
    triggered = saved.triggered;
}

nlohmann::ordered_json ActionData::ToJson() const {
    nlohmann::ordered_json json;
    json["type"] = RecordFields::Enum(type);
    json["target"] = target;
    json["repeat"] = RecordFields::Enum(repeat);
    json["data"] = data;
    json["triggered"] = triggered;
    return json;
}

ActionData ActionData::FromJson(const nlohmann::json& json) {
    ActionData record;
    if (!RecordFields::IsRecord(json, "ActionData")) return record;
    RecordFields::ReadEnum(json, "type", record.type);
    JsonFields::Read(json, "target", record.target);
    RecordFields::ReadEnum(json, "repeat", record.repeat);
    JsonFields::Read(json, "data", record.data);
    JsonFields::Read(json, "triggered", record.triggered);
    return record;
}
