// What the character asks of the stage (implemented by the stage; faked in tests).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/RotationQuarter.h"

class BotonPersonaja;
class FondoSonido;

namespace engine {
class Transform;
}

class EscenarioPersonaja {
public:
    // Escenario.SENTIDO_GIRO.
    static constexpr int TO_LEFT = 0;
    static constexpr int TO_RIGHT = 1;
    virtual ~EscenarioPersonaja() = default;
    virtual bool Paused() const = 0;
    // Results of the movement rules of the last physics step.
    virtual bool CanMoveForward() const = 0;
    virtual bool CanMoveBackwards() const = 0;
    // Panel id / ring name the next turn command rotates; empty when none.
    virtual const std::string& TurnTarget() const = 0;
    virtual const std::string& TurnAro() const = 0;
    // The stage's rotation as BotonData.ROT_POS degrees: cached, and read afresh.
    virtual int Rotacion() = 0;
    virtual int GetRotation() = 0;
    // The live buttons of the three panels nearest to the character, nearest panel first.
    virtual std::vector<BotonPersonaja*> GetBotonesCercanos() = 0;
    // Starts a depth move (ignored while one runs); rotDest in ROT_POS degrees or RotationQuarter::ROT_NINGUNA.
    virtual void GoToZ(float nextZ, std::function<void()> onComplete, bool force, int rotDest) = 0;
    virtual void RotateFondoEscenario(int sentido, const std::string& escenarioId) = 0;
    virtual void RotateAro(int sentido, const std::string& aroId) = 0;
    virtual void CheckBotonesCercanos() = 0;
    virtual void CheckLimites() = 0;
    // floor((z + 1.4) * 0.5) + 1.
    virtual int GetIdEscenarioPersonaja() const = 0;
    // The panel record at that array index; null when there is none.
    virtual const FondoSonido* GetEscenarioData(int index) const = 0;
    // The object a stage quarter turn rotates; every button lives somewhere under it.
    virtual engine::Transform& TransformEscenario() = 0;
};
