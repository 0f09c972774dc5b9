/*
 * Writes a trigger record to JSON and reads it back under the same keys, and carries its saved
 * state between records.
 */
#include "stage/TriggerData.h"

#include "stage/RecordFields.h"

// Copies just the two state flags; name, conditions and actions stay those of this record.
void TriggerData::CopyPersistentFrom(const TriggerData& saved) {
    triggered = saved.triggered;
    active = saved.active;
}

nlohmann::ordered_json TriggerData::ToJson() const {
    nlohmann::ordered_json json;
    json["name"] = name;
    json["conditions"] = conditions;
    json["conditionsOff"] = conditionsOff;
    json["actions"] = RecordFields::Records(actions);
    json["active"] = active;
    json["triggered"] = triggered;
    return json;
}

TriggerData TriggerData::FromJson(const nlohmann::json& json) {
    TriggerData record;
    // A value refused here yields the defaults: active, not triggered, without actions.
    if (!RecordFields::IsRecord(json, "TriggerData")) return record;
    JsonFields::Read(json, "name", record.name);
    JsonFields::Read(json, "conditions", record.conditions);
    JsonFields::Read(json, "conditionsOff", record.conditionsOff);
    RecordFields::ReadRecords(json, "actions", record.actions);
    JsonFields::Read(json, "active", record.active);
    JsonFields::Read(json, "triggered", record.triggered);
    return record;
}
