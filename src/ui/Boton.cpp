#include "ui/Boton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "ui/EventUtility.h"

void Boton::HideMarca() {
    if (marca) marca->SetActive(false);
}

void Boton::Start() {
    // Unset: the marker child that EventUtility shows.
    if (!marca) marca = gameObject().Find(EventUtility::MARCA);
    HideMarca();
    if (const auto* button = gameObject().GetComponent<engine::Button>()) {
        _hovered = button->hovered();
        _focused = button->focused();
    }
}

void Boton::Update() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button) return;
    // The pointer came over the button: it takes the focus. Leaving changes nothing.
    if (button->hovered() && !_hovered) {
        if (auto* ui = scene().engine().Find<engine::UISystem>()) ui->Focus(button);
    }
    _hovered = button->hovered();
    if (button->focused() != _focused) HideMarca();
    _focused = button->focused();
}
