/*
 * Turns a panel record into JSON and back, and merges saved state into a freshly loaded one.
 * ToJson and FromJson use the same key names, so a field added to one needs its twin in the other
 * or it is lost on a round trip. ToString is built on ToJson and so shows the same fields.
 */
#include "stage/FondoData.h"

#include "stage/LevelMerge.h"
#include "stage/RecordFields.h"

// Touches only the fields listed here: id, resonance and soundZones keep the values of this
// record, whatever the saved one holds.
void FondoData::CopyPersistentFrom(const FondoData& saved) {
    rotation = saved.rotation;
    // Pairing is by index, so both lists must keep the same order. With three records here and two
    // saved, the third keeps its own values.
    LevelMerge::ByPosition(objetos, saved.objetos);
    LevelMerge::ByPosition(puerta, saved.puerta);
    LevelMerge::ByPosition(palos, saved.palos);
    LevelMerge::ByPosition(tripleTrigger, saved.tripleTrigger);
    LevelMerge::ByPosition(musicTrigger, saved.musicTrigger);
    LevelMerge::ByPosition(triggers, saved.triggers);
    LevelMerge::ByPosition(limites, saved.limites);
    LevelMerge::ByPosition(aroDatas, saved.aroDatas);
    LevelMerge::ByPosition(loopData, saved.loopData);
}

nlohmann::ordered_json FondoData::ToJson() const {
    // The ordered type keeps keys in insertion order, so the order of the lines below is the order
    // in the written text.
    nlohmann::ordered_json json;
    json["id"] = id;
    json["resonance"] = RecordFields::Enum(resonance);
    json["objetos"] = RecordFields::Records(objetos);
    json["puerta"] = RecordFields::Records(puerta);
    json["limites"] = RecordFields::Records(limites);
    json["palos"] = RecordFields::Records(palos);
    json["rotation"] = RecordFields::Enum(rotation);
    json["triggers"] = RecordFields::Records(triggers);
    json["tripleTrigger"] = RecordFields::Records(tripleTrigger);
    json["musicTrigger"] = RecordFields::Records(musicTrigger);
    json["soundZones"] = RecordFields::Records(soundZones);
    json["aroDatas"] = RecordFields::Records(aroDatas);
    json["loopData"] = RecordFields::Records(loopData);
    return json;
}

FondoData FondoData::FromJson(const nlohmann::json& json) {
    FondoData record;
    // Input that is not a record gives a default panel: upright, open resonance and empty lists.
    if (!RecordFields::IsRecord(json, "FondoData")) return record;
    JsonFields::Read(json, "id", record.id);
    RecordFields::ReadEnum(json, "resonance", record.resonance);
    RecordFields::ReadRecords(json, "objetos", record.objetos);
    RecordFields::ReadRecords(json, "puerta", record.puerta);
    RecordFields::ReadRecords(json, "limites", record.limites);
    RecordFields::ReadRecords(json, "palos", record.palos);
    RecordFields::ReadEnum(json, "rotation", record.rotation);
    RecordFields::ReadRecords(json, "triggers", record.triggers);
    RecordFields::ReadRecords(json, "tripleTrigger", record.tripleTrigger);
    RecordFields::ReadRecords(json, "musicTrigger", record.musicTrigger);
    RecordFields::ReadRecords(json, "soundZones", record.soundZones);
    RecordFields::ReadRecords(json, "aroDatas", record.aroDatas);
    RecordFields::ReadRecords(json, "loopData", record.loopData);
    return record;
}

std::string FondoData::ToString() const {
    return JsonFields::Dump(ToJson());
}
