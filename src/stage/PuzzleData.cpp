/*
 * Converts a puzzle to ordered JSON and back, restores its progress from a saved record, and
 * renders it as text for the log. Id, type, requiredBalls and puertaAsociada are not part of the
 * merge, so they stay as the level defines them.
 */
#include "stage/PuzzleData.h"

#include "stage/RecordFields.h"

void PuzzleData::CopyPersistentFrom(const PuzzleData& saved) {
    solved = saved.solved;
    solved1 = saved.solved1;
    solved2 = saved.solved2;
    // The four marks are progress too, so the saved texts replace those of this record even where
    // they are empty.
    pos1Off = saved.pos1Off;
    pos1On = saved.pos1On;
    pos2Off = saved.pos2Off;
    pos2On = saved.pos2On;
    ballsPositioned = saved.ballsPositioned;
}

nlohmann::ordered_json PuzzleData::ToJson() const {
    nlohmann::ordered_json json;
    json["id"] = id;
    json["type"] = RecordFields::Enum(type);
    json["requiredBalls"] = requiredBalls;
    json["puertaAsociada"] = puertaAsociada;
    json["solved"] = solved;
    json["solved1"] = solved1;
    json["solved2"] = solved2;
    json["pos1Off"] = pos1Off;
    json["pos1On"] = pos1On;
    json["pos2Off"] = pos2Off;
    json["pos2On"] = pos2On;
    json["ballsPositioned"] = ballsPositioned;
    return json;
}

PuzzleData PuzzleData::FromJson(const nlohmann::json& json) {
    PuzzleData record;
    if (!RecordFields::IsRecord(json, "PuzzleData")) return record;
    JsonFields::Read(json, "id", record.id);
    // An integer outside TYPE is kept as read; a missing type leaves ROTATION, the default of a
    // new record.
    RecordFields::ReadEnum(json, "type", record.type);
    JsonFields::Read(json, "requiredBalls", record.requiredBalls);
    JsonFields::Read(json, "puertaAsociada", record.puertaAsociada);
    JsonFields::Read(json, "solved", record.solved);
    JsonFields::Read(json, "solved1", record.solved1);
    JsonFields::Read(json, "solved2", record.solved2);
    JsonFields::Read(json, "pos1Off", record.pos1Off);
    JsonFields::Read(json, "pos1On", record.pos1On);
    JsonFields::Read(json, "pos2Off", record.pos2Off);
    JsonFields::Read(json, "pos2On", record.pos2On);
    JsonFields::Read(json, "ballsPositioned", record.ballsPositioned);
    return record;
}

// Goes through ToJson, so a field added there also shows up in the log.
std::string PuzzleData::ToString() const {
    return JsonFields::Dump(ToJson());
}
