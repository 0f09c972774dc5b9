// Beside the UI's event dispatcher: shows the focus marker ("MarcaBotones") of the focused control
// whenever it is hidden, so the marker of the focused menu button stays visible.
#pragma once

#include "engine/core/Component.h"

class EventUtility : public engine::Behaviour {
public:
    static constexpr const char* MARCA = "MarcaBotones";

    explicit EventUtility(engine::GameObject& owner) : engine::Behaviour(owner) {}

    void Update() override;
};
