/*
 * Forwards the puzzles' requests to the stage or to the application; it keeps no state beyond the
 * two references, so both must outlive it.
 */
#include "puzzles/EscenarioPuzzleJuego.h"

#include "app/Aplicacion.h"
#include "engine/core/GameObject.h"
#include "stage/Escenario.h"

EscenarioPuzzleJuego::EscenarioPuzzleJuego(Escenario& escenario, Aplicacion& aplicacion)
    : _escenario(escenario), _aplicacion(aplicacion) {}

bool EscenarioPuzzleJuego::Paused() const {
    return _escenario.Paused();
}

void EscenarioPuzzleJuego::ExitPuzzle(bool back) {
    _escenario.ExitPuzzle(back);
}

void EscenarioPuzzleJuego::SetObject(const std::string& name, bool value) {
    _escenario.SetObject(name, value);
}

void EscenarioPuzzleJuego::BroadcastObjetos(const std::string& message, const std::string& argument) {
    // Sent from the stage's own object, the starting point of the broadcast.
    _escenario.gameObject().BroadcastMessage(message, argument);
}

UserGameData* EscenarioPuzzleJuego::Progreso() {
    // The address of a reference, so unlike the interface's general contract this one does not
    // return null.
    return &_aplicacion.ProgresoJuego();
}

const UserData& EscenarioPuzzleJuego::Ajustes() const {
    return _aplicacion.AjustesUsuario();
}

void EscenarioPuzzleJuego::EnableCursor() {
    _aplicacion.EnableCursor();
}

void EscenarioPuzzleJuego::DisableCursor() {
    _aplicacion.DisableCursor();
}
