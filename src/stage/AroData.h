// A rotating ring; its sprite is "Escenarios/elementos/aros/" + name.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "stage/ActionData.h"

class AroData {
public:
    std::string name;
    std::vector<ActionData> actions;  // triggers fired by the ring's position
    bool isNormal = true;             // fires at rotation 0; otherwise with its rotation in the sender name
    float rot = 180.0f;               // saved; degrees, a quarter turn
    bool inactive = false;            // saved: the ring is locked

    void CopyPersistentFrom(const AroData& saved);

    nlohmann::ordered_json ToJson() const;
    static AroData FromJson(const nlohmann::json& json);
    bool operator==(const AroData&) const = default;
};
