// A pop-up made from a named template: a panel with a title, a message and a row of named buttons,
// each with its callback; pressing any button closes the pop-up after the callback.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Sprite.h"

namespace engine {

struct PopupTemplate {
    glm::vec2 size{900.0f, 460.0f};       // reference pixels
    glm::vec4 panelColor{0.08f, 0.08f, 0.12f, 0.94f};
    // Laid over the whole screen behind the panel: everything under the pop-up dims by the same amount.
    glm::vec4 shadeColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec4 titleColor{1.0f};
    glm::vec4 messageColor{0.85f, 0.85f, 0.85f, 1.0f};
    glm::vec4 buttonColor{0.25f, 0.25f, 0.35f, 1.0f};
    glm::vec4 buttonTextColor{1.0f};
    float titleSize = 48.0f;
    float messageSize = 32.0f;
    float buttonTextSize = 32.0f;
    glm::vec2 buttonSize{240.0f, 80.0f};
    std::shared_ptr<Sprite> panelSprite;
    // The buttons' pictures at rest, with the focus and pressed; null: a flat box in buttonColor.
    std::shared_ptr<Sprite> buttonSprite, buttonFocusSprite, buttonPressedSprite;
};

struct PopupOptions {
    float lifetime = -1.0f;  // seconds of real time before it closes by itself; negative: until answered
    bool queued = false;     // wait until the pop-ups open now have closed
    int focusButton = 0;     // the button that takes the focus when it opens
    int cancelButton = -1;   // the button the back input presses; -1: the last one
};

struct PopupButton {
    std::string name;   // the button object's name
    std::string label;  // its text
    std::function<void()> onClick;
};

}  // namespace engine
