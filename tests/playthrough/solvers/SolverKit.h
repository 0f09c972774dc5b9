// What every puzzle solver writes with: pointer lines in the script's coordinates, drags and taps,
// and where the pointer finds an object through the puzzle camera.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
class IntefaceJuego;
class PuzzleBase;

namespace solve {

constexpr float kW = 1920.0f, kH = 1080.0f;

// `pointer move` to a point counted from the bottom-left (script lines count from the top-left).
std::string Move(glm::vec2 bottomLeft);
// A straight drag in steps of one frame each, the button held from the first point to the last.
std::string Drag(glm::vec2 from, glm::vec2 to, int steps, double holdAtEnd);
// A press and release at one point, then `after` seconds.
std::string Tap(glm::vec2 at, double after);
// Where the pointer finds `target` through the puzzle camera its board is built under: the middle of
// the screen points whose ray hits it; none when no point does (or no puzzle camera holds it).
std::optional<glm::vec2> ScreenPointOf(engine::Engine& engine, const engine::GameObject& target);
// The collected balls of the game's ball panel, in screen pixels from the bottom-left.
std::vector<glm::vec2> PanelBalls(const IntefaceJuego* panel);
// The puzzle's free slots: its objects named "ball1", "ball2", "ball3" whose slot is not filled.
std::vector<const engine::GameObject*> NamedSlots(const PuzzleBase& puzzle,
                                                  const std::vector<engine::GameObject*>& pieces);

}  // namespace solve
