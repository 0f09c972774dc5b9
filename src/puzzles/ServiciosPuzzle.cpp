/*
 * Tests the five service references in a fixed order and gathers the names of the empty ones into
 * a single text.
 */
#include "puzzles/ServiciosPuzzle.h"

#include "character/GameInputManager.h"
#include "puzzles/EscenarioPuzzle.h"
#include "puzzles/InterfazPuzzle.h"
#include "puzzles/SonidoPuzzle.h"
#include "stage/CameraPuzzle.h"

std::string ServiciosPuzzle::Faltas() const {
    std::string faltas;
    auto falta = [&faltas](bool wired, const char* name) {
        if (wired) return;
        // The separator waits for a first name, so one gap gives "sonido" and two give "sonido,
        // input".
        if (!faltas.empty()) faltas += ", ";
        faltas += name;
    };
    falta(static_cast<bool>(escenario), "escenario");
    falta(static_cast<bool>(interfaz), "interfaz");
    falta(static_cast<bool>(sonido), "sonido");
    falta(static_cast<bool>(camara), "camara");
    falta(static_cast<bool>(input), "input");
    return faltas;
}
