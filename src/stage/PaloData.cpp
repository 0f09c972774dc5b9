/*
 * Converts a post to ordered JSON and back, and restores the state of its ball from a saved
 * record.
 */
#include "stage/PaloData.h"

#include "stage/RecordFields.h"

void PaloData::CopyPersistentFrom(const PaloData& saved) {
    // Both flags are taken from the same saved record, so the pair stays consistent; position,
    // edge and sound remain those of this record.
    activo = saved.activo;
    recogido = saved.recogido;
}

nlohmann::ordered_json PaloData::ToJson() const {
    nlohmann::ordered_json json;
    json["name"] = name;
    json["rotation"] = RecordFields::Enum(rotation);
    json["spriteBasePalo"] = spriteBasePalo;
    json["posZ"] = RecordFields::Float(posZ);
    json["posX"] = RecordFields::Float(posX);
    json["audioClipKey"] = audioClipKey;
    json["audioLoop"] = audioLoop;
    json["activo"] = activo;
    json["recogido"] = recogido;
    return json;
}

PaloData PaloData::FromJson(const nlohmann::json& json) {
    PaloData record;
    if (!RecordFields::IsRecord(json, "PaloData")) return record;
    JsonFields::Read(json, "name", record.name);
    // Any integer is accepted: a rotation of 45 is kept as read, and PanelPlacement::Place then
    // returns a result with `placed` false.
    RecordFields::ReadEnum(json, "rotation", record.rotation);
    JsonFields::Read(json, "spriteBasePalo", record.spriteBasePalo);
    JsonFields::Read(json, "posZ", record.posZ);
    JsonFields::Read(json, "posX", record.posX);
    JsonFields::Read(json, "audioClipKey", record.audioClipKey);
    JsonFields::Read(json, "audioLoop", record.audioLoop);
    JsonFields::Read(json, "activo", record.activo);
    JsonFields::Read(json, "recogido", record.recogido);
    return record;
}
