/*
 * Makes a button act as a toggle. A step onto it runs the base class's press or release, chosen by
 * the record's pulsado, while stepping off just rearms it through dentro. The ChangeButtonState
 * message takes a second path, which flips the record and sprite itself and then passes the new
 * state to the stage.
 */
#include "objects/ObjetoInterruptorLuz.h"

#include "objects/EscenarioObjetos.h"

ObjetoInterruptorLuz::ObjetoInterruptorLuz(engine::GameObject& owner) : ObjetoBoton(owner) {
    OnMessage("ChangeButtonState", [this](const std::string& target) { ChangeButtonState(target); });
}

void ObjetoInterruptorLuz::Init(BotonData& data, int orderParent) {
    if (_isInit) return;
    ObjetoBoton::Init(data, orderParent);
    dentro = false;
    status = data.pulsado ? ON : OFF;
}

void ObjetoInterruptorLuz::PulsaBoton(bool /*force*/) {
    // One flip per step onto the switch: dentro holds until the character steps off.
    if (dentro || !_isInit) return;
    dentro = true;
    if (_data->pulsado) {
        status = OFF;
        ObjetoBoton::DesPulsaBoton();
    } else {
        status = ON;
        ObjetoBoton::PulsaBoton(false);
    }
}

void ObjetoInterruptorLuz::DesPulsaBoton() {
    // The base release is not called here, so the switch keeps its state when the character
    // leaves.
    dentro = false;
}

void ObjetoInterruptorLuz::ChangeButtonState(const std::string& target) {
    if (!_isInit || target != _data->name) return;
    if (status == OFF) {
        status = ON;
        _data->pulsado = true;
        ShowPressedSprite();
    } else {
        status = OFF;
        _data->pulsado = false;
        ShowNormalSprite();
    }
    const bool v = _data->pulsado;
    EscenarioObjetos* e = servicios.escenario;
    if (!e) return;
    e->SetObjectState(_data->name, v);
    // _isInit and the list size are read again each round, so the loop stops if a stage call
    // leaves this button uninitialised.
    for (std::size_t i = 0; _isInit && i < _data->actions.size(); ++i) {
        const ActionData action = _data->actions[i];
        if (action.type == ActionData::ACTION_TYPE::TRIGGER_GROUP)
            e->SetTriggerGroup(_data->groupId, v, _data->name);
        else if (action.type == ActionData::ACTION_TYPE::TRIGGER_PUERTA)
            e->SetTriggerPuerta(action.target, v, _data->name);
    }
}
