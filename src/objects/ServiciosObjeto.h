// What a stage object reaches beyond itself: the stage, the sound manager and the object pools. The
// panel that builds an object hands it its stage's services before Init (tests hand fakes); an object
// without one goes without what it would have done there.
#pragma once

#include <string>

#include "engine/core/Ref.h"

class EscenarioObjetos;
class PoolManager;
class SoundManager;

struct ServiciosObjeto {
    // The stage outlives the objects on its panels (children go first).
    EscenarioObjetos* escenario = nullptr;
    engine::Ref<SoundManager> sonido;
    engine::Ref<PoolManager> pool;

    // The names of the missing services ("escenario, sonido"); empty when all are there.
    std::string Faltas() const;
};
