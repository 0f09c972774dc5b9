// The ending controller of a panel whose id contains "game_end_": with seven memory fragments the panel
// shows its Mnemosyne picture ("_M") and its buttons, and the first ending panel opens its way on.
#pragma once

#include "engine/core/Component.h"

class FondoData;
class FondoEscenario;

class LevelGameEnd : public engine::Behaviour {
public:
    static constexpr int RECUERDOS_MNEMOSYNE = 7;
    static constexpr const char* LIMITE_LETHE = "Limite_163_1";

    explicit LevelGameEnd(engine::GameObject& owner);

    void Init();
    void ResetMode();
    FondoData* Data() const;
    int NEnd() const { return _nEnd; }
    bool ModeL() const { return _modeL; }

private:
    FondoEscenario* Panel() const;
    int Recuerdos() const;

    int _nEnd = 1;
    bool _modeL = true;
};
