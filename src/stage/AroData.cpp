/*
 * Writes a ring record to JSON, reads it back and takes over its progress from a saved record.
 * JSON that is no record gives a ring with default values, at 180 degrees and unlocked.
 */
#include "stage/AroData.h"

#include "stage/RecordFields.h"

void AroData::CopyPersistentFrom(const AroData& saved) {
    // Name, actions and isNormal stay as they are here.
    rot = saved.rot;
    inactive = saved.inactive;
}

nlohmann::ordered_json AroData::ToJson() const {
    nlohmann::ordered_json json;
    json["name"] = name;
    json["actions"] = RecordFields::Records(actions);
    json["isNormal"] = isNormal;
    json["rot"] = RecordFields::Float(rot);
    json["inactive"] = inactive;
    return json;
}

AroData AroData::FromJson(const nlohmann::json& json) {
    AroData record;
    if (!RecordFields::IsRecord(json, "AroData")) return record;
    JsonFields::Read(json, "name", record.name);
    RecordFields::ReadRecords(json, "actions", record.actions);
    JsonFields::Read(json, "isNormal", record.isNormal);
    JsonFields::Read(json, "rot", record.rot);
    JsonFields::Read(json, "inactive", record.inactive);
    return record;
}
