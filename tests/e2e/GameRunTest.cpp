// Whole-game runs of the real binary on the real asset build: it plays the intro into the title screen or, with
// --skip-menu, into the walkable stage, walks where the script says, saves however the run ends,
// rebuilds a damaged save, resumes a saved depth, and draws the panels.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameRunFixture.h"
#include "app/DataFiles.h"
#include "app/GameBootstrap.h"
#include "app/GameOptions.h"
#include "app/MainController.h"
#include "app/UserData.h"
#include "app/UserGameData.h"
#include "character/GameInputManager.h"
#include "character/Personaja.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "engine/window/VirtualDisplay.h"
#include "puzzles/EscenarioPuzzle.h"
#include "puzzles/PuzzleBase.h"
#include "puzzles/ServiciosPuzzle.h"
#include "stage/CameraController.h"
#include "stage/CameraPuzzle.h"
#include "stage/Escenario.h"
#include "stage/PuzzleData.h"
#include "toolkit/tweens/Juggler.h"
#include "ui/AlwaysOnTopCustomMousePointer.h"
#include "ui/IntefaceJuego.h"
#include "ui/MenuIngame.h"
#include "ui/MenuPrincipal.h"
#include "ui/UIButtonLateral.h"

using namespace e2e;

TEST_F(GameRun, AFreshStartWalksForwardIntoTheNextPanel) {
    // Two seconds held once play has started: about 2.2 depth units past the first run's 0.2.
    const RunResult r = Headless(std::string(kHastaJugar) + "key down Up\nwait 2\nkey up Up\nwait 0.5\nquit\n");
    ASSERT_EQ(r.code, 0) << r.log;
    ASSERT_TRUE(r.state.is_object()) << "no snapshot written\n" << r.log;
    EXPECT_EQ(r.state["screen"], "play") << r.log;
    EXPECT_EQ(r.state["buttonsEnabled"], true);
    EXPECT_EQ(r.state["paused"], false);
    EXPECT_EQ(r.state["posicion"], 1) << "still facing into the picture";
    // Four and a half seconds of waits, and the frame that runs the quit.
    EXPECT_EQ(r.state["frames"], 271);
    EXPECT_NE(r.log.find("Headless run ended after 271 frames"), std::string::npos) << "the host's own count";
    EXPECT_NEAR(r.state["z"].get<float>(), 0.2f + kSpeedAndar * 2.0f, 0.25f) << r.state.dump();
    EXPECT_TRUE(WindowAroundTheCharacter(r.state)) << r.state.dump();
    EXPECT_EQ(r.state["window"][0], 2) << "walked past the first panel";
    EXPECT_FALSE(r.state["puzzles"].empty()) << "the level's puzzles are listed";
    for (const char* file : {"datau.json", "dataugd.json", "dataf.json", "datap.json"})
        EXPECT_TRUE(fs::exists(Saves() / file)) << file << " made on the first run";
    EXPECT_EQ(r.log.find("The main menu is not built yet"), std::string::npos) << "--skip-menu: no menu line";
}

TEST_F(GameRun, NoInputBeforeTheLoadingOverlayHasFaded) {
    // Held from 0.5 s, while the overlay still covers the stage: nothing moves until play starts.
    const RunResult r = Headless("wait 0.5\nkey down Up\nwait 0.5\nkey up Up\nquit\n");
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_EQ(r.state["buttonsEnabled"], false);
    EXPECT_NEAR(r.state["z"].get<float>(), 0.2f, 1e-4f);
}

TEST_F(GameRun, TurningRoundWalksBackAndStopsAtTheLevelsNearEnd) {
    // 1.65 units in, then about-turn and two seconds towards the viewer: more than the way back.
    const RunResult r = Headless(std::string(kHastaJugar) +
                                 "key down Up\nwait 1.5\nkey up Up\nwait 0.3\nkey down Down\nwait 2\nkey up "
                                 "Down\nwait 0.5\nquit\n");
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_EQ(r.state["posicion"], 0) << "facing the viewer";
    EXPECT_NEAR(r.state["z"].get<float>(), 0.1f, 1e-4f) << "held at the near end, never before it";
    EXPECT_EQ(r.state["window"], nlohmann::json({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(r.state["buttonsEnabled"], true) << "the turn gave input back";
}

TEST_F(GameRun, WithoutSkipMenuTheIntroPlaysThenTheTitleShowsAndAKeyHandsOverToPlay) {
    // The intro: a second's fade, the 14 s video, a second's fade, then the game is built.
    const RunResult intro = Headless("wait 5\nquit\n", "");
    ASSERT_EQ(intro.code, 0) << intro.log;
    EXPECT_EQ(intro.state["screen"], "loading") << intro.log;
    EXPECT_EQ(intro.log.find("Exception"), std::string::npos) << intro.log;

    // The title waits for a key for as long as it takes, the character without input behind it.
    const RunResult title = Headless(std::string(kHastaTitulo) + "wait 3\nquit\n", "");
    ASSERT_EQ(title.code, 0) << title.log;
    EXPECT_EQ(title.state["screen"], "title") << title.log;
    EXPECT_EQ(title.state["buttonsEnabled"], false);
    EXPECT_EQ(title.log.find("The main menu is not built yet"), std::string::npos) << title.log;
    EXPECT_EQ(title.log.find("The run ends in free play"), std::string::npos) << "nothing to save on the title";

    // A key on the title opens the eyes; seven seconds of zoom and fade later play has started.
    const RunResult play =
        Headless(std::string(kHastaTitulo) + "key down Space\nwait 0.1\nkey up Space\nwait 8\nquit\n", "--log-level debug");
    ASSERT_EQ(play.code, 0) << play.log;
    EXPECT_EQ(play.state["screen"], "play") << play.log;
    EXPECT_EQ(play.state["buttonsEnabled"], true);
    // A debug line, not a warning.
    EXPECT_NE(play.log.find("debug CheckInit!!"), std::string::npos) << "the title's hand-over runs";
}

// The intro is seen once: quitting during it leaves it to play again, watching it to the end (or
// skipping it) is remembered in the settings, and every later launch goes from its cover straight
// to the loading, so the title comes while a first launch would still be showing the video.
TEST_F(GameRun, TheIntroPlaysUntilSeenOnceThenLaunchesGoStraightToTheLoading) {
    const auto introSeen = [this] {
        const auto text = DataFiles::Load(Saves() / "datau.json");
        return text && UserData::Parse(*text).introSeen;
    };
    const RunResult quitDuring = Headless("wait 5\nquit\n", "");
    ASSERT_EQ(quitDuring.code, 0) << quitDuring.log;
    EXPECT_EQ(quitDuring.state["screen"], "loading");
    EXPECT_FALSE(introSeen()) << "left during the video: not seen";

    const RunResult again = Headless("wait 5\nquit\n", "");
    EXPECT_EQ(again.state["screen"], "loading") << "still playing on the second launch";
    EXPECT_EQ(again.log.find("the intro was seen before"), std::string::npos) << again.log;

    const RunResult watched = Headless(std::string(kHastaTitulo) + "quit\n", "");
    ASSERT_EQ(watched.code, 0) << watched.log;
    EXPECT_EQ(watched.state["screen"], "title") << watched.log;
    EXPECT_TRUE(introSeen()) << "played to its end";

    const RunResult later = Headless("wait 6\nquit\n", "");
    ASSERT_EQ(later.code, 0) << later.log;
    EXPECT_NE(later.log.find("the intro was seen before; straight to the loading"), std::string::npos) << later.log;
    EXPECT_EQ(later.state["screen"], "title") << "the title six seconds in: no video before it";
    EXPECT_TRUE(introSeen()) << "the settings keep it";
}

TEST_F(GameRun, TheEndOfTheRunSavesFreePlayAndTheNextRunResumesThere) {
    // Ended from the script and by the frame count: either way the walk is saved at its last depth.
    struct Case {
        const char* name;
        std::string script;
        std::string flags;
    };
    const std::string walk = std::string(kHastaJugar) + "key down Up\nwait 1.5\nkey up Up\nwait 0.2\n";
    const Case cases[] = {
        {"quit from the script", walk + "quit\n", "--skip-menu"},
        {"frame count reached", walk + "wait 10\n", "--skip-menu --frames 240"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Data());
        const RunResult r = Headless(c.script, c.flags);
        ASSERT_EQ(r.code, 0) << r.log;
        ASSERT_EQ(r.state["buttonsEnabled"], true) << "ended in free play";
        const float walkedTo = r.state["z"].get<float>();
        ASSERT_GT(walkedTo, 1.0f) << "walked";
        EXPECT_NE(r.log.find("The run ends in free play: level state and progress saved"), std::string::npos);
        const auto progress = DataFiles::Load(Saves() / "dataugd.json");
        ASSERT_TRUE(progress);
        EXPECT_FLOAT_EQ(UserGameData::Parse(*progress).lastZ, walkedTo);

        const RunResult next = Headless("wait 0.2\nquit\n");
        ASSERT_EQ(next.code, 0) << next.log;
        EXPECT_FLOAT_EQ(next.state["z"].get<float>(), walkedTo) << next.log;
        EXPECT_TRUE(WindowAroundTheCharacter(next.state)) << next.state.dump();
        EXPECT_EQ(next.log.find("The run ends in free play"), std::string::npos) << "no save before play starts";
    }
}

TEST_F(GameRun, EscapeInPlayOpensThePauseMenuAndNothingMoreIsSavedAtTheEnd) {
    const RunResult r = Headless(std::string(kHastaJugar) + "key down Escape\nwait 0.1\nkey up Escape\nwait 1\nquit\n");
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_EQ(r.state["screen"], "paused") << r.log;
    EXPECT_EQ(r.state["paused"], true);
    EXPECT_EQ(r.state["buttonsEnabled"], false);
    EXPECT_EQ(r.log.find("The run ends in free play"), std::string::npos) << "the pause saved already";
}

TEST_F(GameRun, WalkingIntoAPuzzlesLimitOpensThePuzzle) {
    // A little before the limit of the lights puzzle, in the panel of order 76.
    fs::create_directories(Saves());
    UserGameData progress;
    progress.lastZ = 149.0f;
    DataFiles::Save(Saves() / "dataugd.json", progress.ToJson().dump());
    const RunResult r = Headless(std::string(kHastaJugar) + "key down Up\nwait 1\nkey up Up\nwait 3\nquit\n");
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_EQ(r.state["inPuzzle"], true) << r.log;
    EXPECT_EQ(r.state["buttonsEnabled"], false) << "the puzzle has the input";
    EXPECT_EQ(r.state["puzzles"]["puzzle_luces"], false);
    EXPECT_EQ(r.log.find("No puzzle camera"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("template of the puzzles is missing"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("The run ends in free play"), std::string::npos) << "inside a puzzle nothing is saved";
}

TEST_F(GameRun, TheFirstEndingRollsTheCreditsAndReturnsToTheTitle) {
    // Just before the first ending's limit; the walk takes the character into it.
    struct Case {
        const char* wait;
        const char* screen;
    };
    const Case cases[] = {
        {"0.3", "ending"},
        {"20", "credits"},
        // The soft reset rebuilds the stage from the saved files: back at the saved depth.
        {"60", "title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        fs::remove_all(Data());
        fs::create_directories(Saves());
        UserGameData progress;
        progress.lastZ = 322.8f;
        DataFiles::Save(Saves() / "dataugd.json", progress.ToJson().dump());
        const RunResult r =
            Headless(std::string(kHastaJugar) + "key down Up\nwait 1.5\nkey up Up\nwait " + c.wait + "\nquit\n");
        ASSERT_EQ(r.code, 0) << r.log;
        EXPECT_EQ(r.state["screen"], c.screen) << r.log;
        EXPECT_EQ(r.state["buttonsEnabled"], false);
        EXPECT_EQ(r.log.find("No end screens"), std::string::npos);
        EXPECT_EQ(r.log.find("No closing credits"), std::string::npos);
    }
}

TEST_F(GameRun, ASavedDepthResumesWithTheWindowAroundIt) {
    // Progress saved at depth 7.3: the window is built from order 3 and turned once to 4..11.
    fs::create_directories(Saves());
    UserGameData progress;
    progress.lastZ = 7.3f;
    DataFiles::Save(Saves() / "dataugd.json", progress.ToJson().dump());
    const RunResult r = Headless("wait 0.2\nquit\n");
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_NEAR(r.state["z"].get<float>(), 7.3f, 1e-4f) << r.log;
    EXPECT_EQ(r.state["window"], nlohmann::json({4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(GameRun, TheBootstrapLeavesNoCollaboratorUnwiredAndTakesItsViewsAwayWithTheGame) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Outlives the game, as the stage's records do not need to: the puzzle only points at it.
    PuzzleData data;
    data.id = "puzzle_luces";
    data.type = PuzzleData::TYPE::LIGHTS_OUT;
    data.requiredBalls = 3;
    ServiciosPuzzle servicios;
    {
        engine::Engine engine;
        engine.Use<engine::Resources>().setRoot(Assets());
        GameOptions options;
        options.dataDir = Data().string();
        MainController& controller = CreateGame(engine, options);
        std::string faltas;
        for (const std::string& falta : controller.wiringErrors) faltas += falta + "\n";
        EXPECT_TRUE(controller.wiringErrors.empty()) << faltas;
        ASSERT_NE(controller.escenario, nullptr);
        EXPECT_EQ(controller.escenario->aplicacion, &controller);
        // The stage and the title move the one camera that draws the stage.
        ASSERT_TRUE(controller.escenario->camara);
        EXPECT_EQ(controller.escenario->camara->gameObject().name(), "Main Camera");
        ASSERT_NE(controller.menuPrincipal, nullptr);
        EXPECT_EQ(controller.menuPrincipal->camara.get(), controller.escenario->camara.get());
        // The tweens' scheduler is the game's own object, built with it rather than on the first tween.
        ASSERT_NE(Quillfen::Tweens::Juggler::Live(), nullptr);
        EXPECT_EQ(&Quillfen::Tweens::Juggler::Live()->gameObject(), engine.scene().Find("Juggler"));

        // A puzzle the stage opens is built with the game's own stage, interface, sound, camera and input.
        engine::GameObject& go = engine.scene().CreateGameObject(data.id);
        std::string why;
        ASSERT_TRUE(controller.escenario->iniciaPuzzle(go, data, why)) << why;
        const auto* puzzle = go.GetComponent<PuzzleBase>();
        ASSERT_NE(puzzle, nullptr);
        servicios = puzzle->Servicios();
        ASSERT_EQ(servicios.Faltas(), "");
        EXPECT_EQ(servicios.escenario->Progreso(), &controller.userGameData);
        EXPECT_EQ(servicios.camara->gameObject().name(), "CameraPuzzle");
        EXPECT_TRUE(servicios.camara->camara()->enabled()) << "the visit shows through the puzzle camera";
        EXPECT_EQ(servicios.input.get(), controller.escenario->personaja->input.get()) << "the character's input";
    }
    // Nothing outlives the game it was built for.
    EXPECT_EQ(servicios.Faltas(), "escenario, interfaz, sonido, camara, input");
    EXPECT_EQ(Quillfen::Tweens::Juggler::Live(), nullptr);
}

namespace {

// Every component of type T in the scene, shown or not.
template <class T>
std::vector<T*> AllOf(const engine::Scene& scene) {
    std::vector<T*> found;
    for (const auto& root : scene.roots()) root->GetComponentsInChildren<T>(found, true);
    return found;
}

}  // namespace

// Every reader of a key or the pointer reads the one mapper the bootstrap built; one left without it is
// named, where before it would have read a global mapper (or silently none).
TEST_F(GameRun, EveryInputReaderIsHandedTheGamesMapperAndOneWithoutItIsReported) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::Engine engine;
    engine.Use<engine::Resources>().setRoot(Assets());
    GameOptions options;
    options.dataDir = Data().string();
    MainController& controller = CreateGame(engine, options);
    engine::Scene& scene = engine.scene();
    EXPECT_EQ(LectoresSinInput(scene), std::vector<std::string>{});
    ASSERT_NE(controller.escenario, nullptr);
    Personaja& personaja = *controller.escenario->personaja;
    const GameInputManager* mando = personaja.input.get();
    ASSERT_NE(mando, nullptr);
    EXPECT_TRUE(mando->inPuzzle) << "the mapper knows when the stage is in a puzzle";

    const std::vector<UIButtonLateral*> flechas = AllOf<UIButtonLateral>(scene);
    const std::vector<MenuIngame*> pausas = AllOf<MenuIngame>(scene);
    ASSERT_FALSE(flechas.empty()) << "the settings screen has its arrows";
    ASSERT_EQ(pausas.size(), 1u);
    ASSERT_NE(controller.interfaceJuego, nullptr);
    ASSERT_NE(controller.menuPrincipal, nullptr);
    auto* puntero = controller.cursor ? controller.cursor->GetComponent<AlwaysOnTopCustomMousePointer>() : nullptr;
    ASSERT_NE(puntero, nullptr);

    struct Case {
        engine::Ref<GameInputManager>* input;
        std::string name;
    };
    const Case cases[] = {
        {&personaja.input, "Personaja(Personaja)"},
        {&controller.interfaceJuego->input, "IntefaceJuego(" + controller.interfaceJuego->gameObject().name() + ")"},
        {&controller.menuPrincipal->input, "MenuPrincipal(" + controller.menuPrincipal->gameObject().name() + ")"},
        {&pausas[0]->input, "MenuIngame(" + pausas[0]->gameObject().name() + ")"},
        {&flechas.back()->input, "UIButtonLateral(" + flechas.back()->gameObject().name() + ")"},
        {&puntero->input, "AlwaysOnTopCustomMousePointer(" + puntero->gameObject().name() + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.input->get(), mando) << "the one mapper";
        *c.input = nullptr;
        EXPECT_EQ(LectoresSinInput(scene), std::vector<std::string>{c.name});
        *c.input = const_cast<GameInputManager*>(mando);
    }
    // A reader made after the start-up without being handed the mapper.
    engine::GameObject& nueva = scene.CreateGameObject("btNueva");
    nueva.AddComponent<UIButtonLateral>();
    EXPECT_EQ(LectoresSinInput(scene), std::vector<std::string>{"UIButtonLateral(btNueva)"});
}

TEST_F(GameRun, LosingFocusWhileWalkingSavesAndTheNextRunResumesThere) {
    // The game in this process, so that the test can take the focus away as the window host does.
    float savedAt = 0.0f;
    setenv("ALSOFT_DRIVERS", "null", 0);  // no sound card needed
    {
        engine::Engine engine;
        engine.Use<engine::Resources>().setRoot(Assets());
        GameOptions options;
        options.skipMenu = true;
        options.dataDir = Data().string();
        CreateGame(engine, options);
        engine::FrameLoop loop(engine);
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) loop.Tick(1.0f / 60.0f);
        };
        frames(120);  // the stage's Init and the loading overlay's fade
        ASSERT_TRUE(Escenario::instance && Escenario::instance->Ready());
        ASSERT_TRUE(Escenario::instance->personaja->ButtonsEnabled());
        auto& input = engine.Use<engine::Input>();
        input.Push(engine::InputEvent::Key(true, "Up"));
        frames(90);
        input.Push(engine::InputEvent::Key(false, "Up"));
        frames(30);
        savedAt = Escenario::instance->Z();
        ASSERT_GT(savedAt, 1.5f) << "walked";
        fs::remove(Saves() / "dataf.json");
        engine.Use<engine::Application>().SetFocus(false);
    }
    EXPECT_TRUE(fs::exists(Saves() / "dataf.json")) << "the level state is saved with the progress";
    const auto progress = DataFiles::Load(Saves() / "dataugd.json");
    ASSERT_TRUE(progress);
    EXPECT_FLOAT_EQ(UserGameData::Parse(*progress).lastZ, savedAt);

    const RunResult r = Headless("wait 0.2\nquit\n");
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_FLOAT_EQ(r.state["z"].get<float>(), savedAt) << r.log;
    EXPECT_TRUE(WindowAroundTheCharacter(r.state)) << r.state.dump();
}

TEST_F(GameRun, AfterTheSkippedIntroTheGameIsBuiltInSlicesUnderAClimbingPercentage) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::Engine engine;
    engine.Use<engine::Resources>().setRoot(Assets());
    GameOptions options;
    options.dataDir = Data().string();
    const auto game = CreateGameAfterIntro(engine, options);
    engine::FrameLoop loop(engine);
    auto& input = engine.Use<engine::Input>();
    for (int i = 0; i < 30; ++i) loop.Tick(1.0f / 60.0f);
    input.Push(engine::InputEvent::Key(true, "Return"));  // skips the video
    loop.Tick(1.0f / 60.0f);
    input.Push(engine::InputEvent::Key(false, "Return"));
    std::vector<std::string> shown;
    int framesLoading = 0;
    for (int i = 0; i < 600 && !game->controller; ++i) {
        loop.Tick(1.0f / 60.0f);
        engine::GameObject* label = engine.scene().FindIncludingInactive("txtLoad");
        auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
        if (!text || !label->activeInHierarchy()) continue;
        ++framesLoading;
        if (shown.empty() || shown.back() != text->text()) shown.push_back(text->text());
    }
    ASSERT_TRUE(game->controller) << "the game was built and handed back";
    EXPECT_GE(framesLoading, 10) << "the loading took frames of its own, each drawn";
    ASSERT_GE(shown.size(), 6u) << "the percentage climbs";
    EXPECT_EQ(shown.front(), "0%");
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_LT(std::stoi(shown[i - 1]), std::stoi(shown[i])) << shown[i - 1] << " then " << shown[i];
    for (int i = 0; i < 240; ++i) loop.Tick(1.0f / 60.0f);
    const Escenario* escenario = game->controller->escenario;
    ASSERT_TRUE(escenario && escenario->Ready());
    EXPECT_EQ(CaptureGameState(engine, game->controller.get()).screen, StateSnapshot::SCREEN_TITLE);
    EXPECT_EQ(engine.scene().FindIncludingInactive("VideoIntro"), nullptr) << "the intro removed itself";
}

TEST_F(GameRun, ADamagedLevelFileIsRebuiltAndNothingElseIsLost) {
    ASSERT_EQ(Headless("wait 0.2\nquit\n").code, 0);
    const auto puzzles = DataFiles::Load(Saves() / "datap.json");
    const auto progress = DataFiles::Load(Saves() / "dataugd.json");
    ASSERT_TRUE(puzzles && progress);
    // Both the file and its backup copy are damaged: only the shipped level can rebuild it.
    std::ofstream(Saves() / "dataf.json", std::ios::trunc) << "not a protected file";
    std::ofstream(DataFiles::BackupPath(Saves() / "dataf.json"), std::ios::trunc) << "garbage";

    const RunResult r = Headless(std::string(kHastaJugar) + "key down Up\nwait 0.5\nkey up Up\nquit\n");
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_EQ(r.state["screen"], "play") << r.log;
    EXPECT_TRUE(WindowAroundTheCharacter(r.state)) << r.state.dump();
    EXPECT_GT(r.state["z"].get<float>(), 0.5f) << "the rebuilt stage is walkable";
    const auto rebuilt = DataFiles::Load(Saves() / "dataf.json");
    ASSERT_TRUE(rebuilt) << "dataf.json is a good protected file again";
    EXPECT_TRUE(nlohmann::json::parse(*rebuilt, nullptr, false).is_object());
    const auto puzzlesAfter = DataFiles::Load(Saves() / "datap.json");
    ASSERT_TRUE(puzzlesAfter);
    // The records as they were; the save point's generation moved on.
    EXPECT_EQ(nlohmann::json::parse(*puzzlesAfter)["array"], nlohmann::json::parse(*puzzles)["array"])
        << "the puzzle state is kept";
    // The end of the run saved the walk: the depth moved on and the objects met on the way are
    // listed; what the progress held before is all still there.
    const auto saved = DataFiles::Load(Saves() / "dataugd.json");
    ASSERT_TRUE(saved);
    UserGameData before = UserGameData::Parse(*progress);
    UserGameData after = UserGameData::Parse(*saved);
    EXPECT_FLOAT_EQ(after.lastZ, r.state["z"].get<float>());
    for (const auto& [name, on] : before.objectsStatus) {
        ASSERT_TRUE(after.objectsStatus.count(name)) << name << " lost";
        EXPECT_EQ(after.objectsStatus.at(name), on) << name;
    }
    before.lastZ = after.lastZ;
    before.objectsStatus = after.objectsStatus;
    EXPECT_EQ(after.ToJson(), before.ToJson()) << "the progress is kept";
}

TEST_F(GameRun, QuittingTheRealWindowInFreePlaySaves) {
    // Closing the window and a script's quit end the window host's loop the same way.
    inward_test::VirtualDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.why();
    const fs::path file = dir / "script.txt";
    std::ofstream(file) << kHastaJugar << "key down Up\nwait 1.5\nkey up Up\nwait 0.2\nquit\n";
    const RunResult r = Inward("--windowed --skip-menu --script " + file.string(),
                               "DISPLAY=" + display.name() + " ALSOFT_DRIVERS=null");
    ASSERT_EQ(r.code, 0) << r.log;
    ASSERT_EQ(r.state["buttonsEnabled"], true) << r.log;
    ASSERT_GT(r.state["z"].get<float>(), 1.0f) << "walked";
    const auto progress = DataFiles::Load(Saves() / "dataugd.json");
    ASSERT_TRUE(progress);
    EXPECT_FLOAT_EQ(UserGameData::Parse(*progress).lastZ, r.state["z"].get<float>());
}

TEST_F(GameRun, TheRealWindowShowsThePanels) {
    inward_test::VirtualDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.why();
    const fs::path shot = dir / "stage.png";
    // Past the loading overlay's fade.
    const RunResult r = Inward("--windowed --skip-menu --frames 150 --screenshot " + shot.string(),
                               "DISPLAY=" + display.name() + " ALSOFT_DRIVERS=null");
    ASSERT_EQ(r.code, 0) << r.log;
    auto picture = engine::ImageFile::Load(shot);
    ASSERT_TRUE(picture) << r.log;
    // The panel art: many colours over the whole picture, none of them covering almost all of it.
    std::set<int> colours;
    int black = 0, samples = 0;
    for (int y = 0; y < picture->height(); y += 8)
        for (int x = 0; x < picture->width(); x += 8) {
            const glm::vec4 c = picture->GetPixel(x, y);
            colours.insert(int(c.r * 15.0f) * 256 + int(c.g * 15.0f) * 16 + int(c.b * 15.0f));
            black += c.r + c.g + c.b < 0.03f;
            ++samples;
        }
    EXPECT_GE(colours.size(), 12u) << "a blank or flat picture";
    EXPECT_LT(black, samples / 2) << "mostly the camera's background";
    EXPECT_EQ(r.state["screen"], "play");
}

TEST_F(GameRun, ThePausedWindowIsNotDrawnAgainOnceItsMenuHasOpened) {
    // The window draws a frame only when something in it changed; the renderer names what did.
    inward_test::VirtualDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.why();
    const fs::path file = dir / "script.txt";
    // Escape at frame 120; the menu's opening animation is over well within two seconds.
    std::ofstream(file) << kHastaJugar << "key down Escape\nwait 0.1\nkey up Escape\nwait 5\nquit\n";
    const RunResult r = Inward("--windowed --skip-menu --script " + file.string(),
                               "DISPLAY=" + display.name() + " ALSOFT_DRIVERS=null INWARD_EXPLAIN_REDRAWS=1");
    ASSERT_EQ(r.code, 0) << r.log;
    ASSERT_EQ(r.state["screen"], "paused") << r.log;
    constexpr int kPaused = 126, kSettled = kPaused + 4 * 60;
    std::istringstream lines(r.log);
    std::string lastDrawn;
    bool menuDrawn = false;
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("info Frame ");
        if (at == std::string::npos || line.find(" drawn again") == std::string::npos) continue;
        const int frame = std::stoi(line.substr(at + 11));
        if (frame > kPaused && frame < kSettled) menuDrawn = true;
        if (frame >= kSettled) lastDrawn = line;
    }
    EXPECT_TRUE(menuDrawn) << "the opening menu is drawn: " << r.log;
    EXPECT_EQ(lastDrawn, "") << "a still pause screen is drawn again";
}
