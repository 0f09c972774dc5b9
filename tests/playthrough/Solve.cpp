// The puzzle solvers: plays an input script through the game's own start-up on the headless host until
// a puzzle opens, then writes the input that solves it, as a player would give it: drags of the
// collected balls from the ball panel onto the puzzle's free slots, then the kind's own moves, read
// from how the kind reads the pointer. The output is an input script of its own, the puzzle's stretch.
//
//   inward_solve --script FILE --data-dir DIR [--seed N] [--out FILE] [--puzzle ID]
// With --puzzle, the puzzles the script itself plays on the way are left to it.
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameBootstrap.h"
#include "app/GameOptions.h"
#include "playthrough/HeadlessGame.h"
#include "app/MainController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformRandom.h"
#include "engine/input/Input.h"
#include "engine/render/Picker.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/HostRunner.h"
#include "playthrough/solvers/ConnectLines.h"
#include "playthrough/solvers/LightsOut.h"
#include "playthrough/solvers/SolverKit.h"
#include "playthrough/solvers/RotateBall.h"
#include "playthrough/solvers/Rotation.h"
#include "puzzles/PuzzleConnectLines.h"
#include "puzzles/PuzzleRotateBall.h"
#include "playthrough/solvers/StopAtTime.h"
#include "puzzles/PuzzleRotation.h"
#include "puzzles/PuzzleStopAtTime.h"
#include "stage/CameraPuzzle.h"
#include "stage/Escenario.h"
#include "toolkit/Random.h"
#include "ui/IntefaceJuego.h"

namespace fs = std::filesystem;

namespace {

using namespace solve;

struct Options {
    std::string script, dataDir, out;
    std::int64_t seed = 7;
    std::string assets = INWARD_ASSET_DIR;
    std::string puzzle;  // the puzzle to solve; empty: the first that opens
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--script")
            o.script = argv[i + 1];
        else if (a == "--data-dir")
            o.dataDir = argv[i + 1];
        else if (a == "--out")
            o.out = argv[i + 1];
        else if (a == "--seed")
            o.seed = std::atoll(argv[i + 1]);
        else if (a == "--assets")
            o.assets = argv[i + 1];
        else if (a == "--puzzle")
            o.puzzle = argv[i + 1];
    }
    if (o.script.empty() || o.dataDir.empty()) {
        std::fprintf(stderr, "usage: inward_solve --script FILE --data-dir DIR [--seed N] [--out FILE] [--puzzle ID]\n");
        return 2;
    }
    setenv("ALSOFT_DRIVERS", "null", 0);
    spdlog::set_level(spdlog::level::warn);
    engine::Engine engine;
    const auto game = playthrough::BuildHeadlessGame(engine, o.assets, o.seed, o.dataDir);

    std::string solution;
    // The rotate-ball kind is played frame by frame: its sphere answers through physics.
    std::optional<solve::RotateBallPlayer> rotateBall;
    // Kinds played as they run: the solver gives the input itself and hands back what it gave.
    std::unique_ptr<StopAtTime> stopAtTime;
    engine::HostRunOptions run;
    run.headless = true;
    run.frames = 60 * 60 * 20;
    run.seed = o.seed;
    run.dataDir = o.dataDir;
    run.scriptFile = o.script;
    run.everyFrame = [&](std::int64_t) {
        const MainController* controller = game->controller.get();
        Escenario* escenario = controller ? controller->escenario : nullptr;
        if (stopAtTime) {
            if (const auto done = stopAtTime->Frame(engine, escenario)) {
                if (done->empty()) std::fprintf(stderr, "solve: the stop-at-time puzzle was not solved\n");
                solution = *done;
                stopAtTime.reset();
                engine.Quit();
            }
            return;
        }
        if (!solution.empty() || !escenario || !escenario->CurrentPuzzle()) return;
        engine::GameObject* go = escenario->CurrentPuzzle();
        const auto* base = go->GetComponent<PuzzleBase>();
        if (!base || !base->ArrastrePermitido() || !base->Data()) return;
        if (!o.puzzle.empty() && base->Data()->id != o.puzzle) return;
        if (const auto* sphere = dynamic_cast<const PuzzleRotateBall*>(base)) {
            if (!rotateBall) rotateBall.emplace();
            if (rotateBall->Frame(*sphere, engine.Use<engine::Input>())) return;
            solution = "# " + sphere->Data()->id + ": the balls from the panel onto the slot balls, then the spin.\n" +
                       rotateBall->Script();
            engine.Quit();
            return;
        }
        std::ostringstream s;
        s << "# " << base->Data()->id << ": the balls from the panel onto the free slots.\n";
        std::vector<glm::vec2> balls = PanelBalls(controller->interfaceJuego);
        std::vector<const engine::GameObject*> slots;
        // The unravel kind is a rotation kind: both are solved here.
        if (const auto* rotation = dynamic_cast<const PuzzleRotation*>(base)) slots = SlotsRotation(*rotation);
        if (const auto* lines = dynamic_cast<const PuzzleConnectLines*>(base)) slots = SlotsConnectLines(*lines);
        if (const auto* lights = dynamic_cast<const PuzzleLightsOut*>(base)) slots = SlotsLightsOut(*lights);
        if (const auto* stop = dynamic_cast<const PuzzleStopAtTime*>(base)) slots = NamedSlots(*stop, stop->bolas);
        for (std::size_t k = 0; k < slots.size(); ++k) {
            const auto at = ScreenPointOf(engine, *slots[k]);
            if (!at || balls.empty()) {
                std::fprintf(stderr, "solve: no way to slot %zu\n", k);
                continue;
            }
            // One jump from the panel onto the slot: no frame in between for the pointer to turn anything.
            s << Drag(balls.back(), *at, 1, 0.3) << "wait 1\n";
            balls.pop_back();
        }
        if (const auto* rotation = dynamic_cast<const PuzzleRotation*>(base)) s << SolveRotation(*rotation);
        if (const auto* lines = dynamic_cast<const PuzzleConnectLines*>(base)) s << SolveConnectLines(engine, *lines);
        if (const auto* lights = dynamic_cast<const PuzzleLightsOut*>(base)) s << SolveLightsOut(engine, *lights);
        if (dynamic_cast<const PuzzleStopAtTime*>(base)) {
            stopAtTime = std::make_unique<StopAtTime>(s.str());
            stopAtTime->Frame(engine, escenario);
            return;
        }
        solution = s.str();
        engine.Quit();
    };
    engine::HostRunner::Run(engine, run);
    if (solution.empty()) {
        std::fprintf(stderr, "solve: no puzzle opened\n");
        return 1;
    }
    if (o.out.empty())
        std::fputs(solution.c_str(), stdout);
    else
        std::ofstream(o.out) << solution;
    return 0;
}
