// The puzzles' view of the live game: the stage and the application the bootstrap built.
#pragma once

#include "puzzles/EscenarioPuzzle.h"

class Aplicacion;
class Escenario;

class EscenarioPuzzleJuego : public EscenarioPuzzle {
public:
    EscenarioPuzzleJuego(Escenario& escenario, Aplicacion& aplicacion);

    bool Paused() const override;
    void ExitPuzzle(bool back) override;
    void SetObject(const std::string& name, bool value) override;
    void BroadcastObjetos(const std::string& message, const std::string& argument) override;
    UserGameData* Progreso() override;
    const UserData& Ajustes() const override;
    void EnableCursor() override;
    void DisableCursor() override;

private:
    Escenario& _escenario;
    Aplicacion& _aplicacion;
};
