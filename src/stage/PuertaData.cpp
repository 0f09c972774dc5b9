/*
 * Converts a door to ordered JSON and back, and restores its saved state. Reading starts from a
 * default door and replaces only what the JSON supplies, so the defaults in the header decide what
 * a missing field means.
 */
#include "stage/PuertaData.h"

#include "stage/RecordFields.h"

void PuertaData::CopyPersistentFrom(const PuertaData& saved) {
    // Only these two flags come from the save; triggers, sprites and transform stay those of this
    // record, so edits to them in the level still reach a player with an older save.
    cerrada = saved.cerrada;
    abriertaPrimeraVez = saved.abriertaPrimeraVez;
}

nlohmann::ordered_json PuertaData::ToJson() const {
    nlohmann::ordered_json json;
    json["name"] = name;
    json["cierre"] = RecordFields::Enum(cierre);
    json["spriteNormal"] = spriteNormal;
    json["spriteNormalDos"] = spriteNormalDos;
    json["posZ"] = RecordFields::Float(posZ);
    json["posX"] = RecordFields::Float(posX);
    json["triggerOn"] = triggerOn;
    json["triggerOff"] = triggerOff;
    json["puzzleAsociado"] = puzzleAsociado;
    json["audioClipKey"] = audioClipKey;
    json["audioLoop"] = audioLoop;
    json["lposvector"] = RecordFields::Vector(lposvector);
    json["lrotvector"] = RecordFields::Vector(lrotvector);
    json["lscalvector"] = RecordFields::Vector(lscalvector);
    json["cerrada"] = cerrada;
    json["abriertaPrimeraVez"] = abriertaPrimeraVez;
    return json;
}

PuertaData PuertaData::FromJson(const nlohmann::json& json) {
    PuertaData record;
    if (!RecordFields::IsRecord(json, "PuertaData")) return record;
    JsonFields::Read(json, "name", record.name);
    // The integer is not checked against CIERRE: a value of 9 is stored as it is, so code that
    // switches on `cierre` has to cope with values outside the enumeration.
    RecordFields::ReadEnum(json, "cierre", record.cierre);
    JsonFields::Read(json, "spriteNormal", record.spriteNormal);
    JsonFields::Read(json, "spriteNormalDos", record.spriteNormalDos);
    JsonFields::Read(json, "posZ", record.posZ);
    JsonFields::Read(json, "posX", record.posX);
    JsonFields::Read(json, "triggerOn", record.triggerOn);
    JsonFields::Read(json, "triggerOff", record.triggerOff);
    JsonFields::Read(json, "puzzleAsociado", record.puzzleAsociado);
    JsonFields::Read(json, "audioClipKey", record.audioClipKey);
    JsonFields::Read(json, "audioLoop", record.audioLoop);
    RecordFields::ReadVector(json, "lposvector", record.lposvector);
    RecordFields::ReadVector(json, "lrotvector", record.lrotvector);
    // The default scale is 1 on each axis, and components missing from the JSON keep it: {"x": 2}
    // reads as (2, 1, 1), not (2, 0, 0).
    RecordFields::ReadVector(json, "lscalvector", record.lscalvector);
    JsonFields::Read(json, "cerrada", record.cerrada);
    JsonFields::Read(json, "abriertaPrimeraVez", record.abriertaPrimeraVez);
    return record;
}
