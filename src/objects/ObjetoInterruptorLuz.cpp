#include "objects/ObjetoInterruptorLuz.h"

ObjetoInterruptorLuz::ObjetoInterruptorLuz(engine::GameObject& owner) : ObjetoBoton(owner) {}
void ObjetoInterruptorLuz::Init(BotonData& data, int orderParent) {
    ObjetoBoton::Init(data, orderParent);
}
void ObjetoInterruptorLuz::PulsaBoton(bool force) {
    ObjetoBoton::PulsaBoton(force);
}
void ObjetoInterruptorLuz::DesPulsaBoton() {
    dentro = false;
}
void ObjetoInterruptorLuz::ChangeButtonState(const std::string&) {}
void ObjetoInterruptorLuz::Awake() {
    ObjetoBoton::Awake();
}
