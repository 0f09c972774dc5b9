// A clickable UI element: pointer or keyboard (focus moved with the arrow keys or a pad's d-pad,
// pressed with Return, Space or the pad's south button). Tints the Image on its object by state.
#pragma once

#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

struct Sprite;

class Button : public Component {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    explicit Button(GameObject& owner) : Component(owner) {}

    std::function<void()> onClick;
    bool interactable = true;
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.85f, 0.85f, 0.85f, 1.0f};
    glm::vec4 pressedColor{0.65f, 0.65f, 0.65f, 1.0f};
    glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    // Sprite swap: a state with its own picture shows it untinted instead of the Image's sprite.
    std::shared_ptr<Sprite> highlightedSprite, pressedSprite;

    // The picture of the current state, or null when the Image's own sprite (tinted) stands.
    std::shared_ptr<Sprite> stateSprite() const;

    State state() const;
    glm::vec4 tint() const;
    bool hovered() const { return hovered_; }
    bool pressed() const { return pressed_; }
    bool focused() const { return focused_; }
    // Runs onClick when interactable.
    void Click();

private:
    friend class UISystem;
    bool hovered_ = false;
    bool pressed_ = false;
    bool focused_ = false;
};

}  // namespace engine
