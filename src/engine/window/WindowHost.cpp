#include "engine/window/WindowHost.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <ctime>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PictureStreamer.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UISystem.h"
#include "engine/window/Screen.h"

// Last: the X11 headers define macros (None, Success, ...) that clash with names in the engine's.
#include <SDL_syswm.h>
#ifdef INWARD_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace engine {

namespace {

// How the pad names its buttons, from SDL's controller database.
const char* PadFamily(SDL_GameControllerType type) {
    switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE:
        return "xbox";
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
        return "playstation";
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        return "nintendo";
    default:
        return "generic";
    }
}

int MouseButton(Uint8 sdl) {
    switch (sdl) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return int(sdl) - 1;
    }
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
    return buffer;
}

// The renderer's share of a frame, in the frame-time report (figures that were none stay out).
void NoteRenderWork(FrameStats& stats, const RenderSystem::Work& work) {
    const auto note = [&](const char* name, double value) {
        if (value != 0.0) stats.Note(name, value);
    };
    note("signature_ms", work.signatureMs);
    note("draw_ms", work.drawMs);
    note("upload_ahead_ms", work.batch.aheadMs);
    note("upload_ahead_kb", double(work.batch.aheadBytes) / 1024.0);
    note("upload_in_draw_ms", work.batch.drawMs);
    note("upload_in_draw_kb", double(work.batch.drawBytes) / 1024.0);
    note("cut_downs", work.batch.cutDowns);
    note("cut_down_ms", work.batch.cutDownMs);
    note("regrowths", work.batch.regrowths);
}

}  // namespace

std::filesystem::path WindowHost::DefaultDataFolder() {
    char* pref = SDL_GetPrefPath("Quillfen", "Inward");
    if (!pref) return {};
    std::filesystem::path folder = std::filesystem::path(pref) / "Saved";
    SDL_free(pref);
    return folder;
}

WindowHost::WindowHost(Engine& engine, Options options) : engine_(engine), options_(std::move(options)), loop_(engine) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("No display available (") + SDL_GetError() +
                 "). Run with --headless, or start under a virtual display: xvfb-run -a inward";
        return;
    }
    sdlStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // X11 reports no HiDPI scaling: the window is made larger by the display's density instead, and
    // the canvas scales the UI with it.
    const char* driver = SDL_GetCurrentVideoDriver();
    float ddpi = 0.0f;
    if (driver && std::string(driver) == "x11" && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 120.0f) {
        const float scale = ddpi / 96.0f;
        options_.width = int(float(options_.width) * scale);
        options_.height = int(float(options_.height) * scale);
    }
    // Never larger than the display: a window wider or taller than the screen would hide its edges.
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
        const glm::ivec2 fitted = FitInside({options_.width, options_.height}, {bounds.w, bounds.h});
        if (fitted != glm::ivec2(options_.width, options_.height))
            spdlog::info("The display offers {}x{}: the window opens at {}x{}", bounds.w, bounds.h, fitted.x, fitted.y);
        options_.width = fitted.x;
        options_.height = fitted.y;
    }
    windowedSize_ = {options_.width, options_.height};
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, flags);
    if (!window_) {
        error_ = std::string("No window can be opened (") + SDL_GetError() +
                 "). Run with --headless, or start under a virtual display: xvfb-run -a inward";
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || epoxy_gl_version() < 33) {
        error_ = std::string("No OpenGL 3.3 core context (") + SDL_GetError() + "). Run with --headless";
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return;
    }
    // Frames are paced by the host, not by the display.
    SDL_GL_SetSwapInterval(0);
    if (options_.fullscreen) CoverDisplay();

    // Controllers: SDL's own mappings and SDL_GAMECONTROLLERCONFIG, plus a mapping file in the data folder.
    if (!options_.dataFolder.empty()) {
        const auto db = options_.dataFolder / "gamecontrollerdb.txt";
        std::error_code ec;
        if (std::filesystem::exists(db, ec)) SDL_GameControllerAddMappingsFromFile(db.string().c_str());
    }

    input_ = &engine_.Use<Input>();
    engine_.Use<UISystem>();
    renderer_ = &engine_.Use<RenderSystem>();
    ImageFile::RegisterLoaders(engine_.Use<Resources>());
    screen_ = &engine_.Use<Screen>();
    screen_->backend.modes = [this] { return DisplayModes(); };
    screen_->backend.setMode = [this](const DisplayMode& m, bool full) { return SetDisplayMode(m, full); };
    screen_->backend.toggleFullScreen = [this] { ToggleFullscreen(); };
    screen_->backend.isFullScreen = [this] { return fullscreen(); };
    screen_->backend.screenshot = [this](const std::filesystem::path& f) { RequestScreenshot(f); };
    // Idle frames (a pause, a still menu) cost only the game's logic.
    renderer_->setDrawOnlyOnChange(true);
    // INWARD_EXPLAIN_REDRAWS=1 logs what changed in every frame drawn again.
    if (const char* explain = std::getenv("INWARD_EXPLAIN_REDRAWS"); explain && *explain && std::string(explain) != "0")
        renderer_->setExplainRedraws(true);
    // Panel pictures are decoded ahead on a worker; the frame only uploads them.
    engine_.Use<PictureStreamer>().setBackgroundDecoding(true);
    UpdateSizes();
    spdlog::info("Window {}x{} (drawable {}x{})", options_.width, options_.height, renderer_->screenSize().x,
                 renderer_->screenSize().y);
}

WindowHost::~WindowHost() {
    if (screen_) screen_->backend = {};
    // The renderer outlives this host inside the engine: its GL objects go now, with their context.
    if (renderer_) renderer_->Shutdown();
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

glm::ivec2 WindowHost::FitInside(glm::ivec2 size, glm::ivec2 room) {
    if (size.x <= 0 || size.y <= 0 || room.x <= 0 || room.y <= 0) return size;
    if (size.x <= room.x && size.y <= room.y) return size;
    const double fit = std::min(double(room.x) / double(size.x), double(room.y) / double(size.y));
    return {std::max(1, int(double(size.x) * fit)), std::max(1, int(double(size.y) * fit))};
}

void WindowHost::UpdateSizes() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    if (dw <= 0 || dh <= 0) return;  // minimised: keep the last size
    if (glm::ivec2(dw, dh) != drawable_ && drawable_ != glm::ivec2(0))
        spdlog::info("Drawing at {}x{} ({})", dw, dh, fullscreen() ? "full screen" : "window");
    if (glm::ivec2(dw, dh) != drawable_) rebindFrames_ = 2;
    drawable_ = {dw, dh};
    pointerScale_ = ww > 0 ? float(dw) / float(ww) : 1.0f;
    // Everything measures the screen in drawable pixels; the canvas scales the UI from 1920x1080 to it.
    input_->setScreenSize(dw, dh);
    renderer_->setScreenSize(dw, dh);
    renderer_->RequestRedraw();
    if (screen_) screen_->setSize(dw, dh);
}

void WindowHost::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: engine_.Quit(); break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateSizes();
        // The window's picture was lost or shows again: draw it even if nothing changed.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED)
            renderer_->RequestRedraw();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            const bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            if (onFocusChanged) onFocusChanged(focused);
            if (auto* app = engine_.Find<Application>()) app->SetFocus(focused);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) break;
        // The host's own keys are read back from the input state (HandleHostKeys), so that a
        // script's key presses work them too.
        const char* name = SDL_GetKeyName(e.key.keysym.sym);
        if (name && *name) input_->Push(InputEvent::Key(e.type == SDL_KEYDOWN, name));
        break;
    }
    case SDL_MOUSEMOTION:
        input_->Push(InputEvent::PointerAt(float(e.motion.x) * pointerScale_, float(e.motion.y) * pointerScale_));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        input_->Push(InputEvent::PointerAt(float(e.button.x) * pointerScale_, float(e.button.y) * pointerScale_));
        input_->Push(InputEvent::Pointer(e.type == SDL_MOUSEBUTTONDOWN, MouseButton(e.button.button)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const auto type = e.type == SDL_FINGERDOWN   ? InputEvent::Type::TouchDown
                          : e.type == SDL_FINGERUP   ? InputEvent::Type::TouchUp
                                                     : InputEvent::Type::TouchMove;
        input_->Push(InputEvent::Touch(type, int(e.tfinger.fingerId), e.tfinger.x, e.tfinger.y));
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            const int id = int(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)));
            pads_[id] = pad;
            spdlog::info("Game controller: {}", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed");
            input_->Push(InputEvent::PadConnected(id, PadFamily(SDL_GameControllerGetType(pad))));
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(int(e.cdevice.which)); it != pads_.end()) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            pads_.erase(it);
        }
        input_->Push({InputEvent::Type::PadRemoved, {}, int(e.cdevice.which), {}});
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const char* b = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button)))
            input_->Push(InputEvent::PadButton(e.type == SDL_CONTROLLERBUTTONDOWN, int(e.cbutton.which), b));
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (const char* a = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(e.caxis.axis)))
            input_->Push(InputEvent::PadAxisValue(int(e.caxis.which), a, float(e.caxis.value) / 32767.0f));
        break;
    default: break;
    }
}

void WindowHost::HandleHostKeys() {
    const bool alt = input_->GetKey("Left Alt") || input_->GetKey("Right Alt");
    if (input_->GetKeyDown("F11") || (alt && input_->GetKeyDown("Return"))) ToggleFullscreen();
    if (input_->GetKeyDown("F12") || input_->GetKeyDown("PrintScreen")) RequestScreenshot();
}

int WindowHost::Run(std::int64_t frames, const std::function<void(std::int64_t)>& beforeFrame) {
    if (!ok()) return 1;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto next = last;
    auto lastDrawn = last - std::chrono::hours(1);
    int swapInterval = 0;
    for (std::int64_t i = 0; frames < 0 || i < frames; ++i) {
        // The game sets the pace through Application: a frame rate (60 unless it says) and vsync.
        const Application* app = engine_.Find<Application>();
        double fps = app && app->targetFrameRate() > 0 ? double(app->targetFrameRate()) : kTargetFps;
        // Hidden or in the background: a slow pace, and no drawing while nobody can see it.
        const Uint32 flags = SDL_GetWindowFlags(window_);
        const bool hidden = (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
        // The focus as its events told it (a display without a window manager never sends any).
        const bool unfocused = app && !app->isFocused();
        if (hidden || unfocused) fps = std::min(fps, kBackgroundFps);
        const bool drawSlot = !unfocused || Clock::now() - lastDrawn >= std::chrono::duration<double>(1.0 / kUnfocusedDrawFps);
        renderer_->setDrawingEnabled(!hidden && drawSlot);
        const auto frameTime = std::chrono::duration<double>(1.0 / fps);
        const int wantedInterval = app && app->vSyncCount() > 0 ? 1 : 0;
        if (wantedInterval != swapInterval && SDL_GL_SetSwapInterval(wantedInterval) == 0) swapInterval = wantedInterval;
        if (stats_) stats_->BeginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e);
        // The drawable can change without an event reaching us (a mode switch, a window manager that
        // resizes late): the viewport and the canvas follow it every frame.
        if (DrawableChanged()) UpdateSizes();
        if (rebindFrames_ > 0) {
            // Some GL drivers (Mesa's software one among them) keep the back buffer at its old size
            // until the context is bound afresh: drawing would fill only a corner of the new window.
            --rebindFrames_;
            SDL_GL_MakeCurrent(window_, nullptr);
            SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
        }
        if (engine_.quitRequested()) break;
        // Like the headless host: a quit asked for here still lets this frame run.
        if (beforeFrame) beforeFrame(framesRun_);

        const bool hide = engine_.Use<UISystem>().customPointerShown() || !screen_->cursorVisible();
        if (hide != cursorHidden_) {
            SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
            cursorHidden_ = hide;
        }
        const auto now = Clock::now();
        const float delta = std::chrono::duration<float>(now - last).count();
        last = now;
        loop_.Tick(i == 0 || options_.fixedStep ? float(1.0 / kTargetFps) : delta);
        ++framesRun_;
        HandleHostKeys();
        // The back buffer still holds this frame until the swap; a frame that was not drawn is
        // drawn now for its screenshot.
        bool drawn = renderer_->drewLastFrame();
        if (!screenshots_.empty() && !drawn && !hidden) {
            renderer_->DrawFrame();
            drawn = true;
        }
        for (const auto& file : screenshots_) SaveScreenshot(file);
        screenshots_.clear();
        // An unchanged picture stays on screen as it is.
        if (drawn) {
            const auto start = Clock::now();
            SDL_GL_SwapWindow(window_);
            lastDrawn = Clock::now();
            if (stats_) stats_->Note("swap_ms", std::chrono::duration<double, std::milli>(lastDrawn - start).count());
        }
        if (stats_) {
            NoteRenderWork(*stats_, renderer_->TakeWork());
            stats_->EndFrame(drawn);
        }

        next += std::chrono::duration_cast<Clock::duration>(frameTime);
        const auto after = Clock::now();
        if (next > after) std::this_thread::sleep_until(next);
        else if (after - next > frameTime * 4) next = after;  // far behind: do not race to catch up
    }
    return 0;
}

void WindowHost::setDrawEveryFrame(bool on) {
    if (renderer_) renderer_->setDrawOnlyOnChange(!on);
}

void WindowHost::RequestScreenshot(const std::filesystem::path& file) {
    if (!file.empty()) {
        screenshots_.push_back(file);
        return;
    }
    const auto folder = options_.dataFolder.empty() ? std::filesystem::current_path() : options_.dataFolder;
    screenshots_.push_back(folder / ("screenshot-" + Timestamp() + "-" + std::to_string(framesRun_) + ".png"));
}

bool WindowHost::SaveScreenshot(const std::filesystem::path& file) {
    if (!renderer_) return false;
    auto picture = renderer_->ReadScreen();
    const bool saved = picture && ImageFile::SavePng(*picture, file);
    if (saved) spdlog::info("Screenshot written to {}", file.string());
    return saved;
}

bool WindowHost::DrawAndSave(const std::filesystem::path& file) {
    if (!renderer_) return false;
    renderer_->DrawFrame();
    return SaveScreenshot(file);
}

bool WindowHost::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool WindowHost::DrawableChanged() const {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return dw > 0 && dh > 0 && glm::ivec2(dw, dh) != drawable_;
}

void WindowHost::ToggleFullscreen() {
    if (!window_) return;
    const bool to = !fullscreen();
    if (to) SDL_GetWindowSize(window_, &windowedSize_.x, &windowedSize_.y);
    if (SDL_SetWindowFullscreen(window_, to ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        spdlog::warn("Full screen cannot be switched: {}", SDL_GetError());
    } else if (!to) {
        // Back to the window it was, inside the display.
        SDL_Rect bounds;
        glm::ivec2 size = windowedSize_;
        if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) == 0)
            size = FitInside(size, {bounds.w, bounds.h});
        SDL_SetWindowSize(window_, size.x, size.y);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else {
        CoverDisplay();
    }
    UpdateSizes();
}

void WindowHost::CoverDisplay() {
#ifdef INWARD_HAVE_X11
    // A desktop-sized full screen is the window manager's to carry out; on an X server without one
    // the window keeps its size while SDL reports the display's, and drawing fills only a corner.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) return;
    Display* display = info.info.x11.display;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    XSync(display, False);
    if (!XGetGeometry(display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth)) return;
    if (int(w) == bounds.w && int(h) == bounds.h) return;
    spdlog::info("Full screen: the window is {}x{}, the display {}x{}; it is resized to cover it", w, h, bounds.w, bounds.h);
    XMoveResizeWindow(display, info.info.x11.window, bounds.x, bounds.y, unsigned(bounds.w), unsigned(bounds.h));
    XSync(display, False);
#endif
}

std::vector<DisplayMode> WindowHost::DisplayModes() const {
    std::vector<DisplayMode> modes;
    if (!window_) return modes;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
        const DisplayMode mode{m.w, m.h, m.refresh_rate};
        if (std::find(modes.begin(), modes.end(), mode) == modes.end()) modes.push_back(mode);
    }
    std::stable_sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
        if (a.width * a.height != b.width * b.height) return a.width * a.height > b.width * b.height;
        return a.refreshRate > b.refreshRate;
    });
    return modes;
}

bool WindowHost::SetDisplayMode(const DisplayMode& mode, bool fullscreen) {
    if (!window_) return false;
    bool ok = true;
    if (fullscreen) {
        SDL_DisplayMode wanted{SDL_PIXELFORMAT_UNKNOWN, mode.width, mode.height, mode.refreshRate, nullptr};
        SDL_DisplayMode closest;
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        if (!SDL_GetClosestDisplayMode(display, &wanted, &closest)) {
            spdlog::warn("The display has no mode near {}x{} at {} Hz", mode.width, mode.height, mode.refreshRate);
            return false;
        }
        ok = SDL_SetWindowDisplayMode(window_, &closest) == 0 && SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0;
    } else {
        ok = SDL_SetWindowFullscreen(window_, 0) == 0;
        glm::ivec2 size(mode.width, mode.height);
        SDL_Rect bounds;
        if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) == 0)
            size = FitInside(size, {bounds.w, bounds.h});
        SDL_SetWindowSize(window_, size.x, size.y);
    }
    if (!ok) spdlog::warn("Display mode {}x{} cannot be set: {}", mode.width, mode.height, SDL_GetError());
    UpdateSizes();
    return ok;
}

}  // namespace engine
