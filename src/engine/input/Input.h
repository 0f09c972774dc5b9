// The engine's input state for one frame: keys, mouse, motion axes, touches and gamepads. Hosts, the
// input script and tests push raw events; they take effect together at the start of the next frame.
// Positions follow the game's screen convention: pixels from the bottom-left corner.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/input/InputEvent.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};  // pixels from the bottom-left corner
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input : public EngineSystem {
public:
    // Motion axes "Mouse X"/"Mouse Y": pointer movement of the frame in pixels times this, y up.
    // Touch drags do not feed them.
    static constexpr float kMouseAxisScale = 0.1f;

    explicit Input(Engine& engine);

    // Queues an event for the next frame.
    void Push(const InputEvent& event);
    void OnInput() override;

    void setScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // Keys by SDL name, case-insensitive.
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    // The keys that went down this frame, by lower-case SDL name.
    const std::set<std::string>& keysDown() const { return keysDown_; }
    // A key, a mouse button or a pad button went down this frame.
    bool anyKeyDown() const { return anyDown_; }

    bool GetMouseButton(int button) const { return mouseHeld_.count(button) > 0; }
    bool GetMouseButtonDown(int button) const { return mouseDown_.count(button) > 0; }
    bool GetMouseButtonUp(int button) const { return mouseUp_.count(button) > 0; }
    glm::vec2 mousePosition() const { return mouse_; }
    // "Mouse X", "Mouse Y"; 0 for unknown names.
    float GetAxis(std::string_view name) const;

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }

    // Gamepads, all connected pads together: a button held on any pad, the axis of largest magnitude.
    bool GetPadButton(std::string_view button) const;
    bool GetPadButtonDown(std::string_view button) const;
    float GetPadAxis(std::string_view axis) const;
    // The family of the pad the player used last ("xbox", "playstation", "nintendo", "generic": a pad
    // that never said), or empty when a key, the mouse or a touch came after it (or no pad was used).
    const std::string& padInUse() const;
    static bool IsPadFamily(std::string_view family);

    // Called for every event as it takes effect, with the frame number (the recorder listens here).
    using Listener = std::function<void(const InputEvent&, std::int64_t frame)>;
    void setListener(Listener listener) { listener_ = std::move(listener); }

private:
    void Apply(const InputEvent& e);
    static std::string Lower(std::string_view s);

    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
    std::vector<InputEvent> queue_;
    std::set<std::string> keysHeld_, keysDown_, keysUp_;
    std::set<int> mouseHeld_, mouseDown_, mouseUp_;
    bool anyDown_ = false;
    glm::vec2 mouse_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    bool mouseKnown_ = false;
    std::vector<Touch> touches_;
    std::map<int, std::set<std::string>> padHeld_;
    std::set<std::string> padDown_;
    std::map<int, std::map<std::string, float>> padAxes_;
    std::map<int, std::string> padFamily_;
    std::optional<int> padInUse_;
    Listener listener_;
};

}  // namespace engine
