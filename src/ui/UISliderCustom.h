// The step buttons of a slider: each press moves the slider on the same object by one increment.
#pragma once

#include "engine/core/Component.h"

class UISliderCustom : public engine::Behaviour {
public:
    explicit UISliderCustom(engine::GameObject& owner) : engine::Behaviour(owner) {}

    float increment = 0.1f;

    // The slider clamps to its range and reports the change.
    void Increase();
    void Decrease();
};
