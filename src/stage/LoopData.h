// Marks a panel as a loop room (when it is the panel's only loop entry).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

class LoopData {
public:
    std::string name;
    bool inactive = false;             // saved: the loop room is spent
    std::int32_t ballsPicked = 0;      // saved
    std::int32_t fragmentsPicked = 0;  // saved
    bool bola1 = false;                // balls picked in this visit; not saved on purpose
    bool bola2 = false;
    bool bola3 = false;
    bool frag1 = false;  // carried, never read
    bool frag2 = false;
    bool frag3 = false;

    void CopyPersistentFrom(const LoopData& saved);

    nlohmann::ordered_json ToJson() const;
    static LoopData FromJson(const nlohmann::json& json);
    bool operator==(const LoopData&) const = default;
};
