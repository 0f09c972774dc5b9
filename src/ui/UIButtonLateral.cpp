#include "ui/UIButtonLateral.h"

#include "character/GameInputManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

void UIButtonLateral::Update() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button) return;
    if (_selected) {
        const bool pressed =
            side == SIDE::RIGHT ? GameInputManager::GetKeyRightDown() : GameInputManager::GetKeyLeftDown();
        if (pressed) button->Click();
    }
    _selected = button->focused();
}
