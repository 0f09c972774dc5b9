// The stop-at-time solver: plays the puzzle as it runs and keeps the input it gave as a script. First
// the drags that put the balls on the free places (written by the caller), then, for every row, one
// tap in the middle of the step in which the row shows complete (the gap has left it).
#pragma once

#include <optional>
#include <string>

#include "engine/input/InputScript.h"

namespace engine {
class Engine;
}
class Escenario;

namespace solve {

class StopAtTime {
public:
    // `drags`: the input that places the balls, played from the frame of the first Frame call.
    explicit StopAtTime(std::string drags);

    // Once per frame, before the frame's update, while the puzzle is open. Returns the whole input
    // once the last row is locked; an empty string when the puzzle slipped away unsolved.
    std::optional<std::string> Frame(engine::Engine& engine, const Escenario* escenario);

private:
    // Gives `command` now and writes it into the script after the frames since the last one.
    void Press(engine::Engine& engine, int now, const char* command);

    std::string script_;
    engine::InputScript drags_;
    int frame_ = 0;       // frames since the first call
    int written_ = 0;     // the frame the script has reached
    int completeAt_ = -1;  // the first frame the running row showed complete, while it does
    int releaseAt_ = -1;   // the frame the last tap lets go
    int rowTapped_ = -1;   // the row the last tap locked
};

}  // namespace solve
