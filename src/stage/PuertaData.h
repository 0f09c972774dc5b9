// A door on a panel; the names in triggerOn/triggerOff decide when it opens.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class PuertaData {
public:
    enum class CIERRE : std::int32_t { ARRIBA = 0, ABAJO = 1, DERECHA = 2, IZQUIERDA = 3, ESCALA = 4, LADOS = 5 };

    std::string name;
    CIERRE cierre = CIERRE::ARRIBA;  // how the door opens
    std::string spriteNormal;
    std::string spriteNormalDos;  // second leaf of a LADOS door
    float posZ = 0.0f;
    float posX = 0.0f;
    std::vector<std::string> triggerOn;   // must all be on
    std::vector<std::string> triggerOff;  // must all be off
    std::string puzzleAsociado;           // empty: no puzzle guards the door
    std::string audioClipKey;
    bool audioLoop = true;
    glm::vec3 lposvector{0.0f, 0.0f, 0.0f};
    glm::vec3 lrotvector{0.0f, 0.0f, 0.0f};
    glm::vec3 lscalvector{1.0f, 1.0f, 1.0f};
    bool cerrada = false;             // saved
    bool abriertaPrimeraVez = false;  // saved; the fly-to-door runs only before the first opening

    void CopyPersistentFrom(const PuertaData& saved);

    nlohmann::ordered_json ToJson() const;
    static PuertaData FromJson(const nlohmann::json& json);
    bool operator==(const PuertaData&) const = default;
};
