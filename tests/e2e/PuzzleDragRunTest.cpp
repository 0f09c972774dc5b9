// The rotation puzzle of the shipped level, built by the real bootstrap on the built assets and played by
// pointer input alone: the drag that brings the last ball into the model does not turn the model.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "GameProcess.h"
#include "app/GameBootstrap.h"
#include "app/GameOptions.h"
#include "app/MainController.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/render/Picker.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "puzzles/PuzzleRotation.h"
#include "stage/CameraPuzzle.h"
#include "stage/Escenario.h"
#include "ui/IntefaceJuego.h"

namespace {

namespace fs = std::filesystem;

// Builds the whole game in the test process on a private data folder, then drives it with pushed
// input events and fixed time steps. Progress is saved before the game is created, the walk opens
// the puzzle, and the balls are then dragged from the panel to the slots. Every pushed event is
// followed by at least one tick before the next check. The fixture owns the folder and keeps it
// when the test fails.
class PuzzleDragRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(e2e::Assets() / "Levels" / "dataf.json")) GTEST_SKIP() << "no asset build";
        // The process id keeps runs that go on side by side apart; a leftover folder of the same
        // name is removed first.
        dir = fs::temp_directory_path() / ("inward_drag_" + std::to_string(getpid()));
        fs::remove_all(dir);
        // The last argument 0 leaves a driver already set in the environment as it is.
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }
    fs::path dir;
};

// A screen point (pixels from the bottom-left) where the puzzle camera's ray meets `target`.
std::optional<glm::vec2> WhereOnScreen(engine::Scene& scene, const engine::Camera& camera, const glm::vec2& screen,
                                       const engine::GameObject& target) {
    // Samples a grid of points 8 pixels apart, starting 4 pixels in, from the bottom row up, and
    // returns the first that hits. That point lies near the target's lower edge, not its centre,
    // and a target that falls between the samples gives nullopt. Every hit on the ray is compared,
    // so the target also counts behind another object.
    for (float y = 4.0f; y < screen.y; y += 8.0f)
        for (float x = 4.0f; x < screen.x; x += 8.0f)
            for (const engine::PickHit& hit : engine::Picker::Pick(scene, camera, {x, y}, screen, 100.0f))
                if (hit.object == &target) return glm::vec2(x, y);
    return std::nullopt;
}

TEST_F(PuzzleDragRun, TheDragThatPlacesTheLastBallDoesNotTurnTheModel) {
    // Two balls in hand, just before the rotation puzzle's limit.
    e2e::GameProcess saves(dir);
    saves.SaveProgressAt(62.9f, 2);

    engine::Engine engine;
    engine.Use<engine::Resources>().setRoot(e2e::Assets());
    GameOptions options;
    options.skipMenu = true;
    options.dataDir = (dir / "data").string();
    MainController& controller = CreateGame(engine, options);
    engine::FrameLoop loop(engine);
    auto frames = [&](int n) {
        // Steps of a sixtieth of a second: frames(120) is two seconds of game time.
        for (int i = 0; i < n; ++i) loop.Tick(1.0f / 60.0f);
    };
    auto& input = engine.Use<engine::Input>();
    const glm::vec2 screen(input.screenWidth(), input.screenHeight());
    // Flips y, because points here count from the bottom: on a screen 720 high, y = 100 is pushed
    // as 620.
    auto pointerAt = [&](const glm::vec2& p) { input.Push(engine::InputEvent::PointerAt(p.x, screen.y - p.y)); };

    frames(120);
    ASSERT_TRUE(Escenario::instance && Escenario::instance->Ready());
    input.Push(engine::InputEvent::Key(true, "Up"));
    // Walks for three seconds at most and stops on the frame the puzzle opens.
    for (int i = 0; i < 180 && !Escenario::instance->InPuzzle(); ++i) frames(1);
    input.Push(engine::InputEvent::Key(false, "Up"));
    ASSERT_TRUE(Escenario::instance->InPuzzle()) << "the walk did not reach the puzzle's limit";
    frames(150);  // the reveal
    auto* puzzle = Escenario::instance->CurrentPuzzle()->GetComponent<PuzzleRotation>();
    ASSERT_NE(puzzle, nullptr);
    ASSERT_TRUE(puzzle->ArrastrePermitido());
    // Checked before any drag, so that finding it true later shows that the second ball set it.
    ASSERT_FALSE(puzzle->started);
    ASSERT_GE(puzzle->bolas.size(), 2u);
    IntefaceJuego* panel = controller.interfaceJuego;
    ASSERT_NE(panel, nullptr);
    // The camera the game built the puzzle with.
    const CameraPuzzle* camaraPuzzle = puzzle->Servicios().camara.get();
    ASSERT_TRUE(camaraPuzzle && camaraPuzzle->camara());
    const engine::Camera& camera = *camaraPuzzle->camara();

    // Each ball: press on a ball of the panel, drag it over its slot in a few steps.
    auto dragBall = [&](const engine::GameObject& slot, bool release) {
        std::optional<glm::vec2> from;
        const auto& bolicas = panel->Bolicas();
        // Searches from the end of the panel for a slot whose "bola" child is active, so the
        // second call finds a ball that is still there.
        for (auto it = bolicas.rbegin(); it != bolicas.rend(); ++it) {
            const auto& bolica = *it;
            auto* rect = bolica ? bolica->GetComponent<engine::RectTransform>() : nullptr;
            bool hasBall = false;
            for (const auto& child : bolica->children()) hasBall = hasBall || (child->name() == "bola" && child->activeSelf());
            if (!rect || !hasBall) continue;
            const glm::vec4 r = rect->screenRect();
            from = glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
            break;
        }
        // A fatal assertion leaves only this lambda; the caller's checks of the ball count and of
        // started then end the test.
        ASSERT_TRUE(from) << "no ball on the panel";
        const auto to = WhereOnScreen(engine.scene(), camera, screen, slot);
        ASSERT_TRUE(to) << "slot " << slot.name() << " is nowhere on the screen";
        pointerAt(*from);
        frames(1);
        input.Push(engine::InputEvent::Pointer(true));
        frames(1);
        for (int i = 1; i <= 10; ++i) {
            // The tenth step has factor 1 and lands exactly on the slot's point.
            pointerAt(*from + (*to - *from) * (float(i) / 10.0f));
            frames(1);
        }
        // Without the release the button stays down, and the moves after the call belong to the
        // same press.
        if (release) {
            input.Push(engine::InputEvent::Pointer(false));
            frames(1);
        }
    };
    dragBall(*puzzle->bolas[0], true);
    ASSERT_EQ(puzzle->Data()->ballsPositioned, 1);
    frames(60);  // the panel takes the placed ball away
    // Taken once the first ball is in; both later rotation checks measure from it.
    const glm::quat before = puzzle->puzzOg->transform().rotation();
    dragBall(*puzzle->bolas[1], false);
    ASSERT_TRUE(puzzle->started) << "the second ball was not placed";
    // The same press goes on across the model.
    glm::vec2 at = input.mousePosition();
    for (int i = 0; i < 10; ++i) {
        at += glm::vec2(-25.0f, 12.0f);
        pointerAt(at);
        frames(1);
    }
    // Compared exactly, since even a small drag contribution to either angle must fail.
    EXPECT_EQ(puzzle->xDeg, 200.0f) << "the placing drag turned the model";
    EXPECT_EQ(puzzle->yDeg, 215.0f);
    EXPECT_LT(PuzzleRotation::Angulo(before, puzzle->puzzOg->transform().rotation()), 0.01f);

    // Released, a new press turns it.
    input.Push(engine::InputEvent::Pointer(false));
    // The release gets a frame of its own, so that the next press is a separate one.
    frames(1);
    input.Push(engine::InputEvent::Pointer(true));
    frames(1);
    for (int i = 0; i < 10; ++i) {
        at += glm::vec2(25.0f, 0.0f);
        pointerAt(at);
        frames(1);
    }
    input.Push(engine::InputEvent::Pointer(false));
    frames(1);
    EXPECT_LT(puzzle->xDeg, 200.0f) << "a drag after the balls turns the model";
    EXPECT_GT(PuzzleRotation::Angulo(before, puzzle->puzzOg->transform().rotation()), 1.0f);
}

}  // namespace
