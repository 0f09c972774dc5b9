// An invisible barrier in depth on one edge of a panel; the stage's movement rules test the
// character against it and run its actions.
#pragma once

#include <vector>

#include "character/Bounds.h"
#include "engine/core/Component.h"
#include "stage/ActionData.h"
#include "stage/LimiteData.h"

class ObjetoLimite : public engine::Behaviour {
public:
    explicit ObjetoLimite(engine::GameObject& owner);

    // Ignored while initialised; the record stays the stage's.
    void Init(LimiteData& data, int orderParent);
    void OnReturn();

    bool IsInit() const { return _isInit; }
    int Orden() const { return _ordenParent; }
    float Z() const;
    float GlobalZ() const;
    // The edge it lies on as the stage sees it, in BotonData.ROT_POS degrees.
    int Rotacion() const;
    // The facing it applies to, as a Personaja::POSICION.
    int Sentido() const;
    Bounds GetBounds() const;
    std::vector<ActionData>& Actions();
    LimiteData* GetData() const { return _data; }

private:
    LimiteData* _data = nullptr;
    int _ordenParent = 0;
    bool _isInit = false;
};
