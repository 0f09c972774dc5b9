// Gives a scene object the puzzle behaviour of a record's type, for the stage's START_PUZZLE.
#pragma once

#include "stage/PuzzleData.h"

namespace engine {
class Behaviour;
class GameObject;
}  // namespace engine

// The new PuzzleBase, to be Init-ed by the caller; null (and a log line) for a kind not built yet.
engine::Behaviour* AddPuzzleBehaviour(engine::GameObject& go, PuzzleData::TYPE type);
