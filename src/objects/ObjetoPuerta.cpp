#include "objects/ObjetoPuerta.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

ObjetoPuerta::ObjetoPuerta(engine::GameObject& owner) : engine::Behaviour(owner) {}
ObjetoPuerta::~ObjetoPuerta() = default;
void ObjetoPuerta::Init(PuertaData& data, int orderParent) {
    _data = &data;
    _ordenParent = orderParent;
}
bool ObjetoPuerta::Cerrada() const {
    return _data && _data->cerrada;
}
float ObjetoPuerta::Z() const {
    return _data ? _data->posZ : 0.0f;
}
float ObjetoPuerta::GlobalZ() const {
    return Z() + 2.0f * float(_ordenParent - 1) - 1.5f;
}
void ObjetoPuerta::TriggerPuerta(const TriggerPuertaParameters&) {}
void ObjetoPuerta::AddTrigger(const std::string& sender, bool status) {
    _triggers[sender] = status;
}
void ObjetoPuerta::AddTrigger(const TriggerPuertaParameters& param) {
    AddTrigger(param.sender, param.status);
}
void ObjetoPuerta::CheckTriggers(bool) {}
void ObjetoPuerta::Abre(bool, std::function<void()>) {}
void ObjetoPuerta::Cierra(bool) {}
void ObjetoPuerta::TurnOnObject(const std::string&) {}
void ObjetoPuerta::TurnOffObject(const std::string&) {}
void ObjetoPuerta::Puzzle1On(const std::string&) {}
void ObjetoPuerta::Puzzle2On(const std::string&) {}
int ObjetoPuerta::cierre() const {
    return _data ? static_cast<int>(_data->cierre) : 0;
}
void ObjetoPuerta::Awake() {}
void ObjetoPuerta::Update() {}
void ObjetoPuerta::OnDestroy() {}
engine::GameObject& ObjetoPuerta::MakeLeaf(const char* name, float, float, const std::string&) {
    return gameObject().CreateChild(name);
}
engine::GameObject& ObjetoPuerta::MakeMarker(engine::GameObject& parent, const char* name, float, bool,
                                             const std::string&, const std::string&, bool) {
    return parent.CreateChild(name);
}
void ObjetoPuerta::StageFirstOpening(std::function<void()>) {}
void ObjetoPuerta::StageFarDoor(float, float, std::function<void()>) {}
void ObjetoPuerta::StageNearDoor(std::function<void()>) {}
void ObjetoPuerta::ShakeCamera() {}
void ObjetoPuerta::SetMarkersActive(bool) {}
void ObjetoPuerta::SetSprite(engine::SpriteRenderer&, const std::string&) {}
void ObjetoPuerta::KillMotion() {}
