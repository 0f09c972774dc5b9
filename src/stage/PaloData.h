// A post that can hold a ball.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "stage/BotonData.h"

class PaloData {
public:
    std::string name;
    BotonData::ROT_POS rotation = BotonData::ROT_POS::NORMAL;  // the edge it stands on
    std::string spriteBasePalo;                                // carried, never read
    float posZ = 0.0f;
    float posX = 0.0f;
    std::string audioClipKey;
    bool audioLoop = true;
    bool activo = false;    // saved: holds a ball that can be picked
    bool recogido = false;  // saved: the ball has been picked

    void CopyPersistentFrom(const PaloData& saved);

    nlohmann::ordered_json ToJson() const;
    static PaloData FromJson(const nlohmann::json& json);
    bool operator==(const PaloData&) const = default;
};
