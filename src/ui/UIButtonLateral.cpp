/*
 * Clicks the button on the same object when its side's key goes down, provided the button had the
 * focus after the previous Update.
 */
#include "ui/UIButtonLateral.h"

#include "character/GameInputManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

void UIButtonLateral::Update() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button) return;
    if (_selected && input) {
        const bool pressed = side == SIDE::RIGHT ? input->GetKeyRightDown() : input->GetKeyLeftDown();
        if (pressed) button->Click();
    }
    _selected = button->focused();
}
