// The controller's start-up hands over to the stage: Init once, and on its completion into play,
// through the main menu's hand-over when the game is set to start with the menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/MainController.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"

namespace {

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("inward_startup_" + std::to_string(getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        engine.Use<engine::Application>().setPersistentDataPath(folder.string());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A controller whose stage records the calls and keeps Init's completion for the test to run.
    MainController& Create(bool conMenu) {
        auto& c = engine.scene().CreateGameObject("MainController").AddComponent<MainController>();
        c.empezar_con_menu = conMenu;
        c.hooks.showStage = [this](bool on) { calls.push_back(on ? "show" : "hide"); };
        c.hooks.initStage = [this](std::function<void()> done) {
            calls.push_back("Init");
            onInit = std::move(done);
        };
        c.hooks.checkInitStage = [this] { calls.push_back("CheckInit"); };
        c.hooks.enableGame = [this] { calls.push_back("EnableGame"); };
        return c;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(1 / 60.f);
    }

    std::vector<std::string> calls;
    std::function<void()> onInit;
    engine::Engine engine;
    engine::FrameLoop loop{engine};
    std::filesystem::path folder;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(StartUpTest, TheStageIsHiddenAndInitialisedOnceThenPlayStartsOnItsCompletion) {
    struct Case {
        bool conMenu;
        Calls afterCompletion;
    };
    const Case cases[] = {
        {false, {"hide", "Init", "EnableGame"}},
        // The menu is not built: its hand-over (CheckInit, EnableGame) runs in its place.
        {true, {"hide", "Init", "CheckInit", "EnableGame"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conMenu ? "with the menu" : "without the menu");
        calls.clear();
        onInit = nullptr;
        MainController& controller = Create(c.conMenu);
        Frames(3);
        EXPECT_EQ(calls, (Calls{"hide", "Init"})) << "nothing starts before the stage is ready";
        ASSERT_TRUE(onInit);
        onInit();
        Frames(2);
        EXPECT_EQ(calls, c.afterCompletion);
        engine.scene().DestroyImmediate(&controller.gameObject());
    }
}

TEST_F(StartUpTest, ACompletionAfterTheControllerIsGoneDoesNothing) {
    MainController& controller = Create(false);
    Frames(1);
    ASSERT_TRUE(onInit);
    engine.scene().DestroyImmediate(&controller.gameObject());
    onInit();
    EXPECT_EQ(calls, (Calls{"hide", "Init"}));
}

TEST_F(StartUpTest, WithoutAStageTheStartUpStillLoadsTheSettings) {
    auto& c = engine.scene().CreateGameObject("MainController").AddComponent<MainController>();
    Frames(1);
    EXPECT_TRUE(c.started());
    EXPECT_NE(c.userSettingsData.lang, "none");
    EXPECT_TRUE(std::filesystem::exists(c.DataFolder() / "datau.json"));
}
