// The controller's start-up hands over to the stage: Init once, and on its completion the title
// screen's start-up (or, without one, its hand-over) or, behind the fading loading overlay, play.
// The end of a run saves free play once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MainController.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"

namespace {

// Each test gets its own engine, its own save folder and a controller whose frames it runs by
// hand. The stage is played by hooks that append a word to calls, so a test can compare the whole
// order of the start-up, and the completion given to Init waits in onInit until the test chooses
// to run it.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("inward_startup_" + std::to_string(getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is named after the process id and the test, and ids get reused; a leftover
        // datau.json would otherwise be taken for one written by this run.
        std::filesystem::remove_all(folder);
        engine.Use<engine::Application>().setPersistentDataPath(folder.string());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A controller whose stage records the calls and keeps Init's completion for the test to run.
    MainController& Create(bool conMenu, bool conTitulo = false) {
        // The start-up runs in the first frame, not inside AddComponent, so the hooks may still be
        // filled in here as long as it is before the first call of Frames.
        auto& c = engine.scene().CreateGameObject("MainController").AddComponent<MainController>();
        c.empezar_con_menu = conMenu;
        c.hooks.showStage = [this](bool on) { calls.push_back(on ? "show" : "hide"); };
        // Keeps the completion and returns without calling it, like a stage that is still loading;
        // the start-up stays at this point until the test calls onInit.
        c.hooks.initStage = [this](std::function<void()> done) {
            calls.push_back("Init");
            onInit = std::move(done);
        };
        c.hooks.checkInitStage = [this] { calls.push_back("CheckInit"); };
        c.hooks.enableGame = [this] { calls.push_back("EnableGame"); };
        // Left empty when there is no title, which is the case where the controller falls back to
        // CheckInit and EnableGame.
        if (conTitulo) c.hooks.startMenuAfterLoading = [this] { calls.push_back("StartMenuAfterLoading"); };
        return c;
    }
    // The step is fixed, so waits are in game time whatever the machine's speed: 45 frames are
    // 0.75 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(1 / 60.f);
    }

    // Declared before the engine and so destroyed after it: the hooks that write here never
    // outlive the list.
    std::vector<std::string> calls;
    // Empty until a controller has called initStage. Calling an empty std::function throws, so the
    // tests assert it first.
    std::function<void()> onInit;
    engine::Engine engine;
    // Holds on to the engine, so it must stay declared after it.
    engine::FrameLoop loop{engine};
    std::filesystem::path folder;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(StartUpTest, TheStageIsHiddenAndInitialisedOnceThenPlayStartsOnItsCompletion) {
    struct Case {
        const char* name;
        bool conMenu, conTitulo;
        // The full record since the controller was made, not just what the completion added, so a
        // second Init would show here too.
        Calls afterCompletion;
    };
    const Case cases[] = {
        {"without the menu", false, true, {"hide", "Init", "EnableGame"}},
        {"with the menu", true, true, {"hide", "Init", "StartMenuAfterLoading"}},
        // No title screen: its hand-over (CheckInit, EnableGame) runs in its place.
        {"with the menu but no title", true, false, {"hide", "Init", "CheckInit", "EnableGame"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture. Without these two resets the earlier calls would spoil the
        // comparison, and an old completion would satisfy the ASSERT below.
        calls.clear();
        onInit = nullptr;
        MainController& controller = Create(c.conMenu, c.conTitulo);
        // More than one frame, so that an Init repeated in each frame would show up as extra
        // entries.
        Frames(3);
        EXPECT_EQ(calls, (Calls{"hide", "Init"})) << "nothing starts before the stage is ready";
        ASSERT_TRUE(onInit);
        onInit();
        Frames(2);
        EXPECT_EQ(calls, c.afterCompletion);
        // Otherwise the next case would run with two controllers in the scene, both writing to the
        // same list.
        engine.scene().DestroyImmediate(&controller.gameObject());
    }
}

// The completion held in onInit outlives the controller, as when a stage finishes loading too
// late. Calling it must neither touch the destroyed object nor add EnableGame.
TEST_F(StartUpTest, ACompletionAfterTheControllerIsGoneDoesNothing) {
    MainController& controller = Create(false);
    Frames(1);
    ASSERT_TRUE(onInit);
    engine.scene().DestroyImmediate(&controller.gameObject());
    onInit();
    EXPECT_EQ(calls, (Calls{"hide", "Init"}));
}

// No hook is set, so the start-up has to pass over the empty ones. SetUp cleared the folder, so a
// datau.json found afterwards was written by this start-up.
TEST_F(StartUpTest, WithoutAStageTheStartUpStillLoadsTheSettings) {
    auto& c = engine.scene().CreateGameObject("MainController").AddComponent<MainController>();
    Frames(1);
    EXPECT_TRUE(c.started());
    EXPECT_NE(c.userSettingsData.lang, "none");
    EXPECT_TRUE(std::filesystem::exists(c.DataFolder() / "datau.json"));
}

TEST_F(StartUpTest, WithoutTheMenuPlayWaitsForTheLoadingOverlayToFade) {
    MainController& controller = Create(false);
    engine::GameObject& overlay = engine.scene().CreateGameObject("loader");
    // Starts inactive and transparent, so that the checks after the first frame prove that the
    // controller itself switched it on and made it opaque.
    overlay.SetActive(false);
    auto& loader = overlay.AddComponent<engine::CanvasGroup>();
    loader.setAlpha(0.0f);
    controller.loader = &loader;
    Frames(1);
    EXPECT_TRUE(overlay.activeSelf()) << "the overlay covers the loading";
    EXPECT_FLOAT_EQ(loader.alpha(), 1.0f);
    ASSERT_TRUE(onInit);
    onInit();
    // These frames and the 50 below bracket the fade: at 0.75 s it must be under way, and by 95
    // frames, about 1.6 s, it must be over and play started. A change of the fade's length has to
    // stay between the two or move these counts.
    Frames(45);
    EXPECT_EQ(calls, (Calls{"hide", "Init"})) << "no play while the overlay still shows";
    EXPECT_GT(loader.alpha(), 0.0f);
    EXPECT_LT(loader.alpha(), 1.0f) << "fading";
    Frames(50);
    EXPECT_EQ(calls, (Calls{"hide", "Init", "EnableGame"}));
    EXPECT_FALSE(overlay.activeSelf());
}

TEST_F(StartUpTest, TheEndOfTheRunSavesOnceAndOnlyInFreePlay) {
    struct Case {
        const char* name;
        bool acceptsInput;
        // How many times OnRunEnded is called on the same controller; with 2 endings there must
        // still be 1 save.
        int endings;
        int saves;
    };
    const Case cases[] = {
        {"in free play", true, 1, 1},
        {"ended twice", true, 2, 1},
        {"character busy (teleport, puzzle, pause)", false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& controller = engine.scene().CreateGameObject("MainController").AddComponent<MainController>();
        int saves = 0;
        // Both hooks refer to locals of this loop pass, which is sound only because the controller
        // is destroyed before the pass ends.
        controller.hooks.characterAcceptsInput = [&] { return c.acceptsInput; };
        controller.hooks.saveLevelState = [&] { ++saves; };
        Frames(1);
        for (int i = 0; i < c.endings; ++i) controller.OnRunEnded();
        EXPECT_EQ(saves, c.saves);
        engine.scene().DestroyImmediate(&controller.gameObject());
    }
}

TEST_F(StartUpTest, AFailedSaveAtTheEndOfTheRunIsLoggedNotThrown) {
    auto& controller = engine.scene().CreateGameObject("MainController").AddComponent<MainController>();
    // The character has to accept input, or the save would be skipped and the throwing hook never
    // reached.
    controller.hooks.characterAcceptsInput = [] { return true; };
    controller.hooks.saveLevelState = [] { throw std::runtime_error("disk full"); };
    Frames(1);
    EXPECT_NO_THROW(controller.OnRunEnded());
}
