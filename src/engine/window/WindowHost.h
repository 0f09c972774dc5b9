// Runs the game in an SDL2 window with a GL 3.3 core context: frames paced to Application's target
// (60 fps unless the game says; 10 while hidden or without the focus, drawing at most 4 pictures a
// second without it), vsync as Application asks, a picture drawn and swapped only when it changed
// (nothing at all while hidden),
// resizable, F11 / Alt+Enter full screen, HiDPI (drawing at the drawable size), F12 / PrintScreen
// screenshots into the data folder, keyboard, mouse, touch and game controllers fed to the input
// state, focus changes reported, display modes listed and switched.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/FrameLoop.h"
#include "engine/core/FrameStats.h"
#include "engine/window/DisplayMode.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Engine;
class Input;
class RenderSystem;
class Screen;

class WindowHost {
public:
    static constexpr double kTargetFps = 60.0;
    // Frames per second while the window is hidden or has lost the focus.
    static constexpr double kBackgroundFps = 10.0;
    // Pictures drawn per second at most while it shows without the focus: the game goes on at the
    // background pace (its time and sound as ever), the picture changes less often.
    static constexpr double kUnfocusedDrawFps = 4.0;

    struct Options {
        std::string title = "Inward";
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        std::filesystem::path dataFolder;  // screenshots go here
        // Every frame advances the game by one 60th of a second, however long it took to draw: an
        // input script's waits are game time, as in the headless host, whatever the display's speed.
        bool fixedStep = false;
    };

    WindowHost(Engine& engine, Options options);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // False when there is no window: error() says why (no display: use --headless or Xvfb).
    bool ok() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }

    // Runs frames until `frames` have run (negative: until the game quits or the window closes).
    // beforeFrame runs first in every frame with the frame's index (the input script feeds there).
    int Run(std::int64_t frames, const std::function<void(std::int64_t)>& beforeFrame = {});
    std::int64_t framesRun() const { return framesRun_; }
    // Times every frame's work (events, game, drawing, swap; not the pacing sleep) into stats.
    void setFrameStats(FrameStats* stats) { stats_ = stats; }
    // On: every frame is drawn, changed or not (the cost of a still picture, measured).
    void setDrawEveryFrame(bool on);

    // Writes the picture of the current frame after it is drawn; an empty path: a new file in the
    // data folder.
    void RequestScreenshot(const std::filesystem::path& file = {});
    bool SaveScreenshot(const std::filesystem::path& file);
    // Draws the scene once more and saves it (after the run, when the last frame is already shown).
    bool DrawAndSave(const std::filesystem::path& file);

    void ToggleFullscreen();
    bool fullscreen() const;
    // Distinct modes of the window's display, largest first.
    std::vector<DisplayMode> DisplayModes() const;
    // Full screen: the closest mode the display has; windowed: the window's size.
    bool SetDisplayMode(const DisplayMode& mode, bool fullscreen);

    // Called with false when the window loses the focus and true when it gets it back.
    std::function<void(bool focused)> onFocusChanged;

    // SDL's per-user folder for the game + "Saved"; empty when SDL cannot tell.
    static std::filesystem::path DefaultDataFolder();
    // size scaled down, keeping its shape, until it fits inside room (unchanged when it fits).
    static glm::ivec2 FitInside(glm::ivec2 size, glm::ivec2 room);

private:
    void HandleEvent(const SDL_Event& e);
    void UpdateSizes();
    bool DrawableChanged() const;
    void CoverDisplay();
    void HandleHostKeys();

    Engine& engine_;
    Options options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string error_;
    Input* input_ = nullptr;
    RenderSystem* renderer_ = nullptr;
    Screen* screen_ = nullptr;
    FrameLoop loop_;
    FrameStats* stats_ = nullptr;
    std::int64_t framesRun_ = 0;
    float pointerScale_ = 1.0f;
    glm::ivec2 drawable_{0, 0};       // the drawable size everything was last told
    glm::ivec2 windowedSize_{0, 0};   // the window's size before it went full screen
    int rebindFrames_ = 0;            // frames that still bind the context afresh after a resize
    std::vector<std::filesystem::path> screenshots_;
    std::map<int, void*> pads_;  // instance id -> SDL_GameController
    bool cursorHidden_ = false;
    bool sdlStarted_ = false;
};

}  // namespace engine
