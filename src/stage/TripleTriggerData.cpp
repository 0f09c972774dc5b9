/*
 * Converts a record of three parallel sequences to and from JSON, and carries their progress from
 * a saved record. Each sequence has its own mark, conditions, position and flag, told apart by the
 * digit at the end of the key, while name and actions are shared.
 */
#include "stage/TripleTriggerData.h"

#include "stage/RecordFields.h"

// Only the progress flags are taken over; marks, positions, conditions and actions keep this
// record's values.
void TripleTriggerData::CopyPersistentFrom(const TripleTriggerData& saved) {
    triggered1 = saved.triggered1;
    triggered2 = saved.triggered2;
    triggered3 = saved.triggered3;
}

nlohmann::ordered_json TripleTriggerData::ToJson() const {
    // The ordered type writes keys in the order they are assigned, so moving a line below changes
    // the output.
    nlohmann::ordered_json json;
    json["name"] = name;
    json["png1"] = png1;
    json["png2"] = png2;
    json["png3"] = png3;
    json["conditions1"] = conditions1;
    json["conditions2"] = conditions2;
    json["conditions3"] = conditions3;
    json["position1"] = RecordFields::Vector(position1);
    json["position2"] = RecordFields::Vector(position2);
    json["position3"] = RecordFields::Vector(position3);
    json["actions"] = RecordFields::Records(actions);
    json["triggered1"] = triggered1;
    json["triggered2"] = triggered2;
    json["triggered3"] = triggered3;
    return json;
}

TripleTriggerData TripleTriggerData::FromJson(const nlohmann::json& json) {
    TripleTriggerData record;
    // A refused value gives a default record: empty texts and lists, marks at the origin, nothing
    // triggered.
    if (!RecordFields::IsRecord(json, "TripleTriggerData")) return record;
    JsonFields::Read(json, "name", record.name);
    JsonFields::Read(json, "png1", record.png1);
    JsonFields::Read(json, "png2", record.png2);
    JsonFields::Read(json, "png3", record.png3);
    JsonFields::Read(json, "conditions1", record.conditions1);
    JsonFields::Read(json, "conditions2", record.conditions2);
    JsonFields::Read(json, "conditions3", record.conditions3);
    RecordFields::ReadVector(json, "position1", record.position1);
    RecordFields::ReadVector(json, "position2", record.position2);
    RecordFields::ReadVector(json, "position3", record.position3);
    RecordFields::ReadRecords(json, "actions", record.actions);
    JsonFields::Read(json, "triggered1", record.triggered1);
    JsonFields::Read(json, "triggered2", record.triggered2);
    JsonFields::Read(json, "triggered3", record.triggered3);
    return record;
}
