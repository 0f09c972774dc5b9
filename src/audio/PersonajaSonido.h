// What the sound manager asks of the character (implemented by the character; faked in tests).
#pragma once

class PersonajaSonido {
public:
    // Facing values of the character (Personaja.POSICION).
    static constexpr int FRENTE = 0;
    static constexpr int ESPALDAS = 1;
    // Tutorial number of walking (TutoBase.TUTO_AVANZAR_RETROCEDER).
    static constexpr int TUTO_AVANZAR_RETROCEDER = 1;

    virtual ~PersonajaSonido() = default;
    // Lateral position (the lane: negative left, 0 centre, positive right) and depth in stage units.
    virtual float PosX() const = 0;
    virtual float GlobalZ() const = 0;
    // Depth inside the current panel, in [0, 2).
    virtual float ZenEscenario() const = 0;
    virtual int Posicion() const = 0;
    virtual void Quieto(bool force) = 0;
    virtual void DisableButtons() = 0;
    virtual void CheckTuto(int tuto) = 0;
};
