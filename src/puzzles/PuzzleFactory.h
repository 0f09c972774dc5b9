// Gives a scene object the puzzle behaviour of a record's type, for the stage's START_PUZZLE.
#pragma once

#include "stage/PuzzleData.h"

namespace engine {
class Behaviour;
class GameObject;
}  // namespace engine

// The new PuzzleBase, to be Init-ed by the caller; null (and a log line) for a kind not built yet.
engine::Behaviour* AddPuzzleBehaviour(engine::GameObject& go, PuzzleData::TYPE type);

// The stage's `iniciaPuzzle`: the behaviour of data's type on go, then its Init(data); false when the
// kind is not built (go is left without a puzzle).
bool IniciaPuzzle(engine::GameObject& go, PuzzleData& data);
