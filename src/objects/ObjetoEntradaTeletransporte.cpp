/*
 * Turns a step onto a teleport entrance into a request to the stage for an exit. A press disables
 * the character's buttons, reads the button's extra data, and either takes the single exit given
 * there or walks a list of destinations whose conditions are checked against the stage's object
 * states. Paths that find no exit enable the buttons again; a found exit is handed to the stage
 * with them still disabled.
 */
#include "objects/ObjetoEntradaTeletransporte.h"

#include <spdlog/spdlog.h>

#include "character/Personaja.h"
#include "objects/EscenarioObjetos.h"

namespace {

// Every name of the list is known to the store with the value `wanted` (true), or none is (false).
bool AllStates(const nlohmann::json& names, const std::map<std::string, bool>& states, bool wantTrue) {
    for (const auto& name : names) {
        if (!name.is_string()) return false;
        // A name missing from the store counts as false: it fails an on list and passes an off
        // list.
        auto it = states.find(name.get<std::string>());
        const bool isTrue = it != states.end() && it->second;
        if (isTrue != wantTrue) return false;
    }
    return true;
}

// Gives 0 when id_salida is missing or not an integer, which the teleport lambda below takes as no
// exit.
int ExitNumber(const nlohmann::json& object) {
    auto it = object.find("id_salida");
    return it != object.end() && it->is_number_integer() ? it->get<int>() : 0;
}

}  // namespace

ObjetoEntradaTeletransporte::ObjetoEntradaTeletransporte(engine::GameObject& owner) : ObjetoBoton(owner) {}

void ObjetoEntradaTeletransporte::Init(BotonData& data, int orderParent) {
    if (_isInit) return;
    ObjetoBoton::Init(data, orderParent);
    dentro = false;
}

void ObjetoEntradaTeletransporte::PulsaBoton(bool /*force*/) {
    if (dentro || !_isInit) return;
    // Set before an exit is chosen, so a press that finds none also has to wait for DesPulsaBoton
    // before the next try.
    dentro = true;
    spdlog::info("ENTRA ENTRADA TELETRANSPORTE");
    EscenarioObjetos* e = servicios.escenario;
    Personaja* p = e ? e->Character() : nullptr;
    if (p) p->DisableButtons();
    auto controlBack = [p] {
        if (p) p->EnableButtons();
    };
    auto teleport = [e, &controlBack](int n, bool slow) {
        if (n == 0 || !e) return controlBack();
        spdlog::debug("[ SALIDA ENCONTRADA -> ] [{}]", n);
        e->GotoObjetoSalidaTeletransporte(n, slow);
    };

    const nlohmann::json& extra = ExtraData();
    if (!extra.is_object() || !extra.contains("tipo")) return controlBack();
    const nlohmann::json& tipo = extra["tipo"];
    if (tipo.is_string() && tipo.get<std::string>() == "sencillo") {
        auto lento = extra.find("lento");
        return teleport(ExitNumber(extra), lento != extra.end() && lento->is_boolean() && lento->get<bool>());
    }

    auto destinos = extra.find("destinos");
    if (destinos == extra.end() || !destinos->is_array()) return controlBack();
    spdlog::info("Es ARRAY");
    const std::map<std::string, bool> empty;
    const auto& states = e ? e->ObjectsStatus() : empty;
    for (const auto& destino : *destinos) {
        if (!destino.is_object()) continue;
        auto on = destino.find("condicionesOn");
        auto off = destino.find("condicionesOff");
        // Both lists must be present, though either may be empty.
        if (on == destino.end() || off == destino.end() || !on->is_array() || !off->is_array()) continue;
        // The first match wins, so order matters: an entry with two empty lists matches at once
        // and hides those after it.
        if (AllStates(*on, states, true) && AllStates(*off, states, false)) return teleport(ExitNumber(destino), false);
    }
    controlBack();
}

void ObjetoEntradaTeletransporte::DesPulsaBoton() {
    dentro = false;
}
