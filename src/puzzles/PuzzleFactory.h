// Gives a scene object the puzzle behaviour of a record's type, for the stage's START_PUZZLE.
#pragma once

#include <string>

#include "puzzles/ServiciosPuzzle.h"
#include "stage/PuzzleData.h"

namespace engine {
class Behaviour;
class GameObject;
}  // namespace engine

// The new PuzzleBase, built with `servicios`, to be Init-ed by the caller; null for a kind that has
// no class.
engine::Behaviour* AddPuzzleBehaviour(engine::GameObject& go, PuzzleData::TYPE type, const ServiciosPuzzle& servicios);

// What keeps the puzzle of `data` from being opened with the resources of go's engine (a kind
// without a class, a model it cannot play); empty when it can be opened.
std::string PuzzleNoJugable(engine::GameObject& go, const PuzzleData& data);

// The stage's `iniciaPuzzle`: the behaviour of data's type on go, built with `servicios`, then its
// Init(data). False, with `why` saying why, when the puzzle cannot be opened (a service missing, a
// kind it cannot play; go is left without a puzzle); the stage logs it once and keeps the limit closed.
bool IniciaPuzzle(engine::GameObject& go, PuzzleData& data, std::string& why, const ServiciosPuzzle& servicios);
