// A light switch: every new step onto it flips it once; the stage's ChangeState can flip it silently.
#pragma once

#include <string>

#include "objects/ObjetoBoton.h"

class ObjetoInterruptorLuz : public ObjetoBoton {
public:
    enum STATUS { ON = 0, OFF = 1 };

    explicit ObjetoInterruptorLuz(engine::GameObject& owner);

    STATUS status = OFF;
    // The character stands on it and it has toggled already.
    bool dentro = false;

    void Init(BotonData& data, int orderParent) override;
    void PulsaBoton(bool force) override;
    void DesPulsaBoton() override;
    // Flips the switch named target without sound, reporting only its group and door triggers.
    void ChangeButtonState(const std::string& target);
};
