// An invisible limit on the character's path; it acts only while its edge is down.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "stage/ActionData.h"
#include "stage/BotonData.h"

class LimiteData {
public:
    // NONE stops nothing; its actions fire in either facing.
    enum class SENTIDO : std::int32_t { NONE = -1, DELANTE = 0, DETRAS = 1 };

    float posZ = 0.0f;
    SENTIDO sentido = SENTIDO::DELANTE;
    BotonData::ROT_POS rotacion = BotonData::ROT_POS::NORMAL;  // the edge it lies on
    std::vector<ActionData> actions;                           // `triggered` of each is saved

    // The saved `triggered` flags, action by action, as far as both lists go.
    void CopyPersistentFrom(const LimiteData& saved);

    nlohmann::ordered_json ToJson() const;
    static LimiteData FromJson(const nlohmann::json& json);
    bool operator==(const LimiteData&) const = default;
};
