// A teleport entrance: picks an exit from its extra data and asks the stage to teleport there.
#pragma once

#include "objects/ObjetoBoton.h"

class ObjetoEntradaTeletransporte : public ObjetoBoton {
public:
    explicit ObjetoEntradaTeletransporte(engine::GameObject& owner);

    // Fired and the character has not stepped off yet.
    bool dentro = false;

    void Init(BotonData& data, int orderParent) override;
    void PulsaBoton(bool force) override;
    void DesPulsaBoton() override;
};
