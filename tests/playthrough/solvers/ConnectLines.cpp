/*
 * Turns the rotations of an open puzzle's tiles into input-script text: the taps are counted per
 * tile, then aimed at the tile's point on screen.
 */
#include "playthrough/solvers/ConnectLines.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "playthrough/solvers/SolverKit.h"
#include "puzzles/PuzzleConnectLines.h"

namespace solve {

// The added 4 keeps the count in 0 to 3 when the difference is negative: with quarters of 0 and
// 270, (0 - 3) % 4 is -3, which becomes 1 tap.
int TapsConnectLines(float current, float target) {
    const int from = PuzzleConnectLines::Cuarto(current) / 90, to = PuzzleConnectLines::Cuarto(target) / 90;
    return ((from - to) % 4 + 4) % 4;
}

std::vector<const engine::GameObject*> SlotsConnectLines(const PuzzleConnectLines& puzzle) {
    std::vector<engine::GameObject*> dots;
    for (engine::GameObject* dot : puzzle.balls)
        if (dot) dots.push_back(dot);
    return NamedSlots(puzzle, dots);
}

std::string SolveConnectLines(engine::Engine& engine, const PuzzleConnectLines& puzzle) {
    std::string s = "# Each tile tapped round to its target, a turn at a time.\n";
    // Read once: the whole script is worked out from this one state, before a tap is played.
    const auto now = puzzle.Rotaciones();
    for (int i = 0; i < PuzzleConnectLines::NUM_TILES && i < int(puzzle.tiles.size()); ++i) {
        const int taps = TapsConnectLines(now[std::size_t(i)], PuzzleConnectLines::rots[std::size_t(i)]);
        if (taps == 0) continue;
        const auto at = ScreenPointOf(engine, *puzzle.tiles[std::size_t(i)]);
        if (!at) {
            std::fprintf(stderr, "solve: tile %d is nowhere on screen\n", i);
            continue;
        }
        // The turn takes 0.35 s; a tap during it is not taken.
        for (int k = 0; k < taps; ++k) s += Tap(*at, 0.45);
    }
    return s;
}

}  // namespace solve
