/*
 * Polls the focused button every frame and switches its marker child back on if something has
 * hidden it; without focus nothing happens.
 */
#include "ui/EventUtility.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"

void EventUtility::Update() {
    auto* ui = scene().engine().Find<engine::UISystem>();
    engine::Button* focused = ui ? ui->focused() : nullptr;
    if (!focused) return;
    if (engine::GameObject* marca = focused->gameObject().Find(MARCA); marca && !marca->activeSelf())
        marca->SetActive(true);
}
