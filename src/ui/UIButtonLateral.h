// The previous / next arrow of a selector (the settings screen's): while it has the focus, the left or
// right key clicks it as a pointer click would.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameInputManager;

class UIButtonLateral : public engine::Behaviour {
public:
    enum class SIDE { LEFT = 0, RIGHT = 1 };

    explicit UIButtonLateral(engine::GameObject& owner) : engine::Behaviour(owner) {}

    SIDE side = SIDE::LEFT;
    // The left and right keys; null: only the pointer clicks it.
    engine::Ref<GameInputManager> input;

    bool Selected() const { return _selected; }

    void Update() override;

private:
    // The focus as it stood at the end of the last frame: a key that moves the focus away from the
    // arrow in this frame still belongs to it.
    bool _selected = false;
};
