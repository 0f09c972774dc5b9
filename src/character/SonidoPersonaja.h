// The sound calls of the character: the game sends them to its sound manager (Personaja::UsaSonido);
// without one the character is silent; tests give a recorder.
#pragma once

class FondoSonido;

class SonidoPersonaja {
public:
    virtual ~SonidoPersonaja() = default;
    virtual void OnWalk(int status) = 0;
    virtual void OnSalto(int status) = 0;
    virtual void OnGiro(int sentido, bool isEscenario) = 0;
    virtual void OnTeletransporte(int status) = 0;
    virtual void OnPaso(int idEscenario, const FondoSonido* data, int step) = 0;
    virtual void UpdatePersonEscenayPos(int idEscenario, const FondoSonido* data) = 0;
};
