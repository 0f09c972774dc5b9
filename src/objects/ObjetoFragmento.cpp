#include "objects/ObjetoFragmento.h"

#include "audio/SoundManager.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/EscenarioObjetos.h"

ObjetoFragmento::ObjetoFragmento(engine::GameObject& owner) : ObjetoBoton(owner) {}

void ObjetoFragmento::Init(BotonData& data, int orderParent) {
    if (_isInit) return;
    ObjetoBoton::Init(data, orderParent);
    transform().setLocalScale(transform().localScale() * 1.1f);
    glm::vec3 p = transform().localPosition();
    p.z = -2.0f;
    transform().setLocalPosition(p);
    // Picked up in an earlier visit: it stays gone, and its saved state says so (the button's Init
    // wrote the record's pressed flag, which a rebuilt record may have lost).
    if (data.inactive) {
        data.pulsado = true;
        Renderer().setSprite(nullptr);
        if (servicios.escenario) servicios.escenario->SetObjectState(data.name, true);
    }
}

void ObjetoFragmento::PulsaBoton(bool /*force*/) {
    if (!_isInit || !ActivoEnEscena() || _data->pulsado) return;
    _data->pulsado = true;
    if (servicios.escenario) servicios.escenario->SetObjectState(_data->name, true);
    for (std::size_t i = 0; _isInit && i < _data->actions.size(); ++i) {
        if (_data->actions[i].type != ActionData::ACTION_TYPE::PICK_FRAGMENT) continue;
        if (servicios.sonido) servicios.sonido->OnBola(2, nullptr);
        if (servicios.escenario) servicios.escenario->AddBolaRecuerdo();
        Renderer().setSprite(nullptr);
        _data->inactive = true;
    }
}

void ObjetoFragmento::Reset() {
    if (!_isInit) return;
    if (_data->pulsado || _data->inactive)
        Renderer().setSprite(nullptr);
    else
        ShowSprite(NormalSpritePath());
}

// A fragment answers to no name.
void ObjetoFragmento::TurnOnObject(const std::string& /*objName*/) {}
void ObjetoFragmento::TurnOffObject(const std::string& /*objName*/) {}
