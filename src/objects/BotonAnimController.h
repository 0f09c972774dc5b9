// The press animation of a stage button: plays "anim_pulsarBoton" on the animator of its object, the
// button's animated shadow (the pool gives every shadow one).
#pragma once

#include "engine/core/Component.h"

class BotonAnimController : public engine::Behaviour {
public:
    static constexpr const char* ANIM_PULSAR = "anim_pulsarBoton";

    explicit BotonAnimController(engine::GameObject& owner) : engine::Behaviour(owner) {}

    // Plays the press animation from its start; without an animator, logs once and does nothing.
    void Pulsar();

private:
    bool _warned = false;
};
