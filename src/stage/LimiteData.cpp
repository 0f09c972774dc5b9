/*
 * Converts a limit to ordered JSON and back, and lays saved progress over a limit read from the
 * level.
 */
#include "stage/LimiteData.h"

#include <algorithm>

#include "stage/RecordFields.h"

void LimiteData::CopyPersistentFrom(const LimiteData& saved) {
    // Actions pair up by position and the shorter list ends the loop: with 3 actions here and 2
    // saved, actions 0 and 1 are updated and action 2 keeps its own state.
    const std::size_t count = std::min(actions.size(), saved.actions.size());
    for (std::size_t k = 0; k < count; ++k) actions[k].CopyPersistentFrom(saved.actions[k]);
}

nlohmann::ordered_json LimiteData::ToJson() const {
    nlohmann::ordered_json json;
    json["posZ"] = RecordFields::Float(posZ);
    json["sentido"] = RecordFields::Enum(sentido);
    json["rotacion"] = RecordFields::Enum(rotacion);
    json["actions"] = RecordFields::Records(actions);
    return json;
}

LimiteData LimiteData::FromJson(const nlohmann::json& json) {
    LimiteData record;
    if (!RecordFields::IsRecord(json, "LimiteData")) return record;
    JsonFields::Read(json, "posZ", record.posZ);
    RecordFields::ReadEnum(json, "sentido", record.sentido);
    RecordFields::ReadEnum(json, "rotacion", record.rotacion);
    RecordFields::ReadRecords(json, "actions", record.actions);
    return record;
}
