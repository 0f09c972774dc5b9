// The input script: one command per line, `#` starts a comment.
//   wait S | key down NAME | key up NAME | pointer move X Y | pointer down | pointer up
//   touch down ID FX FY | touch move ID FX FY | touch up ID
//   pad down ID BUTTON | pad up ID BUTTON | pad axis ID AXIS VALUE | pad removed ID
//   pad added ID FAMILY (xbox, playstation, nintendo or generic: the pad names its buttons so)
//   screenshot FILE | state FILE | quit
//   section NAME (the frames from here on count under NAME in the frame-time report)
//   drawing every-frame | drawing on-change (a window draws every frame, or only those that changed)
// The whole text is checked before anything runs; the first bad line is reported with its number.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class Engine;
class Input;

class InputScript {
public:
    struct Command {
        enum class Kind { Wait, Event, Screenshot, State, Section, Drawing, Quit };
        Kind kind = Kind::Wait;
        int frames = 0;  // Wait: seconds of game time as whole frames at 60 per second
        InputEvent event;
        std::string file;  // Screenshot, State: the file; Section: the name; Drawing: the mode
        int line = 0;
    };

    // Parses a script; on failure returns nothing and sets error to "line N: ...".
    static std::optional<InputScript> Parse(const std::string& text, std::string& error);
    static std::optional<InputScript> Load(const std::string& file, std::string& error);

    const std::vector<Command>& commands() const { return commands_; }

    // Runs at the start of a frame, before the engine ticks: pushes this frame's events into input,
    // up to the next wait. screenshot, state (the game's state snapshot), section and drawing ask the
    // host through the callbacks; quit asks the engine.
    using FileRequest = std::function<void(const std::string&)>;
    void Step(Input& input, Engine& engine, const FileRequest& screenshot, const FileRequest& state = {},
              const FileRequest& section = {}, const std::function<void(bool everyFrame)>& drawing = {});
    bool finished() const { return next_ >= commands_.size() && waitFrames_ == 0; }

private:
    std::vector<Command> commands_;
    std::size_t next_ = 0;
    int waitFrames_ = 0;
};

}  // namespace engine
