/*
 * Turns live input events into script text as they arrive. The constructor opens the file and
 * hooks a listener into the input object; that listener hands events to Record, which formats them
 * through Line and writes a wait for the frames since the last written event. Finish ends the
 * script with a quit, after which Record drops whatever still comes.
 */
#include "engine/input/InputRecorder.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/input/Input.h"

namespace engine {

InputRecorder::InputRecorder(Input& input, const std::string& file) : input_(input), out_(file, std::ios::trunc) {
    if (!out_) {
        spdlog::error("Cannot write the input record {}", file);
        return;
    }
    out_ << "# recorded input\n";
    input_.setListener([this](const InputEvent& e, std::int64_t frame) { Record(e, frame); });
}

InputRecorder::~InputRecorder() {
    // The listener captures this, so it has to go before the object does; otherwise the next event
    // would call into a destroyed recorder.
    input_.setListener({});
    if (out_) out_.flush();
}

std::string InputRecorder::Line(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
    case T::KeyDown: return "key down " + e.name;
    case T::KeyUp: return "key up " + e.name;
    // Nine significant digits give back the same float.
    case T::PointerMove: return fmt::format("pointer move {:.9g} {:.9g}", e.position.x, e.position.y);
    case T::PointerDown: return e.id == 0 ? "pointer down" : "";
    case T::PointerUp: return e.id == 0 ? "pointer up" : "";
    case T::TouchDown: return fmt::format("touch down {} {:.9g} {:.9g}", e.id, e.position.x, e.position.y);
    case T::TouchMove: return fmt::format("touch move {} {:.9g} {:.9g}", e.id, e.position.x, e.position.y);
    case T::TouchUp:
    case T::TouchCancel: return fmt::format("touch up {}", e.id);
    case T::PadButtonDown: return fmt::format("pad down {} {}", e.id, e.name);
    case T::PadButtonUp: return fmt::format("pad up {} {}", e.id, e.name);
    case T::PadAxis: return fmt::format("pad axis {} {} {:.9g}", e.id, e.name, e.position.x);
    case T::PadRemoved: return fmt::format("pad removed {}", e.id);
    case T::PadAdded: return fmt::format("pad added {} {}", e.id, e.name);
    }
    return "";
}

void InputRecorder::Finish(std::int64_t lastFrame) {
    if (finished_ || !out_) return;
    finished_ = true;
    if (lastFrame > lastFrame_) out_ << fmt::format("wait {:.9g}\n", double(lastFrame - lastFrame_) / 60.0);
    out_ << "quit\n";
    out_.flush();
}

// With lastFrame_ at 1, an event on frame 31 writes (31 - 1) / 60 = "wait 0.5"; a second one on
// frame 31 writes no wait. An event with an empty line leaves lastFrame_ alone, so its frames go
// into the next wait.
void InputRecorder::Record(const InputEvent& event, std::int64_t frame) {
    const std::string line = Line(event);
    if (line.empty() || !out_ || finished_) return;
    // The first frame of a run is frame 1; a script's first commands land there too.
    if (frame > lastFrame_) out_ << fmt::format("wait {:.9g}\n", double(frame - lastFrame_) / 60.0);
    lastFrame_ = frame;
    out_ << line << '\n';
}

}  // namespace engine
