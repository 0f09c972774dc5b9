#include "objects/ObjetoSalidaTeletransporte.h"

#include <spdlog/spdlog.h>

#include "audio/SoundManager.h"
#include "engine/render/Animator.h"

ObjetoSalidaTeletransporte::ObjetoSalidaTeletransporte(engine::GameObject& owner) : ObjetoBoton(owner) {}

void ObjetoSalidaTeletransporte::PlayGotita() {
    if (auto* animator = gameObject().GetComponentInChildren<engine::Animator>(true))
        animator->Play(ARRIVAL_STATE);
    else
        spdlog::warn("Salida {}: no animator to play {}", gameObject().name(), ARRIVAL_STATE);
    if (servicios.sonido) servicios.sonido->OnTeletransporte(1);
}

// An exit is only a target: the character's feet and the stage's names pass it by.
void ObjetoSalidaTeletransporte::PulsaBoton(bool /*force*/) {}
void ObjetoSalidaTeletransporte::DesPulsaBoton() {}
void ObjetoSalidaTeletransporte::DesPulsaInvoke() {}
void ObjetoSalidaTeletransporte::TurnOnObject(const std::string& /*objName*/) {}
void ObjetoSalidaTeletransporte::TurnOffObject(const std::string& /*objName*/) {}
