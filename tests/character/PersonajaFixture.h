// A character on a fake stage: the built sheet's clips and events (tests/fixtures/character), the
// input mapper fed through the engine's input state, and recorders for the stage, the tutorial
// overlay and the sound calls.
#pragma once

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "audio/FondoSonido.h"
#include "character/BotonPersonaja.h"
#include "character/EscenarioPersonaja.h"
#include "app/UserData.h"
#include "character/GameInputManager.h"
#include "character/Personaja.h"
#include "character/SonidoPersonaja.h"
#include "character/TutorialPersonaja.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweener.h"

namespace personaja_test {

// Diverts the default spdlog logger into memory for as long as the object lives, then puts the old
// one back. Nested captures must end in reverse order, or the wrong logger is restored. The buffer
// holds the last 128 messages, so older ones drop out of the count.
class LogCapture {
public:
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(128)), previous_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        // A new spdlog logger starts at info level and would drop debug and trace messages.
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Counts lines, not occurrences: a line that holds the fragment twice adds one. The lines are
    // formatted, so they carry the logger's prefix as well as the message.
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

// Its content does not matter to the tests; they compare its address to see which panel data
// reached the sound calls.
struct FakeFondo : FondoSonido {
    int resonance() const override { return 0; }
};

// Sound calls as text, in order: "OnWalk(1)", "OnSalto(2)", "OnPaso(3,2)" (panel, step), ...
struct SonidoRecorder : SonidoPersonaja {
    std::vector<std::string> calls;
    // Borrowed, and kept when a test clears the calls, so it may date from before the clear.
    const FondoSonido* lastData = nullptr;
    void OnWalk(int s) override { calls.push_back("OnWalk(" + std::to_string(s) + ")"); }
    void OnSalto(int s) override { calls.push_back("OnSalto(" + std::to_string(s) + ")"); }
    void OnGiro(int sentido, bool esc) override {
        calls.push_back("OnGiro(" + std::to_string(sentido) + "," + (esc ? "true" : "false") + ")");
    }
    void OnTeletransporte(int s) override { calls.push_back("OnTeletransporte(" + std::to_string(s) + ")"); }
    void OnPaso(int id, const FondoSonido* data, int step) override {
        lastData = data;
        calls.push_back("OnPaso(" + std::to_string(id) + "," + std::to_string(step) + ")");
    }
    void UpdatePersonEscenayPos(int id, const FondoSonido* data) override {
        lastData = data;
        calls.push_back("UpdatePos(" + std::to_string(id) + ")");
    }
    // Matches the whole text, arguments included: "OnWalk(1)" does not count "OnWalk(0)". Starting
    // is the one to use when the arguments are open.
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
};

struct FakeTutorial : TutorialPersonaja {
    // Tests set this directly to pretend that a tutorial is on screen.
    int current = TUTO_NINGUNO;
    std::vector<int> shown;
    int hides = 0;
    int CurrentTutorial() const override { return current; }
    void ShowTuto(int num) override {
        shown.push_back(num);
        current = num;
    }
    // Closes at once, without a fade. The current tutorial is cleared before the callback runs, so
    // a callback that asks finds none showing.
    void HideTuto(std::function<void()> onComplete, bool /*inmediate*/) override {
        ++hides;
        current = TUTO_NINGUNO;
        if (onComplete) onComplete();
    }
};

// A button object's hit box and state; lives on a child of the stage.
struct FakeBoton : engine::Component, BotonPersonaja {
    explicit FakeBoton(engine::GameObject& o) : engine::Component(o) {}
    bool init = true;
    bool inactive = false;
    int rotacion = 0;
    float globalZ = 0.0f;
    Bounds bounds{};
    int presses = 0;
    bool IsInit() const override { return init; }
    bool Inactive() const override { return inactive; }
    int Rotacion() const override { return rotacion; }
    float GlobalZ() const override { return globalZ; }
    Bounds GetBounds() const override { return bounds; }
    // Asks the scene, so switching off the button's object or a parent of it makes the button
    // inactive here, apart from the inactive flag.
    bool ActivoEnEscena() const override { return gameObject().activeInHierarchy(); }
    // A press without force fails the running test from in here, whichever test caused it.
    void PulsaBoton(bool force) override {
        EXPECT_TRUE(force);
        ++presses;
    }
};

// The stage's side: movement flags, rotation, the buttons near the character, and (as the stage's
// physics step does) z += speed * 0.02 while the move is allowed.
struct FakeEscenario : engine::Behaviour, EscenarioPersonaja {
    explicit FakeEscenario(engine::GameObject& o) : engine::Behaviour(o) {}
    Personaja* personaja = nullptr;
    bool paused = false;
    bool canMoveForward = true;
    bool canMoveBackwards = true;
    std::string turnTarget, turnAro;
    int rotacion = 0;
    std::vector<BotonPersonaja*> cercanos;
    FakeFondo fondo;
    struct GoTo {
        float z;
        bool force;
        int rot;
    };
    // Requests are only recorded. The character's z does not change and the callback is dropped,
    // so a test must not wait for an arrival.
    std::vector<GoTo> goToZ;
    std::vector<std::string> rotaciones;  // "fondo:0:id", "aro:1:name"
    int checkBotones = 0, checkLimites = 0;

    // The sign of the speed picks which permission applies. At 1.1 a step adds 0.022 to z, and a
    // forbidden direction adds nothing even if the speed is not zero.
    void FixedUpdate() override {
        if (!personaja) return;
        const float sp = personaja->Speed();
        if ((sp > 0.0f && canMoveForward) || (sp < 0.0f && canMoveBackwards)) personaja->z += sp * 0.02f;
    }

    bool Paused() const override { return paused; }
    bool CanMoveForward() const override { return canMoveForward; }
    bool CanMoveBackwards() const override { return canMoveBackwards; }
    const std::string& TurnTarget() const override { return turnTarget; }
    const std::string& TurnAro() const override { return turnAro; }
    int Rotacion() override { return rotacion; }
    int GetRotation() override { return rotacion; }
    std::vector<BotonPersonaja*> GetBotonesCercanos() override { return cercanos; }
    void GoToZ(float nextZ, std::function<void()> /*onComplete*/, bool force, int rotDest) override {
        goToZ.push_back({nextZ, force, rotDest});
    }
    void RotateFondoEscenario(int sentido, const std::string& id) override {
        rotaciones.push_back("fondo:" + std::to_string(sentido) + ":" + id);
    }
    void RotateAro(int sentido, const std::string& id) override {
        rotaciones.push_back("aro:" + std::to_string(sentido) + ":" + id);
    }
    void CheckBotonesCercanos() override { ++checkBotones; }
    void CheckLimites() override { ++checkLimites; }
    // Panels are 2 units deep and offset by 1.4: z 2 gives floor(1.7) + 1 = 2, and z 5 gives
    // floor(3.2) + 1 = 4. Floor matters below zero: z -2 gives floor(-0.3) + 1 = 0, where a plain
    // cast would give 1.
    int GetIdEscenarioPersonaja() const override {
        return int(std::floor(((personaja ? personaja->z : 0.0f) + 1.4f) * 0.5f)) + 1;
    }
    const FondoSonido* GetEscenarioData(int index) const override { return index >= 0 ? &fondo : nullptr; }
    // The character turns the stage through this transform, so a test can read the resulting angle
    // from the fake's own object.
    engine::Transform& TransformEscenario() override { return transform(); }
};

class PersonajaTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // The fakes outlive the engine, whose teardown still runs the character's last calls.
    SonidoRecorder sonido;
    FakeTutorial tutorial;
    UserGameData progreso;
    UserData ajustes;
    engine::Engine engine;
    engine::Input& input = engine.Use<engine::Input>();
    engine::Tweener& tweener = engine.Use<engine::Tweener>();
    engine::FrameLoop loop{engine};
    // These point to components owned by the scene, so they are valid only while the engine lives.
    FakeEscenario* escenario = nullptr;
    Personaja* personaja = nullptr;
    engine::Animator* animator = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
    engine::SpriteRenderer* sombraSprite = nullptr;

    // Wires the character completely before the first frame. The sheet must be set before Quieto,
    // which plays a clip from it, and the stage and sound pointers before EnableButtons, which
    // calls both.
    void SetUp() override {
        auto& mando = engine.scene().CreateGameObject("input").AddComponent<GameInputManager>(input, ajustes);
        auto& stage = engine.scene().CreateGameObject("Escenario");
        escenario = &stage.AddComponent<FakeEscenario>();
        auto& go = engine.scene().CreateGameObject("Personaja");
        sprite = &go.AddComponent<engine::SpriteRenderer>();
        personaja = &go.AddComponent<Personaja>();
        animator = &go.AddComponent<engine::Animator>();
        animator->setSheet(LoadSheet());
        auto& shadow = engine.scene().CreateGameObject("sombra");
        sombraSprite = &shadow.AddComponent<engine::SpriteRenderer>();
        personaja->sombra = &shadow;
        personaja->input = &mando;
        personaja->escenario = escenario;
        personaja->tutorial = &tutorial;
        personaja->sonido = &sonido;
        personaja->userGameData = &progreso;
        escenario->personaja = personaja;
        personaja->Quieto(true);
        personaja->EnableButtons();
        Frames(1);
        // EnableButtons has already reported the panel by now; without this clear, tests that
        // compare the whole list would find that extra call.
        sonido.calls.clear();
    }

    // The resources root has to point to the fixture folder before Parse receives the resources. A
    // missing file gives an empty text, which the JSON parser rejects with an exception.
    std::shared_ptr<engine::SpriteSheet> LoadSheet() {
        std::ifstream in(std::string(INWARD_TEST_FIXTURES) + "/character/Personaja.sprite.json");
        std::stringstream text;
        text << in.rdbuf();
        auto& resources = engine.Use<engine::Resources>();
        resources.setRoot(std::string(INWARD_TEST_FIXTURES) + "/character");
        auto sheet = engine::SpriteSheet::Parse(nlohmann::json::parse(text.str()), resources, "Personaje/Personaja");
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(sheet);
        return sheet;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(kFrame);
    }
    // Frames until the condition holds (at most limit); the count, or -1.
    int FramesUntil(const std::function<bool()>& condition, int limit = 600) {
        // The condition is tested after each tick, so the result is at least 1 even if it held
        // from the start. Conditions may therefore collect samples once per frame.
        for (int i = 1; i <= limit; ++i) {
            loop.Tick(kFrame);
            if (condition()) return i;
        }
        return -1;
    }
    void Key(const char* name, bool down) { input.Push(engine::InputEvent::Key(down, name)); }
    // The button becomes a child of the stage, where the search for the nearest one finds it. The
    // press check reads the stage's cercanos list instead, so a test that wants presses must also
    // add it there.
    FakeBoton& AddBoton(float globalZ, const std::string& name = "boton") {
        auto& go = engine.scene().CreateGameObject(name, &escenario->gameObject());
        auto& b = go.AddComponent<FakeBoton>();
        b.globalZ = globalZ;
        return b;
    }
    std::string State() const { return animator->currentState(); }
};

}  // namespace personaja_test
