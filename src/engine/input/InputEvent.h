// One raw input event, in the same terms as the input script: what a host, a script or a test feeds
// to the engine's input state.
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {

struct InputEvent {
    enum class Type {
        KeyDown,        // name: SDL key name ("Up", "Space", "Return", "Keypad Enter", "F11", "A")
        KeyUp,
        PointerMove,    // position: window pixels from the top-left corner
        PointerDown,    // id: mouse button, 0 the primary one
        PointerUp,
        TouchDown,      // id: finger; position: fractions of the screen from the top-left corner
        TouchMove,
        TouchUp,
        TouchCancel,
        PadButtonDown,  // id: pad; name: SDL game controller button ("a", "start", "dpup", ...)
        PadButtonUp,
        PadAxis,        // id: pad; name: SDL axis ("leftx", "lefty"); position.x: value in [-1, 1], y down
        PadRemoved,     // id: pad
        PadAdded,       // id: pad; name: its family ("xbox", "playstation", "nintendo", "generic")
    };

    Type type = Type::KeyDown;
    std::string name;
    int id = 0;
    glm::vec2 position{0.0f};

    static InputEvent Key(bool down, std::string key) { return {down ? Type::KeyDown : Type::KeyUp, std::move(key), 0, {}}; }
    static InputEvent PointerAt(float x, float y) { return {Type::PointerMove, {}, 0, {x, y}}; }
    static InputEvent Pointer(bool down, int button = 0) { return {down ? Type::PointerDown : Type::PointerUp, {}, button, {}}; }
    static InputEvent Touch(Type type, int finger, float fx = 0.0f, float fy = 0.0f) { return {type, {}, finger, {fx, fy}}; }
    static InputEvent PadButton(bool down, int pad, std::string button) {
        return {down ? Type::PadButtonDown : Type::PadButtonUp, std::move(button), pad, {}};
    }
    static InputEvent PadAxisValue(int pad, std::string axis, float value) { return {Type::PadAxis, std::move(axis), pad, {value, 0.0f}}; }
    static InputEvent PadConnected(int pad, std::string family) { return {Type::PadAdded, std::move(family), pad, {}}; }
};

}  // namespace engine
