/*
 * Hands PuzzleRotation a settings record with two slots and the FAR_PLANE reveal; no method of the
 * base is overridden here.
 */
#include "puzzles/PuzzleUnravel.h"

namespace {
PuzzleBase::Ajustes AjustesUnravel() {
    PuzzleBase::Ajustes a;
    a.slots = 2;
    a.segundaPlantilla = false;
    a.colocarFlash = false;
    a.revelado = PuzzleBase::Revelado::FAR_PLANE;
    a.flashback = 1;
    return a;
}
}  // namespace

PuzzleUnravel::PuzzleUnravel(engine::GameObject& owner, ServiciosPuzzle servicios)
    : PuzzleRotation(owner, AjustesUnravel(), std::move(servicios)) {}
