// The puzzle solvers: plays an input script through the game's own start-up on the headless host until
// a puzzle opens, then writes the input that solves it, as a player would give it: drags of the
// collected balls from the ball panel onto the puzzle's free slots, then the kind's own moves, read
// from how the kind reads the pointer. The output is an input script of its own, the puzzle's stretch.
//
//   inward_solve --script FILE --data-dir DIR [--seed N] [--out FILE]
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameBootstrap.h"
#include "app/GameOptions.h"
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
#include "puzzles/PuzzleRotation.h"
#include "stage/CameraPuzzle.h"
#include "stage/Escenario.h"
#include "toolkit/Random.h"
#include "ui/IntefaceJuego.h"

namespace fs = std::filesystem;

namespace {

constexpr float kW = 1920.0f, kH = 1080.0f;

// Script positions count from the top-left corner; the game's from the bottom-left.
std::string Move(glm::vec2 bottomLeft) {
    char line[96];
    std::snprintf(line, sizeof line, "pointer move %.2f %.2f\n", bottomLeft.x, kH - bottomLeft.y);
    return line;
}

// A straight drag in steps of one frame each, the button held from the first point to the last.
std::string Drag(glm::vec2 from, glm::vec2 to, int steps, double holdAtEnd) {
    std::string s = Move(from) + "wait 0.1\npointer down\nwait 0.1\n";
    for (int i = 1; i <= steps; ++i) s += Move(from + (to - from) * (float(i) / float(steps))) + "wait 0.0166667\n";
    char hold[48];
    std::snprintf(hold, sizeof hold, "wait %.2f\npointer up\n", holdAtEnd);
    return s + hold;
}

// Where the pointer finds `target` through the puzzle camera: the middle of the screen points whose
// ray hits it; none when no point does.
std::optional<glm::vec2> ScreenPointOf(engine::Engine& engine, const engine::GameObject& target) {
    const engine::Camera* camera = CameraPuzzle::instance ? CameraPuzzle::instance->camara() : nullptr;
    if (!camera) return std::nullopt;
    glm::vec2 sum(0.0f);
    int n = 0;
    for (float y = 0; y < kH; y += 4)
        for (float x = 0; x < kW; x += 4)
            for (const engine::PickHit& hit : engine::Picker::Pick(engine.scene(), *camera, {x, y}, {kW, kH}, 100.0f))
                if (hit.object == &target) {
                    sum += glm::vec2(x, y);
                    ++n;
                    break;
                }
    if (n == 0) return std::nullopt;
    return sum / float(n);
}

// The collected balls of the ball panel, in screen pixels from the bottom-left.
std::vector<glm::vec2> PanelBalls() {
    std::vector<glm::vec2> out;
    const MainController* controller = MainController::instance;
    if (!controller || !controller->interfaceJuego) return out;
    for (const auto& slot : controller->interfaceJuego->Bolicas()) {
        if (!slot) continue;
        const auto* rect = slot->GetComponent<engine::RectTransform>();
        if (!rect || !slot->activeInHierarchy()) continue;
        const glm::vec4 r = rect->screenRect();
        out.push_back({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    }
    return out;
}

// The rotation kind turns its model to Euler (yDeg, xDeg, 0): with the button held, xDeg falls by
// speed x 0.1 per pixel the pointer moves right and yDeg grows as much per pixel it moves up. Home and
// the half turn (180, 180) each solve one half.
std::string SolveRotation(const PuzzleRotation& puzzle) {
    const float perPixel = float(puzzle.speed) * engine::Input::kMouseAxisScale;
    std::string s = "# Turn the model home, then half a turn about both axes.\n";
    const glm::vec2 centre(kW * 0.5f, kH * 0.5f);
    const float targets[][2] = {{360.0f, 360.0f}, {540.0f, 540.0f}};
    float x = puzzle.xDeg, y = puzzle.yDeg;
    for (const auto& t : targets) {
        // Right lowers xDeg; up raises yDeg.
        const glm::vec2 move((x - t[0]) / perPixel, (t[1] - y) / perPixel);
        s += Drag(centre, centre + move, 30, 0.1) + "wait 3\n";
        x = t[0];
        y = t[1];
    }
    return s;
}

struct Options {
    std::string script, dataDir, out;
    std::int64_t seed = 7;
    std::string assets = INWARD_ASSET_DIR;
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
    }
    if (o.script.empty() || o.dataDir.empty()) {
        std::fprintf(stderr, "usage: inward_solve --script FILE --data-dir DIR [--seed N] [--out FILE]\n");
        return 2;
    }
    setenv("ALSOFT_DRIVERS", "null", 0);
    spdlog::set_level(spdlog::level::warn);
    engine::Engine engine;
    engine.Use<engine::Resources>().setRoot(o.assets);
    Quillfen::Math::Random::setSeed(o.seed);
    engine.Use<engine::PlatformRandom>().Seed(static_cast<std::uint64_t>(o.seed));
    engine.Use<engine::AudioSystem>().Open(engine::AudioSystem::Output::Default);
    GameOptions options;
    options.headless = true;
    options.seed = o.seed;
    options.dataDir = o.dataDir;
    CreateGameAfterIntro(engine, options);

    std::string solution;
    engine::HostRunOptions run;
    run.headless = true;
    run.frames = 60 * 60 * 20;
    run.seed = o.seed;
    run.dataDir = o.dataDir;
    run.scriptFile = o.script;
    run.everyFrame = [&](std::int64_t) {
        if (!solution.empty() || !Escenario::instance || !Escenario::instance->CurrentPuzzle()) return;
        engine::GameObject* go = Escenario::instance->CurrentPuzzle();
        const auto* base = go->GetComponent<PuzzleBase>();
        if (!base || !base->ArrastrePermitido() || !base->Data()) return;
        std::ostringstream s;
        s << "# " << base->Data()->id << ": the balls from the panel onto the free slots.\n";
        std::vector<glm::vec2> balls = PanelBalls();
        std::vector<const engine::GameObject*> slots;
        if (const auto* rotation = dynamic_cast<const PuzzleRotation*>(base))
            for (int i = 0; i < 2 && i < int(rotation->bolas.size()); ++i)
                if (rotation->Parpadea(i)) slots.push_back(rotation->bolas[std::size_t(i)]);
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
