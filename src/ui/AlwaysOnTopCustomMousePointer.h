// A pointer picture drawn by the UI itself: every frame its rectangle goes to the pointer's screen
// position and to the end of its parent's children, so it is drawn above its siblings.
#pragma once

#include "engine/core/Component.h"

class AlwaysOnTopCustomMousePointer : public engine::Behaviour {
public:
    explicit AlwaysOnTopCustomMousePointer(engine::GameObject& owner) : engine::Behaviour(owner) {}

    void Update() override;
};
