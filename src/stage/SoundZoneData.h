// A positional ambient sound on a panel's floor. Nothing of it is saved.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

class SoundZoneData {
public:
    std::string name;
    float posZ = 0.0f;
    float posX = 0.0f;
    std::string audioClipKey;
    bool audioLoop = true;

    nlohmann::ordered_json ToJson() const;
    static SoundZoneData FromJson(const nlohmann::json& json);
    bool operator==(const SoundZoneData&) const = default;
};
