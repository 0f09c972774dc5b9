// A logical trigger: fired by actions, no scene object of its own.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "stage/ActionData.h"

class TriggerData {
public:
    std::string name;                        // target of TRIGGER actions
    std::vector<std::string> conditions;     // senders that must all have set it on
    std::vector<std::string> conditionsOff;  // senders of which none may have it on
    std::vector<ActionData> actions;
    bool active = true;      // saved; an inactive trigger never fires
    bool triggered = false;  // saved

    void CopyPersistentFrom(const TriggerData& saved);

    nlohmann::ordered_json ToJson() const;
    static TriggerData FromJson(const nlohmann::json& json);
    bool operator==(const TriggerData&) const = default;
};
