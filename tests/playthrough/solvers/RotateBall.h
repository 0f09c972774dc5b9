// The rotate-ball kind, played as a hand on the pointer, frame by frame: the collected balls dragged
// one by one from the ball panel onto the free slot balls, then the sphere spun (SolverEsfera) until
// every small ball is held. The sphere answers the spin through its physics, so the hand looks at it
// every frame instead of writing its moves out beforehand; what it did is kept as script lines.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "playthrough/solvers/SolverEsfera.h"

namespace engine {
class Input;
}
class PuzzleRotateBall;

namespace solve {

class RotateBallPlayer {
public:
    // One frame: gives `input` the hand's pointer events and writes them down. False once the
    // puzzle is solved and leaving, the button let go.
    bool Frame(const PuzzleRotateBall& puzzle, engine::Input& input);

    // Everything done so far as an input script: pointer lines, waits for the frames between.
    const std::string& Script() const { return script_; }

private:
    struct Paso {
        glm::vec2 puntero{0.0f};  // pixels from the bottom-left, as the engine reads them
        bool down = false;
        bool up = false;
    };
    Paso Colocar(const PuzzleRotateBall& puzzle, const engine::Input& input);
    void Dar(const Paso& paso, engine::Input& input);

    puzzle_test::SolverEsfera solver_;
    std::string script_;
    int paso_ = 0, espera_ = 0, framesSinEventos_ = 0;
    bool empezado_ = false, primero_ = true;
    glm::vec2 desde_{0.0f}, hasta_{0.0f}, ultimo_{-1.0f};
};

}  // namespace solve
