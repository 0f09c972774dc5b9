#include "objects/ObjetoEntradaTeletransporte.h"

ObjetoEntradaTeletransporte::ObjetoEntradaTeletransporte(engine::GameObject& owner) : ObjetoBoton(owner) {}
void ObjetoEntradaTeletransporte::Init(BotonData& data, int orderParent) {
    ObjetoBoton::Init(data, orderParent);
}
void ObjetoEntradaTeletransporte::PulsaBoton(bool) {}
void ObjetoEntradaTeletransporte::DesPulsaBoton() {
    dentro = false;
}
