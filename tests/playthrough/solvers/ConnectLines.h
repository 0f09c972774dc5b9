// The connect-lines kind: every tile tapped until it shows its target rotation.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
class PuzzleConnectLines;

namespace solve {

// Taps a tile needs to go from `current` to `target` degrees: each turns it a quarter the
// clockwise way (its z rotation falls by 90).
int TapsConnectLines(float current, float target);
// The free dots the balls go onto.
std::vector<const engine::GameObject*> SlotsConnectLines(const PuzzleConnectLines& puzzle);
// The taps, tile by tile, row by row, each after the turn before it has ended.
std::string SolveConnectLines(engine::Engine& engine, const PuzzleConnectLines& puzzle);

}  // namespace solve
