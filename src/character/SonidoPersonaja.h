// The sound calls of the character. Without an implementation the character calls SoundManager's
// class operations, which do nothing while no sound manager lives; tests give a recorder.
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
