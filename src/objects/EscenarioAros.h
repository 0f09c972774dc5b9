// What the rings and the face-door controller ask of the stage beyond EscenarioObjetos: the trigger
// records they report to and the stage's root, below which the rings live. The stage implements it
// alongside EscenarioObjetos; a ring finds it by casting the stage in its ServiciosObjeto, and goes on
// without it (reports to triggers it cannot check are skipped, no ring is turned).
#pragma once

#include <string>

namespace engine {
class GameObject;
}

class TriggerData;

class EscenarioAros {
public:
    virtual ~EscenarioAros() = default;

    // The trigger record of that name; null when the level has none.
    virtual TriggerData* GetTriggerData(const std::string& name) = 0;
    // The object every panel, and so every ring, hangs from; null while the stage has none.
    virtual engine::GameObject* RaizEscenario() = 0;
};
