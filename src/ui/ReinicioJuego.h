// The restarts that end at the title screen: a new game (the progress and the level state are
// deleted) and the soft reset after an ending (the stage is rebuilt from the saved files). Both run
// behind the loading overlay as one chain of completions; a second request while one runs is refused.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Tweener.h"
#include "ui/MenuServicios.h"

namespace engine {
class CanvasGroup;
}
class Aplicacion;
class MenuPrincipal;

class ReinicioJuego : public engine::Behaviour {
public:
    static constexpr float FADE_IN = 0.5f;
    static constexpr float FADE_OUT = 1.5f;
    // Where a new game puts the character.
    static constexpr float Z_INICIAL = 0.2f;

    static ReinicioJuego* instance;

    explicit ReinicioJuego(engine::GameObject& owner);
    ~ReinicioJuego() override;

    // Builds the loading overlay (hidden) under parent, with this component on it.
    static ReinicioJuego& Create(engine::GameObject& parent);

    engine::CanvasGroup* loader = nullptr;  // the full-screen loading overlay
    MenuPrincipal* menuPrincipal = nullptr;
    // The progress record and the data folder a new game clears; set by the game's wiring.
    Aplicacion* aplicacion = nullptr;
    // Set by the bootstrap (MenuServicios::Juego).
    MenuServicios servicios;

    // Start-up with the title screen: the overlay covers everything from the start (ShowLoader)
    // until the title is ready (its Init), then fades out over 1.5 s and the title accepts keys.
    void ShowLoader();
    void StartMenuAfterLoading();
    // A new game: deletes dataf.json, datap.json and dataugd.json, resets the progress and returns
    // to the title screen.
    void Reset();
    // Rebuilds the stage from the saved files, returns to the title screen, then calls onComplete.
    void SoftResetAndReload(std::function<void()> onComplete);
    bool EnMarcha() const { return _enMarcha; }

private:
    void Run(bool nuevaPartida, std::function<void()> onComplete);
    void OnOverlayShown(bool nuevaPartida, std::function<void()> onComplete);
    void OnStageReady(std::function<void()> onComplete);
    void OnMenuReady(std::function<void()> onComplete);
    void Finish(std::function<void()> onComplete);

    bool _enMarcha = false;
    bool _arranque = false;  // the start-up's path: the stage was never paused
    engine::TweenHandle _fade;
};
