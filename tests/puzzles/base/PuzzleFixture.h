// A puzzle visit on a headless engine: the puzzle camera, pictures that are named files of a
// temporary asset folder, the pointer fed through the engine's input state, and fakes for the stage
// (which, like the real one, destroys the puzzle's object on ExitPuzzle), the interface and sound.
#pragma once

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/UserData.h"
#include "app/UserGameData.h"
#include "character/GameInputManager.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "puzzles/EscenarioPuzzle.h"
#include "puzzles/InterfazPuzzle.h"
#include "puzzles/PuzzleBase.h"
#include "puzzles/PuzzleFactory.h"
#include "puzzles/SonidoPuzzle.h"
#include "stage/CameraPuzzle.h"
#include "stage/PuzzleData.h"

namespace puzzle_test {

class LogCapture {
public:
    LogCapture()
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512)), previous_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    int Count(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : sink_->last_formatted())
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

struct FakeEscenario : EscenarioPuzzle {
    engine::Scene* scene = nullptr;
    UserGameData progreso;
    bool paused = false;
    std::vector<bool> exits;  // the `back` of every ExitPuzzle
    std::vector<std::pair<std::string, bool>> setObjects;
    int cursorOn = 0, cursorOff = 0;
    // The stage's current puzzle object, destroyed on ExitPuzzle as the stage does.
    engine::Ref<engine::GameObject> currentPuzzle;

    bool Paused() const override { return paused; }
    void ExitPuzzle(bool back) override {
        exits.push_back(back);
        if (engine::GameObject* go = currentPuzzle.get()) scene->Destroy(go);
        currentPuzzle = nullptr;
    }
    void SetObject(const std::string& name, bool value) override { setObjects.emplace_back(name, value); }
    void BroadcastObjetos(const std::string&, const std::string&) override {}
    UserGameData* Progreso() override { return &progreso; }
    UserData ajustes;
    const UserData& Ajustes() const override { return ajustes; }
    void EnableCursor() override { ++cursorOn; }
    void DisableCursor() override { ++cursorOff; }
};

struct FakeInterfaz : InterfazPuzzle {
    bool dragging = false;
    std::vector<bool> dragEnabled;
    int colocadas = 0, hideBolas = 0;
    std::vector<int> flashbacks;
    std::function<void()> flashbackDone;
    std::vector<int> tutos;
    std::vector<bool> tutoHides;  // `inmediate` of every HideTuto

    bool Dragging() const override { return dragging; }
    void EnableDrag(bool on) override { dragEnabled.push_back(on); }
    void Colocabola() override { ++colocadas; }
    void HideBolas() override { ++hideBolas; }
    void ShowFlashBack(int number, std::function<void()> onComplete) override {
        flashbacks.push_back(number);
        flashbackDone = std::move(onComplete);
    }
    void ShowTuto(int tuto) override { tutos.push_back(tuto); }
    void HideTuto(bool inmediate) override { tutoHides.push_back(inmediate); }
};

// Sound calls as text, in order: "OnPuzzle(0)", "Voice(8)", "Tiles".
struct FakeSonido : SonidoPuzzle {
    std::vector<std::string> calls;
    void OnPuzzle(int status) override { calls.push_back("OnPuzzle(" + std::to_string(status) + ")"); }
    void PlayVoiceOff(int voice) override { calls.push_back("Voice(" + std::to_string(voice) + ")"); }
    void PulsarTiles() override { calls.push_back("Tiles"); }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

class PuzzleFixture : public testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kCameraSize = 5.0f;

    PuzzleFixture() {
        escenario.scene = &engine.scene();
        engine.setWallClock([] { return std::int64_t{1700000000000}; });
        input = &engine.Use<engine::Input>();
        mando = &engine.scene().CreateGameObject("GameInputManager").AddComponent<GameInputManager>(*input, ajustes);

        // Pictures: empty files under a temporary asset folder, loaded as 128-pixel squares named by path.
        assets =
            std::filesystem::temp_directory_path() / ("inward-puzzles-" + std::to_string(::getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        for (const char* path : {"Puzzles/LightsOut/bola_gris_puzzle3", "Puzzles/LightsOut/bola_azul_puzzle3",
                                 "Puzzles/LightsOut/bola_blanca_puzzle3", "Puzzles/LightsOut/cuadricula_azul_puzzle3",
                                 "Puzzles/LightsOut/cuadricula_puzzle3", "Puzzles/Stop/bola_azul_puzzle4",
                                 "Puzzles/Stop/bola_blanca_puzzle4", "Puzzles/Stop/bola_gris_puzzle4",
                                 "Puzzles/Stop/linea_puzzle4", "Puzzles/Stop/linea_azul_puzzle4"}) {
            std::filesystem::create_directories((assets / path).parent_path());
            std::ofstream(assets / (std::string(path) + ".png")).put('x');
        }
        resources = &engine.Use<engine::Resources>();
        resources->setRoot(assets);
        resources->RegisterLoader<engine::Sprite>({".png"}, [](const std::filesystem::path&, const std::string& path) {
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->name = path;
            sprite->rect = {0, 0, 128, 128};
            sprite->pixelsPerUnit = 256.0f;
            return sprite;
        });

        engine::GameObject& camObject = engine.scene().CreateGameObject("CameraPuzzle");
        camera = &camObject.AddComponent<engine::Camera>();
        camera->setOrthographicSize(kCameraSize);
        camera->setCullingMask(1u << engine::RenderLayers::kPuzzles);
        camera->setEnabled(false);
        camaraPuzzle = &camObject.AddComponent<CameraPuzzle>();

        // The door flash's template, kept switched off as the scene keeps it.
        plantilla = &engine.scene().CreateGameObject("FlashPuerta2");
        plantilla->AddComponent<engine::SpriteRenderer>().setSortingOrder(-10);
        plantilla->SetActive(false);
        camaraPuzzle->templateFlashPuertaDos = plantilla;
    }

    ~PuzzleFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(assets, ec);
    }

    // What the puzzles opened here are built with.
    ServiciosPuzzle Servicios() { return {stage, panel, &sonido, camaraPuzzle, mando}; }

    static PuzzleData Record(PuzzleData::TYPE type, int ballsPositioned, int requiredBalls = 3) {
        PuzzleData data;
        data.id = type == PuzzleData::TYPE::LIGHTS_OUT ? "puzzle_luces" : "puzzle_tiempo";
        data.type = type;
        data.requiredBalls = requiredBalls;
        data.puertaAsociada = "puerta_" + data.id;
        data.ballsPositioned = ballsPositioned;
        return data;
    }

    // What the stage does on START_PUZZLE: an object named after the puzzle, its behaviour, Init.
    template <class P>
    P& Open(PuzzleData& data) {
        engine::GameObject& go = engine.scene().CreateGameObject(data.id);
        auto* puzzle = dynamic_cast<P*>(AddPuzzleBehaviour(go, data.type, Servicios()));
        EXPECT_NE(puzzle, nullptr);
        escenario.currentPuzzle = &go;
        puzzle->Init(data);
        return *puzzle;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
    // The reveal is over 2 s after Init.
    void PastReveal() { Seconds(PuzzleBase::REVELADO_RETARDO + PuzzleBase::REVELADO_DURACION + 2 * kFrame); }

    // The pointer over an object, as the window reports it (pixels from the top-left corner).
    void PointAt(const engine::GameObject& object) {
        const glm::vec3 w = object.transform().position();
        const float aspect = float(input->screenWidth()) / float(input->screenHeight());
        const float x = (w.x / (kCameraSize * aspect) + 1.0f) * 0.5f * float(input->screenWidth());
        const float yUp = (w.y / kCameraSize + 1.0f) * 0.5f * float(input->screenHeight());
        input->Push(engine::InputEvent::PointerAt(x, float(input->screenHeight()) - yUp));
    }
    // A press and release of the pointer over an object, one frame each.
    void TapOn(const engine::GameObject& object) {
        PointAt(object);
        input->Push(engine::InputEvent::Pointer(true));
        Frames(1);
        input->Push(engine::InputEvent::Pointer(false));
        Frames(1);
    }
    void Press() {
        input->Push(engine::InputEvent::Pointer(true));
        Frames(1);
        input->Push(engine::InputEvent::Pointer(false));
    }
    // Drags a ball from the panel over an object for one frame (the drag itself is the interface's).
    void DragOver(const engine::GameObject& object) {
        interfaz.dragging = true;
        PointAt(object);
        Frames(1);
        interfaz.dragging = false;
    }
    void HoldBack(int frames) {
        input->Push(engine::InputEvent::Key(true, "Down"));
        Frames(frames);
        input->Push(engine::InputEvent::Key(false, "Down"));
        Frames(1);
    }

    static std::string SpriteName(const engine::GameObject& object) {
        const auto* r = object.GetComponent<engine::SpriteRenderer>();
        return r && r->sprite() ? r->sprite()->name : std::string("(none)");
    }
    engine::GameObject* UnderCamera(const std::string& name) const { return camaraPuzzle->gameObject().FindDeep(name); }

    // Declared before the engine, so they outlive the teardown's OnDestroy calls.
    FakeEscenario escenario;
    FakeInterfaz interfaz;
    FakeSonido sonido;
    const UserData ajustes;
    // The stage and the interface the puzzles are handed (a fixture or test may hand others).
    EscenarioPuzzle* stage = &escenario;
    InterfazPuzzle* panel = &interfaz;
    std::filesystem::path assets;
    engine::Engine engine;
    engine::FrameLoop loop{engine};
    engine::Input* input = nullptr;
    engine::Resources* resources = nullptr;
    engine::Camera* camera = nullptr;
    CameraPuzzle* camaraPuzzle = nullptr;
    // The pointer and the back command the puzzles read.
    GameInputManager* mando = nullptr;
    engine::GameObject* plantilla = nullptr;
};

}  // namespace puzzle_test
