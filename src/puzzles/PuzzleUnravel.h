// Unravel (UNRAVEL): played exactly as PuzzleRotation, on its own model from the same folder; only
// the door flash stays where its template puts it.
#pragma once

#include "puzzles/PuzzleRotation.h"

class PuzzleUnravel : public PuzzleRotation {
public:
    PuzzleUnravel(engine::GameObject& owner, ServiciosPuzzle servicios);
};
