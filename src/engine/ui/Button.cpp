/*
 * Derives a button's look from its flags at each call; tint and stateSprite both go through
 * state(), so colour and picture follow the same choice.
 */
#include "engine/ui/Button.h"

#include "engine/render/Sprite.h"

namespace engine {

// The order of the tests is the priority: Disabled hides a press, and a press hides hover or
// focus.
Button::State Button::state() const {
    if (!interactable) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_ || focused_) return State::Highlighted;
    return State::Normal;
}

glm::vec4 Button::tint() const {
    switch (state()) {
    case State::Disabled: return disabledColor;
    case State::Pressed: return pressedColor;
    case State::Highlighted: return highlightedColor;
    case State::Normal: break;
    }
    return normalColor;
}

std::shared_ptr<Sprite> Button::stateSprite() const {
    switch (state()) {
    // Falls back to the highlighted picture, which may itself be null.
    case State::Pressed: return pressedSprite ? pressedSprite : highlightedSprite;
    case State::Highlighted: return highlightedSprite;
    default: return nullptr;
    }
}

void Button::Click() {
    if (interactable && onClick) onClick();
}

}  // namespace engine
