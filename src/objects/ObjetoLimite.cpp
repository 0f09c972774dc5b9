/*
 * Places a barrier from its stage record and answers questions about its depth, edge, facing and
 * box. Init keeps a pointer to the record, so the getters follow later changes to it; before the
 * first Init they fall back to neutral values. OnReturn makes the object ready for another Init.
 */
#include "objects/ObjetoLimite.h"

#include "character/Personaja.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/RotacionObjeto.h"
#include "stage/PanelPlacement.h"

ObjetoLimite::ObjetoLimite(engine::GameObject& owner) : engine::Behaviour(owner) {}

void ObjetoLimite::Init(LimiteData& data, int orderParent) {
    if (_isInit) return;
    _data = &data;
    _ordenParent = orderParent;
    const PanelPlacement::Result place = PanelPlacement::Place(data);
    if (place.placed) transform().setLocalPosition(place.position);
    transform().setLocalScale(glm::vec3(place.scale));
    // Invisible: a renderer without a sprite.
    auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!renderer) renderer = &gameObject().AddComponent<engine::SpriteRenderer>();
    renderer->setSprite(nullptr);
    _isInit = true;
}

void ObjetoLimite::OnReturn() {
    // _data is kept, so the getters still answer from the old record until the next Init.
    _isInit = false;
}

float ObjetoLimite::Z() const {
    return _data ? _data->posZ : 0.0f;
}

float ObjetoLimite::GlobalZ() const {
    // Each step of order adds 2 to the depth: posZ 1 on order 2 gives 1 + 2 - 0.5 = 2.5.
    return Z() + 2.0f * float(_ordenParent - 1) - 0.5f;
}

int ObjetoLimite::Rotacion() const {
    const int edge = _data ? static_cast<int>(_data->rotacion) : 0;
    return RotacionObjeto::DeObjeto(transform().parent(), edge);
}

int ObjetoLimite::Sentido() const {
    if (!_data) return Personaja::NONE;
    switch (_data->sentido) {
        case LimiteData::SENTIDO::DELANTE:
            return Personaja::ESPALDAS;
        case LimiteData::SENTIDO::DETRAS:
            return Personaja::FRENTE;
        default:
            return Personaja::NONE;
    }
}

Bounds ObjetoLimite::GetBounds() const {
    // The box is 1.5 high and its centre shifts with the facing: at y 0, DELANTE covers -0.25 to
    // 1.25 and DETRAS -1.25 to 0.25.
    glm::vec3 p = transform().position();
    if (_data && _data->sentido == LimiteData::SENTIDO::DELANTE)
        p.y += 0.5f;
    else if (_data && _data->sentido == LimiteData::SENTIDO::DETRAS)
        p.y -= 0.5f;
    return Bounds{{p.x, p.y, 0.1f}, {2.0f, 1.5f, 0.5f}};
}

std::vector<ActionData>& ObjetoLimite::Actions() {
    // Asked only of initialised limits; an empty list keeps a stray call harmless.
    static std::vector<ActionData> none;
    if (!_data) {
        none.clear();
        return none;
    }
    return _data->actions;
}
