// The controller of the door "PUERTA_86": one light per switch its record names, placed on the
// door's triangle; each press toggles its switch's light, each release checks the pattern, and the
// door opens when exactly the triggerOn lights are on. The lights are not saved.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "objects/TriggerPuertaParameters.h"
#include "stage/PuertaData.h"
#include "objects/ServiciosObjeto.h"

class ObjetoPuerta;

class ObjetoControladorTriangulos : public engine::Behaviour {
public:
    static constexpr const char* SPRITE_LUZ = "Escenarios/elementos/bolaluz";

    explicit ObjetoControladorTriangulos(engine::GameObject& owner);


    // Given by the panel that builds it, before Init.

    ServiciosObjeto servicios;
    ~ObjetoControladorTriangulos() override;

    // Builds the lights under the door this controller sits on; the record stays the stage's.
    void Init(PuertaData& puertaData);
    // Every report for the door: a press toggles the sender's light, a release checks.
    void TriggerPuerta(const TriggerPuertaParameters& param);
    // Opens the door when every triggerOn light is on and every triggerOff light off.
    void CheckTriggers();

    // The light of a switch; null for a name the record does not list.
    engine::GameObject* Luz(const std::string& switchName) const;
    bool LuzEncendida(const std::string& switchName) const;
    // The switches that have a light, in name order.
    std::vector<std::string> Luces() const;

    void OnDestroy() override;

private:
    ObjetoPuerta* Puerta() const;
    void DestruyeLuces();

    PuertaData* _puertaData = nullptr;
    std::map<std::string, engine::Ref<engine::GameObject>> _lucesDic;
};
