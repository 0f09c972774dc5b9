// The window host in this process, on a virtual display: SDL events reach the input state, the
// focus hook fires, display modes are listed and the window resizes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Screen.h"
#include "engine/window/WindowHost.h"
#include "window/VirtualDisplay.h"

using namespace engine;

TEST(WindowHost, FeedsSdlEventsToInputAndReportsFocusAndModes) {
    inward_test::VirtualDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.why();
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    Engine engine;
    WindowHost host(engine, {});
    ASSERT_TRUE(host.ok()) << host.error();
    Input& input = engine.Use<Input>();
    Screen& screen = engine.Use<Screen>();
    EXPECT_EQ(input.screenWidth(), 1280);
    EXPECT_EQ(screen.height(), 720);

    std::vector<bool> focus;
    engine.Use<Application>().AddFocusListener([&](bool f) { focus.push_back(f); });
    host.Run(1);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_UP;
    SDL_PushEvent(&key);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 20;
    SDL_PushEvent(&motion);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&lost);
    host.Run(1);
    EXPECT_TRUE(input.GetKey("Up"));
    EXPECT_TRUE(input.GetKeyDown("Up"));
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 700)) << "from the bottom-left, like every screen position";
    EXPECT_NE(std::find(focus.begin(), focus.end(), false), focus.end());
    EXPECT_FALSE(engine.Use<Application>().isFocused());

    // F11, then Alt+Enter, toggle full screen (read back from the input state, as script keys are).
    auto press = [&](SDL_Keycode k) {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = k;
        SDL_PushEvent(&down);
        host.Run(1);
        SDL_Event up{};
        up.type = SDL_KEYUP;
        up.key.keysym.sym = k;
        SDL_PushEvent(&up);
        host.Run(1);
    };
    EXPECT_FALSE(host.fullscreen());
    press(SDLK_F11);
    EXPECT_TRUE(host.fullscreen());
    EXPECT_TRUE(screen.fullScreen());
    SDL_Event alt{};
    alt.type = SDL_KEYDOWN;
    alt.key.keysym.sym = SDLK_LALT;
    SDL_PushEvent(&alt);
    press(SDLK_RETURN);
    EXPECT_FALSE(host.fullscreen());
    alt.type = SDL_KEYUP;
    SDL_PushEvent(&alt);
    host.Run(1);

    const auto modes = screen.resolutions();
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.front().width, 1280);
    // Full screen in a mode of the display (with its refresh rate), then back to a window.
    EXPECT_TRUE(screen.SetResolution(modes.front(), true));
    host.Run(2);
    EXPECT_TRUE(screen.fullScreen());
    EXPECT_EQ(input.screenWidth(), modes.front().width);
    EXPECT_TRUE(screen.SetResolution({800, 600, 0}, false));
    host.Run(3);
    EXPECT_FALSE(screen.fullScreen());
    EXPECT_EQ(input.screenWidth(), 800);
    EXPECT_EQ(engine.Use<RenderSystem>().screenSize(), glm::ivec2(800, 600));
}
