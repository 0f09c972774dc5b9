// The rotate-ball puzzle's physics on one core: the sphere the asset build ships, its seven small balls
// held to it by the attractor and its seven sockets switched on, spun by a pointer drag all the time.
// BM_PasoFisico: one 0.02 s physics step (the attractor's pull, then the Bullet step with the trigger
// contacts). BM_PasoDelPuzzle: a whole 1/50 s frame of the open puzzle (input, the step, the puzzle's
// and the sockets' updates, the tweens).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "PuzzleBuilder.h"
#include "app/UserData.h"
#include "character/GameInputManager.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "objects/PlanetaGravedad.h"
#include "puzzles/EscenarioPuzzle.h"
#include "puzzles/InterfazPuzzle.h"
#include "puzzles/PuzzleFactory.h"
#include "puzzles/PuzzleRotateBall.h"
#include "puzzles/SonidoPuzzle.h"
#include "stage/CameraPuzzle.h"

namespace {

constexpr float kPaso = 0.02f;

// The stage as the bench's puzzle sees it: never paused, and nothing to do besides.
class EscenarioQuieto : public EscenarioPuzzle {
public:
    bool Paused() const override { return false; }
    void ExitPuzzle(bool) override {}
    void SetObject(const std::string&, bool) override {}
    void BroadcastObjetos(const std::string&, const std::string&) override {}
    UserGameData* Progreso() override { return nullptr; }
    const UserData& Ajustes() const override { return ajustes_; }
    void EnableCursor() override {}
    void DisableCursor() override {}

private:
    UserData ajustes_;
};

// An open puzzle with every slot filled, past its 3 s reveal, in a drag that goes round in a circle.
class Esfera {
public:
    Esfera() {
        dir_ = std::filesystem::temp_directory_path() / ("inward-bench-physics-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Puzzles/RotateBall");
        std::ofstream(dir_ / "Puzzles/RotateBall/SpherePuzz.json") << inward::assetgen::PuzzleBuilder::SphereModel().dump();
        engine_.Use<engine::Resources>().setRoot(dir_);
        input_ = &engine_.Use<engine::Input>();
        engine::GameObject& cam = engine_.scene().CreateGameObject("CameraPuzzle");
        cam.AddComponent<engine::Camera>().setOrthographicSize(5.0f);
        CameraPuzzle& camara = cam.AddComponent<CameraPuzzle>();
        auto& mando = engine_.scene().CreateGameObject("GameInputManager").AddComponent<GameInputManager>(*input_, ajustes_);
        data_.id = "puzzle_esfera";
        data_.type = PuzzleData::TYPE::ROTATE_BALL;
        data_.requiredBalls = 3;
        data_.ballsPositioned = 3;
        engine::GameObject& go = engine_.scene().CreateGameObject(data_.id);
        std::string why;
        // No panel and silent: the bench measures the sphere alone.
        if (!IniciaPuzzle(go, data_, why, ServiciosPuzzle{&escenario_, &interfaz_, &sonido_, &camara, &mando}))
            throw std::runtime_error(why);
        puzzle_ = go.GetComponent<PuzzleRotateBall>();
        for (int i = 0; i < 200; ++i) loop_.Tick(kPaso);
        input_->Push(engine::InputEvent::Pointer(true));
        loop_.Tick(kPaso);
    }
    ~Esfera() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The pointer a little further round its circle.
    void Arrastra() {
        ++t_;
        input_->Push(engine::InputEvent::PointerAt(960.0f + 200.0f * std::cos(0.05f * float(t_)),
                                                   540.0f + 200.0f * std::sin(0.05f * float(t_))));
    }
    void Frame() { loop_.Tick(kPaso); }
    // One physics step alone, with a drag's torque on the sphere.
    void Paso() {
        ++t_;
        planeta_ = planeta_ ? planeta_ : puzzle_->bola->GetComponent<PlanetaGravedad>();
        puzzle_->Cuerpo()->AddTorque({500.0f * std::sin(0.05f * float(t_)), 500.0f * std::cos(0.05f * float(t_)), 0.0f});
        planeta_->FixedUpdate();
        engine_.Use<engine::PhysicsWorld>().Step(kPaso);
    }
    bool jugando() const { return puzzle_ && puzzle_->started; }

private:
    std::filesystem::path dir_;
    EscenarioQuieto escenario_;
    InterfazPuzzle interfaz_;
    SonidoPuzzle sonido_;
    const UserData ajustes_;
    engine::Engine engine_;
    engine::FrameLoop loop_{engine_};
    engine::Input* input_ = nullptr;
    PuzzleData data_;
    PuzzleRotateBall* puzzle_ = nullptr;
    PlanetaGravedad* planeta_ = nullptr;
    int t_ = 0;
};

void BM_PasoFisico(benchmark::State& state) {
    Esfera esfera;
    if (!esfera.jugando()) state.SkipWithError("the puzzle did not start");
    for (auto _ : state) esfera.Paso();
}
BENCHMARK(BM_PasoFisico)->Unit(benchmark::kMicrosecond);

void BM_PasoDelPuzzle(benchmark::State& state) {
    Esfera esfera;
    if (!esfera.jugando()) state.SkipWithError("the puzzle did not start");
    for (auto _ : state) {
        esfera.Arrastra();
        esfera.Frame();
    }
}
BENCHMARK(BM_PasoDelPuzzle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
