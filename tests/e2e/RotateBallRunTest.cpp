// The rotate-ball puzzle in the whole game, headless, on the shipped level and the asset build. The
// saved progress puts the character a little before the puzzle's limit with three balls (written
// through the game's own records, as a player's earlier run would have left it). A player made of
// code walks into the limit, drags the three balls from the ball panel onto the slot balls, spins
// the sphere with pointer drags until every small ball is held, sits through the door and the
// flashback and walks on through the door; its input is recorded as a script, which the real binary
// then plays from the same saved state to the same end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/DataFiles.h"
#include "app/GameBootstrap.h"
#include "app/GameOptions.h"
#include "app/JsonFields.h"
#include "app/MainController.h"
#include "app/UserData.h"
#include "app/UserGameData.h"
#include "character/Personaja.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/PlatformRandom.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Screen.h"
#include "engine/window/VirtualDisplay.h"
#include "objects/RecuerdoGravedad.h"
#include "objects/ZonaGravedadRecuerdo.h"
#include "puzzles/PuzzleRotateBall.h"
#include "playthrough/solvers/RotateBall.h"
#include "stage/CameraPuzzle.h"
#include "stage/Escenario.h"
#include "stage/PuzzleData.h"
#include "support/GameBinary.h"
#include "toolkit/Random.h"
#include "ui/IntefaceJuego.h"

namespace fs = std::filesystem;

namespace {

using inward_test::Assets;
using inward_test::ReadText;

constexpr float kAntesDelLimite = 270.0f;  // the limit of puzzle_esfera stops the walk at 271.14
constexpr std::int64_t kSeed = 7;

// The rotate-ball puzzle the stage has open, if any.
PuzzleRotateBall* PuzzleAbierto() {
    Escenario* e = Escenario::instance;
    engine::GameObject* go = e ? e->CurrentPuzzle() : nullptr;
    return go ? go->GetComponent<PuzzleRotateBall>() : nullptr;
}

// What the code player does, frame by frame.
class Jugador {
public:
    explicit Jugador(engine::Engine& engine) : engine_(engine), input_(engine.Use<engine::Input>()) {}

    enum class Fase { Esperar, Andar, Revelado, Jugar, Salida, Cruzar, Fin };

    void Frame(std::int64_t frame) {
        Escenario* escenario = Escenario::instance;
        PuzzleRotateBall* puzzle = PuzzleAbierto();
        switch (fase) {
            case Fase::Esperar:
                if (frame >= 150) {
                    Key(true, "Up");
                    fase = Fase::Andar;
                }
                break;
            case Fase::Andar:
                if (escenario && escenario->InPuzzle()) {
                    Key(false, "Up");
                    abierto = frame;
                    fase = Fase::Revelado;
                } else if (frame > 150 + 60 * 10) {
                    fase = Fase::Fin;  // never reached the limit
                }
                break;
            case Fase::Revelado:
                if (puzzle && puzzle->ArrastrePermitido()) fase = Fase::Jugar;
                break;
            case Fase::Jugar:
                // The hand drags the three balls in, then spins until every small ball is held.
                if (!puzzle) {
                    fase = Fase::Fin;
                } else if (empezado > 0 && frame - empezado > 60 * 180) {
                    fase = Fase::Fin;
                } else {
                    if (puzzle->started && empezado < 0) empezado = frame;
                    if (!mano_.Frame(*puzzle, input_)) {
                        resuelto = frame;
                        fase = Fase::Salida;
                    }
                }
                break;
            case Fase::Salida:
                // The flashback gives the controls back.
                if (escenario && !escenario->InPuzzle() && escenario->personaja && escenario->personaja->ButtonsEnabled()) {
                    Key(true, "Up");
                    devuelto = frame;
                    fase = Fase::Cruzar;
                } else if (frame - resuelto > 60 * 60) {
                    fase = Fase::Fin;
                }
                break;
            case Fase::Cruzar:
                if (frame - devuelto >= 60 * 3) {
                    Key(false, "Up");
                    fase = Fase::Fin;
                }
                break;
            case Fase::Fin:
                if (++fin == 30) engine_.Quit();
                break;
        }
    }

    Fase fase = Fase::Esperar;
    std::int64_t abierto = -1, empezado = -1, resuelto = -1, devuelto = -1;

private:

    void Key(bool down, const char* name) { input_.Push(engine::InputEvent::Key(down, name)); }

    engine::Engine& engine_;
    engine::Input& input_;
    solve::RotateBallPlayer mano_;
    int fin = 0;
};

class EsferaRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!inward_test::HaveAssets())
            GTEST_SKIP() << "no asset build at " << Assets() << " (build the assets target or set INWARD_E2E_ASSETS)";
        dir = inward_test::FolderForThisTest("inward_esfera");
    }
    void TearDown() override {
        if (!HasFailure() && !dir.empty()) fs::remove_all(dir);
    }

    // The saved state of a player a little before the puzzle, with three balls carried and the four
    // puzzles on the way there solved (the ball panel sizes itself for the next unsolved one).
    static void Guardado(const fs::path& data) {
        fs::create_directories(data / "data");
        UserGameData progress;
        progress.lastZ = kAntesDelLimite;
        progress.balls = 3;
        DataFiles::Save(data / "data" / "dataugd.json", progress.ToJson().dump());
        nlohmann::json puzzles = nlohmann::json::parse(ReadText(Assets() / "Levels" / "datap.json"));
        for (auto& record : puzzles["array"]) {
            PuzzleData p = PuzzleData::FromJson(record);
            if (p.id == "puzzle_esfera") break;
            p.solved = p.solved1 = p.solved2 = true;
            p.ballsPositioned = p.requiredBalls;
            record = p.ToJson();
        }
        DataFiles::Save(data / "data" / "datap.json", puzzles.dump());
        DataFiles::Save(data / "data" / "dataf.json", ReadText(Assets() / "Levels" / "dataf.json"));
    }

    // The real binary from the saved state in data, on the script.
    inward_test::RunResult Binary(const fs::path& data, const fs::path& script, const std::string& flags = "--headless",
                                  const std::string& env = inward_test::kNoDisplay) const {
        inward_test::GameCommand command;
        command.args = flags + " --skip-menu --script " + script.string();
        command.data = data;
        command.out = dir;
        command.env = env;
        return inward_test::RunGame(command);
    }

    fs::path dir;
};

TEST_F(EsferaRun, APointerPlayerOpensTheSphereSolvesItAndWalksThroughItsDoorAndTheBinaryReplaysIt) {
    const fs::path script = dir / "esfera.txt";
    Guardado(dir / "a");
    setenv("ALSOFT_DRIVERS", "null", 0);
    Jugador::Fase fase;
    float zFinal = 0.0f;
    std::int64_t abierto = 0, empezado = 0, resuelto = 0;
    {
        // As main builds the headless game: seeds, null sound, the real bootstrap, the host's services.
        engine::Engine engine;
        engine.Use<engine::Resources>().setRoot(Assets());
        Quillfen::Math::Random::setSeed(kSeed);
        engine.Use<engine::PlatformRandom>().Seed(static_cast<std::uint64_t>(kSeed));
        engine.Use<engine::AudioSystem>().Open(engine::AudioSystem::Output::Default);
        GameOptions options;
        options.headless = true;
        options.skipMenu = true;
        options.seed = kSeed;
        options.dataDir = (dir / "a").string();
        CreateGame(engine, options);
        engine::Input& input = engine.Use<engine::Input>();
        engine.Use<engine::Screen>();
        engine::ImageFile::RegisterLoaders(engine.Use<engine::Resources>());
        Jugador jugador(engine);
        {
            engine::InputRecorder recorder(input, script.string());
            engine::HeadlessHost host(engine, kSeed);
            host.Run(60 * 400, [&](std::int64_t frame) { jugador.Frame(frame); });
        }
        fase = jugador.fase;
        abierto = jugador.abierto;
        empezado = jugador.empezado;
        resuelto = jugador.resuelto;
        ASSERT_NE(Escenario::instance, nullptr);
        zFinal = Escenario::instance->Z();
        const PuzzleData* data = Escenario::instance->GetPuzzleData("puzzle_esfera");
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->solved);
        EXPECT_EQ(data->ballsPositioned, 3);
        if (MainController::instance) MainController::instance->OnRunEnded();
    }
    ASSERT_EQ(fase, Jugador::Fase::Fin);
    ASSERT_GT(abierto, 0) << "the walk reached the puzzle's limit";
    ASSERT_GT(empezado, abierto) << "the three balls went in";
    ASSERT_GT(resuelto, empezado) << "the sphere was solved";
    std::printf("[ esfera ] opened at frame %lld, balls placed %.1f s later, solved %.1f s after that\n",
                static_cast<long long>(abierto), double(empezado - abierto) / 60.0, double(resuelto - empezado) / 60.0);
    EXPECT_LT(resuelto - empezado, 60 * 120) << "two minutes of spinning at most";
    EXPECT_GT(zFinal, 273.0f) << "walked on through puerta_puzzle_esfera";
    std::ofstream(script, std::ios::app) << "wait 0.5\nquit\n";
    // The part from the frame the puzzle opened (the first "key up Up") on, for playthrough scripts.
    if (const char* segment = std::getenv("INWARD_ESFERA_SEGMENT")) {
        const std::string text = ReadText(script);
        const auto from = text.find("key up Up");
        std::ofstream(segment) << "# puzzle_esfera from the frame it opens: the three balls, the spin, the door\n"
                               << text.substr(from == std::string::npos ? 0 : from);
    }

    // The real binary plays the recorded script from the same saved state; and again started up to
    // half a second later, so that the puzzle opens at every phase of the physics steps against the
    // frames (as it does when a player arrives at another moment): the same pointer path still solves it.
    const std::string recorded = ReadText(script);
    for (int retraso : {0, 1, 2, 3, 4, 5, 30}) {
        SCOPED_TRACE("started " + std::to_string(retraso) + " frames later");
        const fs::path data = dir / ("b" + std::to_string(retraso));
        Guardado(data);
        const fs::path shifted = dir / ("esfera_" + std::to_string(retraso) + ".txt");
        std::ofstream(shifted) << (retraso ? "wait " + std::to_string(retraso / 60.0) + "\n" : std::string()) << recorded;
        const inward_test::RunResult run = Binary(data, shifted, "--headless --seed " + std::to_string(kSeed));
        ASSERT_EQ(run.code, 0) << run.log;
        const auto& snapshot = run.state;
        ASSERT_FALSE(snapshot.is_discarded()) << run.log;
        EXPECT_EQ(snapshot["puzzles"]["puzzle_esfera"], true);
        EXPECT_EQ(snapshot["inPuzzle"], false);
        EXPECT_EQ(snapshot["balls"], 0);
        EXPECT_GT(snapshot["z"].get<float>(), 273.0f) << "through the door";
        if (retraso == 0) {
            EXPECT_NEAR(snapshot["z"].get<float>(), zFinal, 1e-3f) << "the replay ends where the recorded run did";
        }
        EXPECT_EQ(run.log.find("cannot start"), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("not built yet"), std::string::npos) << run.log;
    }
}


TEST_F(EsferaRun, TheRealWindowShowsTheSphereItsSmallBallsAndTheSlots) {
    inward_test::VirtualDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.why();
    Guardado(dir / "a");
    const fs::path shot = dir / "esfera.png", script = dir / "ventana.txt";
    // Into the limit, then the 3 s reveal; no ball placed yet, so the three slot balls show free.
    std::ofstream(script) << "wait 2.5\nkey down Up\nwait 1.5\nkey up Up\nwait 4\nscreenshot " << shot.string()
                          << "\nwait 0.1\nquit\n";
    const inward_test::RunResult run =
        Binary(dir / "a", script, "--windowed", "DISPLAY=" + display.name() + " ALSOFT_DRIVERS=null");
    ASSERT_EQ(run.code, 0) << run.log;
    auto picture = engine::ImageFile::Load(shot);
    ASSERT_TRUE(picture) << run.log;
    if (const char* keep = std::getenv("INWARD_KEEP_SCREENSHOTS")) fs::copy_file(shot, fs::path(keep) / "esfera.png", fs::copy_options::overwrite_existing);
    // The middle of the picture below the pointer's tutorial card (which covers the sphere's top from
    // the screen's top margin down to just above the centre): the sphere's blue-grey, the light blue
    // of the small balls there (two of the four) and the free slot balls' dark grey (three), and the
    // rings round the sockets.
    const int w = picture->width(), h = picture->height();
    int esfera = 0, azules = 0, grises = 0, muestras = 0;
    for (int y = h / 2; y < 3 * h / 4; y += 2)
        for (int x = w / 3; x < 2 * w / 3; x += 2) {
            const glm::vec4 c = picture->GetPixel(x, y);
            ++muestras;
            if (c.b > 0.75f && c.g > 0.55f && c.r < 0.55f) ++azules;
            else if (std::abs(c.r - c.g) < 0.06f && std::abs(c.g - c.b) < 0.08f && c.r > 0.12f && c.r < 0.42f) ++grises;
            else if (c.b > c.r + 0.12f && c.b > 0.35f) ++esfera;
        }
    EXPECT_GT(esfera, muestras / 6) << "the sphere fills the middle";
    EXPECT_GT(azules, 100) << "the small balls that take no collected ball";
    EXPECT_GT(grises, 100) << "the three free slot balls";
}


TEST_F(EsferaRun, TheCommittedPointerPathSolvesItForAWalkThatArrivesAtAnotherMoment) {
    // The playthroughs' path: the walk lets go of Up a little after the puzzle has opened, not on
    // the frame it opens, so everything after comes a few frames later than it was recorded.
    const std::string segment = ReadText(fs::path(INWARD_SOURCE_DIR) / "tests/e2e/scripts/puzzle_esfera.txt");
    ASSERT_NE(segment.find("key up Up"), std::string::npos);
    for (const char* andar : {"1.2", "1.45"}) {
        SCOPED_TRACE(andar);
        const fs::path data = dir / (std::string("c") + andar);
        Guardado(data);
        const fs::path script = dir / "llegada.txt";
        std::ofstream(script) << "wait 2.5\nkey down Up\nwait " << andar << "\n" << segment << "wait 0.5\nquit\n";
        const inward_test::RunResult run = Binary(data, script);
        ASSERT_EQ(run.code, 0) << run.log;
        const auto& snapshot = run.state;
        ASSERT_FALSE(snapshot.is_discarded()) << run.log;
        EXPECT_EQ(snapshot["puzzles"]["puzzle_esfera"], true);
        EXPECT_GT(snapshot["z"].get<float>(), 273.0f) << "through the door";
    }
}


TEST_F(EsferaRun, EscapeLeavesThePuzzleAndGivesTheControlsBackWithTheBallsCarried) {
    Guardado(dir / "a");
    const fs::path script = dir / "escape.txt";
    std::ofstream(script) << "wait 2.5\nkey down Up\nwait 1.2\nkey up Up\nwait 4\nkey down Escape\nwait 0.1\n"
                             "key up Escape\nwait 1.5\nquit\n";
    const inward_test::RunResult run = Binary(dir / "a", script);
    ASSERT_EQ(run.code, 0) << run.log;
    const auto& snapshot = run.state;
    ASSERT_FALSE(snapshot.is_discarded()) << run.log;
    EXPECT_EQ(snapshot["inPuzzle"], false) << run.log;
    EXPECT_EQ(snapshot["buttonsEnabled"], true);
    EXPECT_EQ(snapshot["paused"], false) << "Escape in a puzzle opens no pause menu";
    EXPECT_EQ(snapshot["balls"], 3);
    EXPECT_EQ(snapshot["puzzles"]["puzzle_esfera"], false);
}

}  // namespace

namespace {

// The door flash behind the sphere, frame by frame from the moment the puzzle opens: its tone and the
// animator's state, in the game built by the real bootstrap from a data folder with these settings.
struct FlashVisto {
    std::vector<float> tonos;
    std::string estado;
};

FlashVisto VerFlash(const fs::path& data, bool reduceFlashing) {
    UserData ajustes;
    ajustes.lang = "en";
    ajustes.version = MainController::VERSION;
    ajustes.reduceFlashing = reduceFlashing;
    DataFiles::Save(data / "data" / "datau.json", JsonFields::Dump(ajustes.ToJson()));
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::Engine engine;
    engine.Use<engine::Resources>().setRoot(Assets());
    engine.Use<engine::AudioSystem>().Open(engine::AudioSystem::Output::Default);
    GameOptions options;
    options.headless = true;
    options.skipMenu = true;
    options.seed = kSeed;
    options.dataDir = data.string();
    CreateGame(engine, options);
    engine::Input& input = engine.Use<engine::Input>();
    engine.Use<engine::Screen>();
    engine::ImageFile::RegisterLoaders(engine.Use<engine::Resources>());
    FlashVisto visto;
    bool soltado = false;
    {
        engine::HeadlessHost host(engine, kSeed);
        host.Run(60 * 12, [&](std::int64_t frame) {
            if (frame == 150) input.Push(engine::InputEvent::Key(true, "Up"));
            PuzzleRotateBall* puzzle = PuzzleAbierto();
            if (!puzzle) return;
            if (!soltado) input.Push(engine::InputEvent::Key(false, "Up"));
            soltado = true;
            engine::GameObject* flash = puzzle->Flashpuerta();
            auto* r = flash ? flash->GetComponent<engine::SpriteRenderer>() : nullptr;
            auto* animator = flash ? flash->GetComponent<engine::Animator>() : nullptr;
            if (!r || !animator) return;
            visto.tonos.push_back(r->color().r);
            visto.estado = animator->currentState();
        });
    }
    if (MainController::instance) MainController::instance->OnRunEnded();
    return visto;
}

}  // namespace

TEST_F(EsferaRun, WithReducedFlashingTheDoorFlashDimsSlowlyInsteadOfPulsing) {
    Guardado(dir / "normal");
    const FlashVisto normal = VerFlash(dir / "normal", false);
    ASSERT_GT(normal.tonos.size(), 60u * 5) << "the puzzle opened with its door flash";
    EXPECT_EQ(normal.estado, "flashpuertaanim") << "as authored, the flash pulses";
    EXPECT_FLOAT_EQ(*std::min_element(normal.tonos.begin(), normal.tonos.end()), 1.0f);

    Guardado(dir / "reducido");
    const FlashVisto reducido = VerFlash(dir / "reducido", true);
    ASSERT_GT(reducido.tonos.size(), 60u * 5) << "the puzzle opened with its door flash";
    EXPECT_EQ(reducido.estado, "flashpuerta_idle") << "its still frame, no pulse";
    const auto [menor, mayor] = std::minmax_element(reducido.tonos.begin(), reducido.tonos.end());
    EXPECT_NEAR(*menor, PuzzleBase::TONO_FLASH, 0.02f) << "it dims all the way";
    EXPECT_GT(*mayor, 0.98f);
    // Slowly: the largest change from one frame to the next is a small part of the swing.
    float paso = 0.0f;
    for (std::size_t i = 1; i < reducido.tonos.size(); ++i)
        paso = std::max(paso, std::abs(reducido.tonos[i] - reducido.tonos[i - 1]));
    EXPECT_LT(paso, (1.0f - PuzzleBase::TONO_FLASH) / 60.0f) << "no faster than a swing over a second";
    // And it comes back after its darkest.
    EXPECT_GT(*std::max_element(menor, reducido.tonos.end()), *menor + 0.3f);
}
