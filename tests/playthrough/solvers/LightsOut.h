// The lights-out kind: the presses that switch every ball off, found by elimination over GF(2).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "puzzles/PuzzleLightsOut.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace solve {

// The fewest balls to press once each so that `start` goes all off; none when no presses do.
std::optional<std::vector<int>> PressesLightsOut(const PuzzleLightsOut::Estado& start);
// The free places the balls go into, "ball1" to "ball3".
std::vector<const engine::GameObject*> SlotsLightsOut(const PuzzleLightsOut& puzzle);
// The presses, one tap each.
std::string SolveLightsOut(engine::Engine& engine, const PuzzleLightsOut& puzzle);

}  // namespace solve
