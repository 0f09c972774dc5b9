// The rotation kind and the unravel kind, which the game builds on it (the same model handling, the
// same moves, the same two solutions): the blinking slot balls, then two drags, one that turns the
// model home and one that turns it half a turn about both axes.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
class PuzzleRotation;

namespace solve {

// The pointer movement of each drag, in pixels (right and up), for a model at (xDeg, yDeg) turned
// `speed` degrees per unit of pointer motion: home first, then the half turn.
std::vector<glm::vec2> MovesRotation(float xDeg, float yDeg, int speed);
// The model's balls that still blink for a collected ball.
std::vector<const engine::GameObject*> SlotsRotation(const PuzzleRotation& puzzle);
// The two drags from the middle of the screen, each followed by the half's pause.
std::string SolveRotation(const PuzzleRotation& puzzle);

}  // namespace solve
