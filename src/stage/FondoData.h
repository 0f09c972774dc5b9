// One background panel and everything on it. Record i of the panel document is panel order i + 1.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "stage/AroData.h"
#include "stage/BotonData.h"
#include "stage/LimiteData.h"
#include "stage/LoopData.h"
#include "stage/MusicTriggerData.h"
#include "stage/PaloData.h"
#include "stage/PuertaData.h"
#include "stage/SoundZoneData.h"
#include "stage/TriggerData.h"
#include "stage/TripleTriggerData.h"

class FondoData {
public:
    // Degrees clockwise, as BotonData::ROT_POS, with UNDEFINED instead of "none".
    enum class ROT_POS : std::int32_t { NORMAL = 0, DERECHA = 90, IZQUIERDA = 270, BOCABAJO = 180, UNDEFINED = -1 };
    // Which hall reverberation the sound manager uses on the panel.
    enum class HALL_RESONANCE : std::int32_t { close = 0, open = 1 };

    std::string id;  // panel name and sprite ("Escenarios/" + id); "game_end_" in it marks an ending
    HALL_RESONANCE resonance = HALL_RESONANCE::open;
    std::vector<BotonData> objetos;
    std::vector<PuertaData> puerta;  // only the first entry is used
    std::vector<LimiteData> limites;
    std::vector<PaloData> palos;
    ROT_POS rotation = ROT_POS::NORMAL;  // saved
    std::vector<TriggerData> triggers;
    std::vector<TripleTriggerData> tripleTrigger;
    std::vector<MusicTriggerData> musicTrigger;
    std::vector<SoundZoneData> soundZones;
    std::vector<AroData> aroDatas;
    std::vector<LoopData> loopData;  // exactly one entry makes the panel a loop room

    // The saved fields of a saved copy of this panel: its rotation and, record by record as far as
    // both lists go, the saved fields of its objects. Everything else stays as it is.
    void CopyPersistentFrom(const FondoData& saved);

    nlohmann::ordered_json ToJson() const;
    static FondoData FromJson(const nlohmann::json& json);
    // Compact JSON, for the log.
    std::string ToString() const;
    bool operator==(const FondoData&) const = default;
};
