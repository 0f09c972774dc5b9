#include "playthrough/solvers/Rotation.h"

#include "engine/input/Input.h"
#include "playthrough/solvers/SolverKit.h"
#include "puzzles/PuzzleRotation.h"

namespace solve {

// The kind turns its model to Euler (yDeg, xDeg, 0): with the button held, xDeg falls by speed x the
// axis scale per pixel the pointer moves right and yDeg grows as much per pixel it moves up. Home
// (360, 360) and the half turn (540, 540) each solve one half.
std::vector<glm::vec2> MovesRotation(float xDeg, float yDeg, int speed) {
    const float perPixel = float(speed) * engine::Input::kMouseAxisScale;
    std::vector<glm::vec2> moves;
    for (const glm::vec2 target : {glm::vec2(360.0f, 360.0f), glm::vec2(540.0f, 540.0f)}) {
        moves.push_back({(xDeg - target.x) / perPixel, (target.y - yDeg) / perPixel});
        xDeg = target.x;
        yDeg = target.y;
    }
    return moves;
}

std::vector<const engine::GameObject*> SlotsRotation(const PuzzleRotation& puzzle) {
    std::vector<const engine::GameObject*> slots;
    for (int i = 0; i < 2 && i < int(puzzle.bolas.size()); ++i)
        if (puzzle.Parpadea(i)) slots.push_back(puzzle.bolas[std::size_t(i)]);
    return slots;
}

std::string SolveRotation(const PuzzleRotation& puzzle) {
    std::string s = "# Turn the model home, then half a turn about both axes.\n";
    const glm::vec2 centre(kW * 0.5f, kH * 0.5f);
    for (const glm::vec2 move : MovesRotation(puzzle.xDeg, puzzle.yDeg, puzzle.speed))
        s += Drag(centre, centre + move, 30, 0.1) + "wait 3\n";
    return s;
}

}  // namespace solve
