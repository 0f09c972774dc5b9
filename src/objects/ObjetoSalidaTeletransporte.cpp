#include "objects/ObjetoSalidaTeletransporte.h"

ObjetoSalidaTeletransporte::ObjetoSalidaTeletransporte(engine::GameObject& owner) : ObjetoBoton(owner) {}
void ObjetoSalidaTeletransporte::PlayGotita() {}
void ObjetoSalidaTeletransporte::PulsaBoton(bool) {}
void ObjetoSalidaTeletransporte::DesPulsaBoton() {}
void ObjetoSalidaTeletransporte::DesPulsaInvoke() {}
void ObjetoSalidaTeletransporte::TurnOnObject(const std::string&) {}
void ObjetoSalidaTeletransporte::TurnOffObject(const std::string&) {}
