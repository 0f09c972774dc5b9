// What the game may ask of the screen, whichever host runs: its size, the display modes, switching
// mode and full screen, screenshots, and the focus hook (the game pauses when the window loses it).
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

    // Called with false when the game loses the focus and true when it gets it back.
    std::function<void(bool focused)> onFocusChanged;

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
    void NotifyFocus(bool focused) {
        if (onFocusChanged) onFocusChanged(focused);
    }

private:
    int width_ = 1920;
    int height_ = 1080;
};

}  // namespace engine
