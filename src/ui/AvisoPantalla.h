// What the game has to tell the player about itself rather than the story: a failure that stops play
// (the whole screen, until the window closes) or a short notice at the foot of the screen (saving
// failed, saving works again) that goes by itself.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class AvisoPantalla : public engine::Behaviour {
public:
    // Seconds a notice stays on screen.
    static constexpr float AVISO_SEGUNDOS = 6.0f;

    explicit AvisoPantalla(engine::GameObject& owner) : engine::Behaviour(owner) {}

    // Builds the notice's own screen above every other one (the loading overlay included).
    static AvisoPantalla& Create(engine::GameObject& parent);

    // The whole screen, dark, with the text in the middle; it stays.
    void MostrarError(const std::string& text);
    // A line at the foot of the screen for AVISO_SEGUNDOS of drawn frames; a later one replaces it.
    void MostrarAviso(const std::string& text);
    void Update() override;

    // What the screen shows now; empty when nothing is shown.
    std::string TextoVisible() const;

private:
    engine::GameObject* _fondo = nullptr;
    engine::Text* _error = nullptr;
    engine::Text* _aviso = nullptr;
    float _restante = 0.0f;
};
