#include "objects/ObjetoBoton.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

// Work in progress: the press and release logic lands next.
ObjetoBoton::ObjetoBoton(engine::GameObject& owner) : engine::Behaviour(owner) {}
ObjetoBoton::~ObjetoBoton() = default;
void ObjetoBoton::Init(BotonData& data, int orderParent) {
    _data = &data;
    _ordenParent = orderParent;
    _isInit = true;
}
void ObjetoBoton::PulsaBoton(bool) {}
void ObjetoBoton::DesPulsaBoton() {}
void ObjetoBoton::DesPulsaInvoke() {}
void ObjetoBoton::Reset() {}
Bounds ObjetoBoton::GetBounds() const {
    return {};
}
void ObjetoBoton::TurnOnObject(const std::string&) {}
void ObjetoBoton::TurnOffObject(const std::string&) {}
void ObjetoBoton::SetObjectInactiveZ(const std::string&) {}
void ObjetoBoton::PlayNote(bool) {}
std::string ObjetoBoton::GetNota() const {
    return {};
}
void ObjetoBoton::OnReturn() {
    _isInit = false;
}
float ObjetoBoton::Z() const {
    return _isInit ? _data->posZ : 0.0f;
}
bool ObjetoBoton::Pulsado() const {
    return _data && _data->pulsado;
}
BotonData::TIPO ObjetoBoton::Type() const {
    return _data ? _data->tipo : BotonData::TIPO::PULSADOR;
}
const nlohmann::json& ObjetoBoton::ExtraData() const {
    static const nlohmann::json none;
    return none;
}
bool ObjetoBoton::Inactive() const {
    return _data && _data->inactive;
}
int ObjetoBoton::Rotacion() const {
    return 0;
}
float ObjetoBoton::GlobalZ() const {
    return 0.0f;
}
bool ObjetoBoton::ActivoEnEscena() const {
    return gameObject().activeInHierarchy();
}
void ObjetoBoton::Awake() {}
void ObjetoBoton::Update() {}
void ObjetoBoton::LateUpdate() {}
void ObjetoBoton::OnDestroy() {}
engine::SpriteRenderer& ObjetoBoton::Renderer() {
    auto* r = gameObject().GetComponent<engine::SpriteRenderer>();
    return r ? *r : gameObject().AddComponent<engine::SpriteRenderer>();
}
void ObjetoBoton::ShowSprite(const std::string&) {}
void ObjetoBoton::ShowNormalSprite() {}
void ObjetoBoton::ShowPressedSprite() {}
std::string ObjetoBoton::NormalSpritePath() const {
    return {};
}
std::string ObjetoBoton::PressedSpritePath() const {
    return {};
}
void ObjetoBoton::CancelDesPulsa() {}
void ObjetoBoton::RunPressActions() {}
void ObjetoBoton::RunReleaseActions() {}
