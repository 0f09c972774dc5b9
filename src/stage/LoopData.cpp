/*
 * Converts a loop entry to ordered JSON and back, and merges saved progress into an entry read
 * from the level. The merge takes fewer fields than the JSON carries, so being written by ToJson
 * does not make a field persistent.
 */
#include "stage/LoopData.h"

#include "stage/RecordFields.h"

void LoopData::CopyPersistentFrom(const LoopData& saved) {
    // The three bola flags are left out here: after a merge they still hold what this record had
    // before, even if the saved record has them set.
    inactive = saved.inactive;
    ballsPicked = saved.ballsPicked;
    fragmentsPicked = saved.fragmentsPicked;
}

nlohmann::ordered_json LoopData::ToJson() const {
    nlohmann::ordered_json json;
    json["name"] = name;
    json["inactive"] = inactive;
    json["ballsPicked"] = ballsPicked;
    json["fragmentsPicked"] = fragmentsPicked;
    json["bola1"] = bola1;
    json["bola2"] = bola2;
    json["bola3"] = bola3;
    json["frag1"] = frag1;
    json["frag2"] = frag2;
    json["frag3"] = frag3;
    return json;
}

LoopData LoopData::FromJson(const nlohmann::json& json) {
    LoopData record;
    if (!RecordFields::IsRecord(json, "LoopData")) return record;
    JsonFields::Read(json, "name", record.name);
    JsonFields::Read(json, "inactive", record.inactive);
    JsonFields::Read(json, "ballsPicked", record.ballsPicked);
    JsonFields::Read(json, "fragmentsPicked", record.fragmentsPicked);
    JsonFields::Read(json, "bola1", record.bola1);
    JsonFields::Read(json, "bola2", record.bola2);
    JsonFields::Read(json, "bola3", record.bola3);
    JsonFields::Read(json, "frag1", record.frag1);
    JsonFields::Read(json, "frag2", record.frag2);
    JsonFields::Read(json, "frag3", record.frag3);
    return record;
}
