// A teleport exit: only a target, with an arrival animation; pressing or naming it does nothing.
#pragma once

#include "objects/ObjetoBoton.h"

class ObjetoSalidaTeletransporte : public ObjetoBoton {
public:
    static constexpr const char* ARRIVAL_STATE = "BASE_SALIR";

    explicit ObjetoSalidaTeletransporte(engine::GameObject& owner);

    void PlayGotita();

    void PulsaBoton(bool force) override;
    void DesPulsaBoton() override;
    void DesPulsaInvoke() override;
    void TurnOnObject(const std::string& objName) override;
    void TurnOffObject(const std::string& objName) override;
};
