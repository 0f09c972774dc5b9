// What a puzzle reaches beyond itself: the stage and the application, the in-game interface, the
// sound, the puzzle camera and the input mapper (pointer and back command). Whoever opens a puzzle hands them to it as it is built (the game's
// ones come from the bootstrap, which reports any it lacks; tests hand fakes). Each is checked: the
// game's views of the stage and the interface go with their objects, which a puzzle may outlive at
// the teardown.
#pragma once

#include <string>

#include "engine/core/Ref.h"

class CameraPuzzle;
class EscenarioPuzzle;
class GameInputManager;
class InterfazPuzzle;
class SonidoPuzzle;

struct ServiciosPuzzle {
    engine::Ref<EscenarioPuzzle> escenario;
    engine::Ref<InterfazPuzzle> interfaz;
    engine::Ref<SonidoPuzzle> sonido;
    engine::Ref<CameraPuzzle> camara;
    engine::Ref<GameInputManager> input;

    // The names of the missing services ("interfaz, camara"); empty when all are there.
    std::string Faltas() const;
};
