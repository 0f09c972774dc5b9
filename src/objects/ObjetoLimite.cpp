#include "objects/ObjetoLimite.h"

ObjetoLimite::ObjetoLimite(engine::GameObject& owner) : engine::Behaviour(owner) {}
void ObjetoLimite::Init(LimiteData& data, int orderParent) {
    _data = &data;
    _ordenParent = orderParent;
    _isInit = true;
}
void ObjetoLimite::OnReturn() {
    _isInit = false;
}
float ObjetoLimite::Z() const {
    return _data ? _data->posZ : 0.0f;
}
float ObjetoLimite::GlobalZ() const {
    return Z() + 2.0f * float(_ordenParent - 1) - 0.5f;
}
int ObjetoLimite::Rotacion() const {
    return 0;
}
int ObjetoLimite::Sentido() const {
    return 2;
}
Bounds ObjetoLimite::GetBounds() const {
    return {};
}
std::vector<ActionData>& ObjetoLimite::Actions() {
    static std::vector<ActionData> none;
    return _data ? _data->actions : none;
}
