// A ball rolling on the rotate-ball puzzle's sphere. Its trigger volume entering a free "MAGNET"
// socket that is switched on places it there (it turns to the good material); leaving the socket that
// holds it frees it.
// The puzzle is solved when every ball is placed.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CameraPuzzle;
class ZonaGravedadRecuerdo;

class RecuerdoGravedad : public engine::Behaviour {
public:
    explicit RecuerdoGravedad(engine::GameObject& owner);
    ~RecuerdoGravedad() override;

    // The ball sits in a socket.
    bool colocada = false;
    // Given by the puzzle that builds it: the click when it is placed, the ball materials.
    std::function<void()> alColocar;
    engine::Ref<CameraPuzzle> camara;

    void OnTriggerEnter(engine::Component& other) override;
    void OnTriggerExit(engine::Component& other) override;

private:
    // The socket of a MAGNET volume; null for any other volume.
    static ZonaGravedadRecuerdo* Socket(engine::Component& other);
    // The puzzle camera's good or bad ball material on every mesh of the ball.
    void SetMaterial(bool bien);
};
