/*
 * Converts a note-sequence trigger to ordered JSON and back, and restores whether it has fired.
 */
#include "stage/MusicTriggerData.h"

#include "stage/RecordFields.h"

void MusicTriggerData::CopyPersistentFrom(const MusicTriggerData& saved) {
    // Only the trigger's own flag is taken over. The actions are not merged one by one as a
    // limit's are, so their state stays as this record has it.
    triggered = saved.triggered;
}

nlohmann::ordered_json MusicTriggerData::ToJson() const {
    nlohmann::ordered_json json;
    json["name"] = name;
    json["conditions"] = conditions;
    json["actions"] = RecordFields::Records(actions);
    json["posZ"] = RecordFields::Float(posZ);
    json["posX"] = RecordFields::Float(posX);
    json["triggered"] = triggered;
    return json;
}

MusicTriggerData MusicTriggerData::FromJson(const nlohmann::json& json) {
    MusicTriggerData record;
    if (!RecordFields::IsRecord(json, "MusicTriggerData")) return record;
    JsonFields::Read(json, "name", record.name);
    // The array's order is the playing order, so it must survive reading and writing unchanged.
    JsonFields::Read(json, "conditions", record.conditions);
    RecordFields::ReadRecords(json, "actions", record.actions);
    JsonFields::Read(json, "posZ", record.posZ);
    JsonFields::Read(json, "posX", record.posX);
    JsonFields::Read(json, "triggered", record.triggered);
    return record;
}
