// A menu button that takes the keyboard focus when the pointer moves over it. Its focus marker is
// hidden when it comes to life and whenever it gains or loses the focus; EventUtility shows the marker
// of the focused control again, so the marker follows the focus.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class Boton : public engine::Behaviour {
public:
    explicit Boton(engine::GameObject& owner) : engine::Behaviour(owner) {}

    // The focus marker; unset: the child named "MarcaBotones".
    engine::GameObject* marca = nullptr;
    // The label; not driven by code.
    engine::Text* texto = nullptr;

    void Start() override;
    void Update() override;

private:
    void HideMarca();

    bool _hovered = false;
    bool _focused = false;
};
