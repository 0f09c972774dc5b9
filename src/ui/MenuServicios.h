// What the menus ask of the rest of the game: the stage, the sound, the in-game interface and the
// tutorial overlay, the application. The bootstrap fills it from the live parts with Juego(); tests
// put recorders in their place. An empty operation is skipped.
#pragma once

#include <functional>

namespace engine {
class Engine;
}
class Escenario;
class SoundManager;
class TutorialBase;

struct MenuServicios {
    // ---- The stage and its character ----
    std::function<void()> checkInit, enableGame, pause, save;
    std::function<void(bool enableCharacter)> unPause;
    std::function<bool()> paused;
    // The character accepts input (its buttons are enabled).
    std::function<bool()> buttonsEnabled;
    // Personaja.Quieto(true): the character stands still.
    std::function<void()> quieto;
    // Escenario.Reset, then Escenario.Init(onComplete).
    std::function<void()> resetStage;
    std::function<void(std::function<void()>)> initStage;
    // Character at this depth and the stage back at rotation 0 (a new game).
    std::function<void(float)> resetPosition;

    // ---- Sound ----
    std::function<void(bool)> setMenuMusic, setShepard;
    std::function<void(float volume, float time)> setEffectsAndVoicesVolume;
    std::function<void()> initGame, resetAll;

    // ---- In-game interface and tutorial overlay ----
    // IntefaceJuego.HidePauseButton and Reset (set by ConnectMenusToInterface).
    std::function<void()> hidePauseButton, resetInterface;
    // Hides the tutorial overlay when one shows (TutorialBase.HideTuto).
    std::function<void()> hideTutorial;

    // ---- Application ----
    // Quits the application.
    std::function<void()> quit;

    // The operations of the live game, on those parts, added to what `base` holds already.
    static MenuServicios Juego(Escenario& escenario, SoundManager& sound, TutorialBase* tutorial,
                               MenuServicios base = {});
    // Quits that engine's run.
    static std::function<void()> Salir(engine::Engine& engine);
};
