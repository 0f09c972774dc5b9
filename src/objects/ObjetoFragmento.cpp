#include "objects/ObjetoFragmento.h"

ObjetoFragmento::ObjetoFragmento(engine::GameObject& owner) : ObjetoBoton(owner) {}
void ObjetoFragmento::Init(BotonData& data, int orderParent) {
    ObjetoBoton::Init(data, orderParent);
}
void ObjetoFragmento::PulsaBoton(bool) {}
void ObjetoFragmento::Reset() {}
void ObjetoFragmento::TurnOnObject(const std::string&) {}
void ObjetoFragmento::TurnOffObject(const std::string&) {}
