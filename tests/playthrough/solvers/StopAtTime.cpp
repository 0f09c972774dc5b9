#include "playthrough/solvers/StopAtTime.h"

#include <cstdio>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "puzzles/PuzzleStopAtTime.h"
#include "stage/Escenario.h"

namespace solve {

namespace {

engine::InputScript Parsed(const std::string& text) {
    std::string error;
    auto script = engine::InputScript::Parse(text, error);
    if (!script) throw std::runtime_error("stop-at-time solver: " + error);
    return *script;
}

int WaitFrames(const engine::InputScript& script) {
    int frames = 0;
    for (const auto& c : script.commands())
        if (c.kind == engine::InputScript::Command::Kind::Wait) frames += c.frames;
    return frames;
}

// Taps this many frames into the step that shows the row complete (nine frames at 60 per second):
// the middle, so that a frame early or late still lands.
constexpr int kIntoTheStep = 4;

}  // namespace

StopAtTime::StopAtTime(std::string drags)
    : script_(drags + "# Every row: a tap while it shows complete.\n"), drags_(Parsed(drags)),
      written_(WaitFrames(drags_)) {}

void StopAtTime::Press(engine::Engine& engine, int now, const char* command) {
    char line[64];
    std::snprintf(line, sizeof line, "wait %.4f\n%s\n", double(now - written_) / 60.0, command);
    script_ += line;
    written_ = now;
    engine::InputScript one = Parsed(command);
    one.Step(engine.Use<engine::Input>(), engine, {});
}

std::optional<std::string> StopAtTime::Frame(engine::Engine& engine, const Escenario* escenario) {
    const int now = frame_++;
    if (now < written_ || !drags_.finished()) {
        drags_.Step(engine.Use<engine::Input>(), engine, {});
        return std::nullopt;
    }
    auto* puzzle = escenario && escenario->CurrentPuzzle()
                       ? escenario->CurrentPuzzle()->GetComponent<PuzzleStopAtTime>()
                       : nullptr;
    if (!puzzle) return std::string();
    if (releaseAt_ == now) Press(engine, now, "pointer up");
    if (puzzle->exiting) {
        if (!puzzle->Data() || !puzzle->Data()->solved) return std::string();
        return releaseAt_ > now ? std::nullopt : std::optional<std::string>(script_);
    }
    if (!puzzle->started) return std::nullopt;
    // A miss wipes the board: the taps were off.
    if (!puzzle->enableMovelines) return std::string();
    if (puzzle->moveIndex != PuzzleStopAtTime::FILA_COMPLETA) {
        completeAt_ = -1;
        return std::nullopt;
    }
    if (completeAt_ < 0) completeAt_ = now;
    // This frame's update steps on only when the step timer reaches its time.
    const bool staysComplete = puzzle->_timerNextMove + 1.0f / 60.0f < PuzzleStopAtTime::TIEMPO_PASO;
    if (now - completeAt_ >= kIntoTheStep - 1 && staysComplete && rowTapped_ != puzzle->currentLinea) {
        rowTapped_ = puzzle->currentLinea;
        Press(engine, now, "pointer down");
        releaseAt_ = now + 6;
    }
    return std::nullopt;
}

}  // namespace solve
