// A note-sequence trigger: playing the named note buttons in order runs the actions.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "stage/ActionData.h"

class MusicTriggerData {
public:
    std::string name;
    std::vector<std::string> conditions;  // note-button names, in playing order
    std::vector<ActionData> actions;
    float posZ = 0.0f;
    float posX = 0.0f;
    bool triggered = false;  // saved

    void CopyPersistentFrom(const MusicTriggerData& saved);

    nlohmann::ordered_json ToJson() const;
    static MusicTriggerData FromJson(const nlohmann::json& json);
    bool operator==(const MusicTriggerData&) const = default;
};
