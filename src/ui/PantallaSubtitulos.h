// The screen the narrator's subtitles are drawn in. While a menu screen or a pop-up is on top (the
// pause menu, the settings, the credits, a question) the subtitles step aside, so that nothing is
// written over what the player is reading; the line comes back when the menu closes.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
}

class PantallaSubtitulos : public engine::Behaviour {
public:
    explicit PantallaSubtitulos(engine::GameObject& owner);

    void Update() override;
    // Whether the subtitles show now (no menu on top).
    bool Visibles() const;

private:
    engine::CanvasGroup* _grupo = nullptr;
};
