// Writes the input of a run as an input script (--record): the events as they take effect, with
// waits for the frames between them, so that playing the file back feeds the same frames.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/input/InputEvent.h"

namespace engine {

class Input;

class InputRecorder {
public:
    // Starts listening to input; a file that cannot be written logs once and records nothing.
    InputRecorder(Input& input, const std::string& file);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    bool ok() const { return out_.good(); }
    // The script line for an event; empty for events the script cannot express (mouse buttons
    // other than the primary one).
    static std::string Line(const InputEvent& event);
    // The run ended after frame lastFrame: the record waits until then and quits, so that playing it
    // back runs the same frames. Nothing is recorded after it.
    void Finish(std::int64_t lastFrame);

private:
    void Record(const InputEvent& event, std::int64_t frame);

    Input& input_;
    std::ofstream out_;
    std::int64_t lastFrame_ = 1;
    bool finished_ = false;
};

}  // namespace engine
