#include "playthrough/solvers/LightsOut.h"

#include <array>
#include <bitset>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "playthrough/solvers/SolverKit.h"

namespace solve {

namespace {
constexpr int N = PuzzleLightsOut::NUM_BOLAS;
using Row = std::bitset<N + 1>;  // the presses that switch a ball, and (bit N) whether it is on
}  // namespace

std::optional<std::vector<int>> PressesLightsOut(const PuzzleLightsOut::Estado& start) {
    // Ball i ends off when the presses that switch it add up to its start state. The game's own
    // FlipInArray says which balls a press switches.
    std::array<Row, N> rows{};
    for (int p = 0; p < N; ++p) {
        PuzzleLightsOut::Estado one{};
        PuzzleLightsOut::FlipInArray(one, p);
        for (int i = 0; i < N; ++i)
            if (one[std::size_t(i)]) rows[std::size_t(i)].set(std::size_t(p));
    }
    for (int i = 0; i < N; ++i) rows[std::size_t(i)][N] = start[std::size_t(i)] == 1;

    std::vector<int> pivotOf;  // the column of each pivot row, in order
    int r = 0;
    for (int c = 0; c < N && r < N; ++c) {
        int pivot = r;
        while (pivot < N && !rows[std::size_t(pivot)][std::size_t(c)]) ++pivot;
        if (pivot == N) continue;
        std::swap(rows[std::size_t(r)], rows[std::size_t(pivot)]);
        for (int k = 0; k < N; ++k)
            if (k != r && rows[std::size_t(k)][std::size_t(c)]) rows[std::size_t(k)] ^= rows[std::size_t(r)];
        pivotOf.push_back(c);
        ++r;
    }
    for (int k = r; k < N; ++k)
        if (rows[std::size_t(k)][N]) return std::nullopt;

    // Every choice of the free columns gives a solution; keep the one with the fewest presses.
    std::vector<int> free;
    for (int c = 0, next = 0; c < N; ++c) {
        if (next < int(pivotOf.size()) && pivotOf[std::size_t(next)] == c)
            ++next;
        else
            free.push_back(c);
    }
    std::optional<std::vector<int>> best;
    for (unsigned mask = 0; mask < (1u << free.size()); ++mask) {
        std::bitset<N> x;
        for (std::size_t f = 0; f < free.size(); ++f)
            if (mask & (1u << f)) x.set(std::size_t(free[f]));
        for (int k = 0; k < r; ++k) {
            bool v = rows[std::size_t(k)][N];
            for (int f : free)
                if (rows[std::size_t(k)][std::size_t(f)] && x[std::size_t(f)]) v = !v;
            x[std::size_t(pivotOf[std::size_t(k)])] = v;
        }
        std::vector<int> presses;
        for (int p = 0; p < N; ++p)
            if (x[std::size_t(p)]) presses.push_back(p);
        if (!best || presses.size() < best->size()) best = presses;
    }
    return best;
}

std::vector<const engine::GameObject*> SlotsLightsOut(const PuzzleLightsOut& puzzle) {
    return NamedSlots(puzzle, puzzle.bolas);
}

std::string SolveLightsOut(engine::Engine& engine, const PuzzleLightsOut& puzzle) {
    const auto presses = PressesLightsOut(puzzle.bolasStatus);
    if (!presses) {
        std::fprintf(stderr, "solve: this lights-out board cannot be switched off\n");
        return {};
    }
    std::string s = "# Each press once: every ball ends off.\n";
    for (int p : *presses) {
        const auto at = ScreenPointOf(engine, *puzzle.bolas[std::size_t(p)]);
        if (!at) {
            std::fprintf(stderr, "solve: ball %d is nowhere on screen\n", p);
            continue;
        }
        s += Tap(*at, 0.3);
    }
    return s;
}

}  // namespace solve
