// What the game may ask of the screen, whichever host runs: its size, the display modes, switching
// mode and full screen, screenshots, the system cursor. (Focus changes go through Application.)
// The window host fills it in; headless it reports a fixed 1920x1080 screen at 60 Hz.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/window/DisplayMode.h"

namespace engine {

class Screen : public EngineSystem {
public:
    explicit Screen(Engine& engine) : EngineSystem(engine) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool fullScreen() const { return backend.isFullScreen ? backend.isFullScreen() : false; }
    std::vector<DisplayMode> resolutions() const {
        return backend.modes ? backend.modes() : std::vector<DisplayMode>{{width_, height_, 60}};
    }
    // False when the host cannot (headless, or the display refuses).
    bool SetResolution(const DisplayMode& mode, bool fullScreen) { return backend.setMode && backend.setMode(mode, fullScreen); }
    void ToggleFullScreen() {
        if (backend.toggleFullScreen) backend.toggleFullScreen();
    }
    // The system's pointer (hidden anyway while a PointerPicture is shown).
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    void RequestScreenshot(const std::filesystem::path& file = {}) {
        if (backend.screenshot) backend.screenshot(file);
    }

    // Set by the host.
    struct Backend {
        std::function<std::vector<DisplayMode>()> modes;
        std::function<bool(const DisplayMode&, bool)> setMode;
        std::function<void()> toggleFullScreen;
        std::function<bool()> isFullScreen;
        std::function<void(const std::filesystem::path&)> screenshot;
    } backend;
    void setSize(int w, int h) {
        width_ = w;
        height_ = h;
    }

private:
    int width_ = 1920;
    int height_ = 1080;
    bool cursorVisible_ = true;
};

}  // namespace engine
