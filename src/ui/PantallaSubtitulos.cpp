#include "ui/PantallaSubtitulos.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UISystem.h"

PantallaSubtitulos::PantallaSubtitulos(engine::GameObject& owner) : engine::Behaviour(owner) {
    _grupo = owner.GetComponent<engine::CanvasGroup>();
    if (!_grupo) _grupo = &owner.AddComponent<engine::CanvasGroup>();
    // The subtitles never take the pointer from what lies under them.
    _grupo->setBlocksRaycasts(false);
    _grupo->setInteractable(false);
}

bool PantallaSubtitulos::Visibles() const {
    return _grupo->alpha() > 0.0f;
}

void PantallaSubtitulos::Update() {
    // Every menu screen and pop-up is a modal view; play, the title and the end screens are not.
    _grupo->setAlpha(scene().engine().Use<engine::UISystem>().topModal() ? 0.0f : 1.0f);
}
