// What the posts ask of the stage beyond EscenarioObjetos: the ball they carry, the interface's ball
// count and the loop room's clones. The stage implements it alongside EscenarioObjetos; a post finds
// it by casting the stage in its ServiciosObjeto, and goes on without it (a plain ball, a logged count).
#pragma once

#include <string>

namespace engine {
class GameObject;
}

class EscenarioPalos {
public:
    virtual ~EscenarioPalos() = default;

    // The ball every post copies; null while the scene has none.
    virtual engine::GameObject* BolaTemplate() = 0;
    // IntefaceJuego.AddBola(): one more ball collected.
    virtual void AddBola() = 0;
    // The loop room's controller counts a ball picked on one of its cloned panels.
    virtual void PickBallClones(const std::string& targetName) = 0;
};
