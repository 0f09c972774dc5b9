// A memory fragment: picked up once for good (inactive in its record), then never shown again.
#pragma once

#include "objects/ObjetoBoton.h"

class ObjetoFragmento : public ObjetoBoton {
public:
    explicit ObjetoFragmento(engine::GameObject& owner);

    void Init(BotonData& data, int orderParent) override;
    void PulsaBoton(bool force) override;
    void Reset() override;
    void TurnOnObject(const std::string& objName) override;
    void TurnOffObject(const std::string& objName) override;
};
