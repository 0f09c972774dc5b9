/*
 * Converts a sound zone to ordered JSON and back. The record has no saved state, hence no merge
 * step as the other records here have.
 */
#include "stage/SoundZoneData.h"

#include "stage/RecordFields.h"

nlohmann::ordered_json SoundZoneData::ToJson() const {
    nlohmann::ordered_json json;
    json["name"] = name;
    json["posZ"] = RecordFields::Float(posZ);
    json["posX"] = RecordFields::Float(posX);
    json["audioClipKey"] = audioClipKey;
    json["audioLoop"] = audioLoop;
    return json;
}

SoundZoneData SoundZoneData::FromJson(const nlohmann::json& json) {
    SoundZoneData record;
    if (!RecordFields::IsRecord(json, "SoundZoneData")) return record;
    JsonFields::Read(json, "name", record.name);
    JsonFields::Read(json, "posZ", record.posZ);
    JsonFields::Read(json, "posX", record.posX);
    JsonFields::Read(json, "audioClipKey", record.audioClipKey);
    // When the key is missing, the value set by the record's own initializer stays.
    JsonFields::Read(json, "audioLoop", record.audioLoop);
    return record;
}
