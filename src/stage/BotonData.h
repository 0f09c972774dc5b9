// A button-like object on a panel; `tipo` says which kind (push button, switch, tile, ...).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/RotationQuarter.h"
#include "stage/ActionData.h"

class BotonData {
public:
    enum class TIPO : std::int32_t {
        PULSADOR = 0,                // push button
        INTERRUPTOR = 1,             // switch
        INTERRUPTOR_LUZ = 2,         // light switch
        LOSETA = 3,                  // floor tile
        NOTA_MUSICA = 4,             // note button
        ENTRADA_TELETRANSPORTE = 5,  // teleport entrance
        SALIDA_TELETRANSPORTE = 6,   // teleport exit
        FRAGMENTO = 7,               // memory fragment
    };
    // The one rotation scale of the game (RotationQuarter).
    using ROT_POS = RotationQuarter::ROT_POS;

    std::string name;  // scene object name and object status key
    TIPO tipo = TIPO::PULSADOR;
    ROT_POS baseRotationZ = ROT_POS::NORMAL;  // the panel edge it stands on, and its own rotation
    bool sombraAnimada = true;
    std::string spriteNormal;  // under "Escenarios/elementos/"; "cambiar" in it means no trigger volume
    std::string spritePulsado;
    float posZ = 0.0f;  // depth within the panel, 0 (near) to 2 (far)
    float posX = 0.0f;  // only the sign counts
    std::vector<ActionData> actions;
    float heightMultiplier = 1.0f;
    float hitOffsetY = 0.0f;
    std::string audioClipKey;
    bool audioLoop = true;
    std::string groupId;    // light switch group
    std::string extraData;  // kind-specific JSON text (notes, teleports)
    bool pulsado = false;   // saved
    bool inactive = false;  // saved

    void CopyPersistentFrom(const BotonData& saved);

    nlohmann::ordered_json ToJson() const;
    static BotonData FromJson(const nlohmann::json& json);
    bool operator==(const BotonData&) const = default;
};
