/*
 * Carries a button record between memory and JSON, nested actions included, and merges saved
 * progress into a record that already has its level data. ToJson and FromJson list the same keys,
 * so a field added to one needs its line in the other to survive a save and load.
 */
#include "stage/BotonData.h"

#include "stage/RecordFields.h"

void BotonData::CopyPersistentFrom(const BotonData& saved) {
    // Just the two fields marked as saved are taken over; sprites, position and actions stay those
    // of the record being filled.
    pulsado = saved.pulsado;
    inactive = saved.inactive;
}

nlohmann::ordered_json BotonData::ToJson() const {
    // ordered_json keeps keys in the order they are added, so this is also their order in the
    // text. FromJson looks keys up by name and does not depend on it.
    nlohmann::ordered_json json;
    json["name"] = name;
    json["tipo"] = RecordFields::Enum(tipo);
    json["baseRotationZ"] = RecordFields::Enum(baseRotationZ);
    json["sombraAnimada"] = sombraAnimada;
    json["spriteNormal"] = spriteNormal;
    json["spritePulsado"] = spritePulsado;
    json["posZ"] = RecordFields::Float(posZ);
    json["posX"] = RecordFields::Float(posX);
    json["actions"] = RecordFields::Records(actions);
    json["heightMultiplier"] = RecordFields::Float(heightMultiplier);
    json["hitOffsetY"] = RecordFields::Float(hitOffsetY);
    json["audioClipKey"] = audioClipKey;
    json["audioLoop"] = audioLoop;
    json["groupId"] = groupId;
    json["extraData"] = extraData;
    json["pulsado"] = pulsado;
    json["inactive"] = inactive;
    return json;
}

BotonData BotonData::FromJson(const nlohmann::json& json) {
    BotonData record;
    if (!RecordFields::IsRecord(json, "BotonData")) return record;
    JsonFields::Read(json, "name", record.name);
    RecordFields::ReadEnum(json, "tipo", record.tipo);
    RecordFields::ReadEnum(json, "baseRotationZ", record.baseRotationZ);
    JsonFields::Read(json, "sombraAnimada", record.sombraAnimada);
    JsonFields::Read(json, "spriteNormal", record.spriteNormal);
    JsonFields::Read(json, "spritePulsado", record.spritePulsado);
    JsonFields::Read(json, "posZ", record.posZ);
    JsonFields::Read(json, "posX", record.posX);
    RecordFields::ReadRecords(json, "actions", record.actions);
    JsonFields::Read(json, "heightMultiplier", record.heightMultiplier);
    JsonFields::Read(json, "hitOffsetY", record.hitOffsetY);
    JsonFields::Read(json, "audioClipKey", record.audioClipKey);
    JsonFields::Read(json, "audioLoop", record.audioLoop);
    JsonFields::Read(json, "groupId", record.groupId);
    JsonFields::Read(json, "extraData", record.extraData);
    JsonFields::Read(json, "pulsado", record.pulsado);
    JsonFields::Read(json, "inactive", record.inactive);
    return record;
}
