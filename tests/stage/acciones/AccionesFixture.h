// The stage's actions and depth trips on a fake stage: a headless engine, a real character and
// camera, a store, depth moves that wait for the test to finish them, light switches attached to
// their records without the panel's placement, and a recorder of the named messages the stage root
// receives.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/UserData.h"
#include "character/GameInputManager.h"
#include "character/Personaja.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweener.h"
#include "objects/EscenarioObjetos.h"
#include "objects/ObjetoInterruptorLuz.h"
#include "stage/AccionesEscenario.h"
#include "stage/CameraController.h"
#include "stage/FondoData.h"
#include "stage/LogCapture.h"
#include "stage/PuzzleData.h"
#include "stage/TeletransporteEscenario.h"

namespace acciones_test {

// Every named message the stage root receives, as "Message:argument".
struct MessageRecorder : engine::Behaviour {
    // Registers one handler per listed name on the stage root. Each handler keeps its own copy of
    // the name pointer, which points at a string literal and so stays valid. A TurnOnObject with
    // argument "A" is stored as "TurnOnObject:A", and an empty argument leaves the bare colon, as
    // in "PickBall:".
    explicit MessageRecorder(engine::GameObject& o) : engine::Behaviour(o) {
        for (const char* name : {"TurnOnObject", "TurnOffObject", "SetObjectInactiveZ", "ChangeButtonState", "PickBall",
                                 "TriggerPuertaCara", "Puzzle1On", "Puzzle2On"})
            OnMessage(name,
                      [this, name](const std::string& arg) { messages.push_back(std::string(name) + ":" + arg); });
    }
    std::vector<std::string> messages;
    // Compares whole entries, argument included, so "TurnOnObject" without its colon matches
    // nothing. Each comparison adds 0 or 1 to the total.
    int Count(const std::string& m) const {
        int n = 0;
        for (const auto& s : messages) n += s == m;
        return n;
    }
};

// A button of kind T on its record, placed where the test puts it (the panel's placement is not run).
template <class T>
struct EnRegistro : T {
    explicit EnRegistro(engine::GameObject& o) : T(o) {}
    // Keeps the address of the record, not a copy, so the record must stay in place for as long as
    // the button uses it. The members are reached through this-> because the base class depends on
    // T.
    void Attach(BotonData& data) {
        this->_data = &data;
        this->_isInit = true;
    }
};
using LuzPrueba = EnRegistro<ObjetoInterruptorLuz>;
using BotonPrueba = EnRegistro<ObjetoBoton>;

// A stage whose answers the test sets directly through public fields. Overrides with an empty body
// swallow the call, so a test cannot observe it here; object states and depth moves are the calls
// that leave a trace.
struct FakeEscenario : EscenarioObjetos {
    std::map<std::string, bool> store;
    Personaja* personaja = nullptr;
    CameraController* camara = nullptr;
    std::vector<ObjetoBoton*> cercanos;
    int rotacion = 0;
    bool teletransporting = false;
    // The arguments of one accepted GoToZ, kept so a test can check them and run the callback when
    // it chooses.
    struct Move {
        float z;
        bool force;
        int rot;
        std::function<void()> onComplete;
    };
    // Grows by one per accepted move and is not trimmed, so its size counts the trips so far and
    // its last entry is the running one while teletransporting is set.
    std::vector<Move> moves;

    // Ends the running move as the stage does: the character at its target, then the callback.
    void FinishMove() {
        // A failed ASSERT returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(teletransporting) << "no depth move is running";
        // Cleared before the callback runs, because the callback may ask for the next move and
        // GoToZ drops requests while the flag is set.
        teletransporting = false;
        // Copied out of the vector: a callback that calls GoToZ appends to moves, which can
        // reallocate it and destroy a function still running inside it.
        auto done = moves.back().onComplete;
        // The depth is set before the callback, so code run on arrival already reads the new
        // position.
        if (personaja) personaja->z = moves.back().z;
        if (done) done();
    }

    void SetObjectState(const std::string& name, bool value) override { store[name] = value; }
    // A name that was never stored reads as false, and the lookup does not add it to the store.
    bool GetObjectState(const std::string& name) const override {
        auto it = store.find(name);
        return it != store.end() && it->second;
    }
    const std::map<std::string, bool>& ObjectsStatus() const override { return store; }
    const UserData& Ajustes() const override { return ajustes; }
    // Separate from the fixture's own ajustes, which goes to the input manager; a change to one
    // does not reach the other.
    UserData ajustes;
    void SetObject(const std::string&, bool) override {}
    void SetObjectInactive(const std::string&) override {}
    void ChangeState(const std::string&) override {}
    void SetTrigger(const std::string&, const std::string&, bool) override {}
    void SetTriggerPuerta(const std::string&, bool, const std::string&) override {}
    void SetTriggerTriple(const std::string&, const std::string&) override {}
    void SetTriggerMusic(const std::string&, const std::string&, const std::string&) override {}
    void PlayTriggerMusic(const std::string&, const std::string&) override {}
    void SetTriggerGroup(const std::string&, bool, const std::string&) override {}
    void PlayVoiceOff(const std::string&, const std::string&) override {}
    void SetTurnTarget(const std::string&) override {}
    void SetTurnAro(const std::string&) override {}
    bool EnLoop() const override { return false; }
    void PickFragmentoClones() override {}
    void PaloBolaEnabledClones() override {}
    bool Paused() const override { return false; }
    bool Teletransporting() const override { return teletransporting; }
    bool InPuzzle() const override { return false; }
    int Rotacion() override { return rotacion; }
    PuzzleData* GetPuzzleData(const std::string&) override { return nullptr; }
    // Records the request and leaves the character where it is until FinishMove. A request made
    // during a running move is dropped: it is not recorded and its callback is not called.
    void GoToZ(float nextZ, std::function<void()> onComplete, bool force, int rotDest) override {
        if (teletransporting) return;
        teletransporting = true;
        moves.push_back({nextZ, force, rotDest, std::move(onComplete)});
    }
    void GotoObjetoSalidaTeletransporte(int, bool) override {}
    std::vector<ObjetoBoton*> BotonesCercanos() override { return cercanos; }
    Personaja* Character() override { return personaja; }
    CameraController* Camara() override { return camara; }
    void HideTuto() override {}
    void AddBolaRecuerdo() override {}
};

class AccionesTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    stage_test::LogCapture log;
    FakeEscenario escenario;
    std::vector<FondoData> fondos;
    std::vector<PuzzleData> puzzles;
    // A deque because buttons hold the address of their record: adding at the end leaves earlier
    // elements where they are, while a vector could move them.
    std::deque<BotonData> botones;  // the records of AddLuz's switches
    UserData ajustes;
    engine::Engine engine;
    // Declared after engine, since members are initialised in declaration order and this reference
    // comes from it.
    engine::Tweener& tweener = engine.Use<engine::Tweener>();
    engine::FrameLoop loop{engine};
    engine::GameObject* root = nullptr;
    MessageRecorder* recorder = nullptr;
    Personaja* personaja = nullptr;
    engine::Camera* camera = nullptr;
    std::unique_ptr<TeletransporteEscenario> teletransporte;
    std::unique_ptr<AccionesEscenario> acciones;
    std::vector<std::string> sonidos;  // "OnSecuencia(3,0)", "OnGroupTriggered(G)", "PlayVoiceOff(7,false)"
    // The speeds requested through setSpeedTeletransporte, in call order.
    std::vector<float> speeds;

    void SetUp() override {
        auto& mando =
            engine.scene().CreateGameObject("input").AddComponent<GameInputManager>(engine.Use<engine::Input>(), ajustes);
        root = &engine.scene().CreateGameObject("Escenario");
        recorder = &root->AddComponent<MessageRecorder>();
        auto& character = engine.scene().CreateGameObject("Personaja");
        character.AddComponent<engine::SpriteRenderer>();
        personaja = &character.AddComponent<Personaja>();
        auto& shadow = engine.scene().CreateGameObject("sombra");
        shadow.AddComponent<engine::SpriteRenderer>();
        personaja->sombra = &shadow;
        personaja->input = &mando;
        // Tests begin with input on, so finding it off later shows that the action under test took
        // it.
        personaja->EnableButtons();
        auto& cameraGo = engine.scene().CreateGameObject("Camera");
        camera = &cameraGo.AddComponent<engine::Camera>();
        // The resting size the zoom tests measure against: they expect 2.5 at the closest point
        // and 5 again at the end.
        camera->setOrthographicSize(5.0f);
        escenario.camara = &cameraGo.AddComponent<CameraController>();
        escenario.personaja = personaja;

        teletransporte = std::make_unique<TeletransporteEscenario>(escenario, *root);
        teletransporte->setSpeedTeletransporte = [this](float s) { speeds.push_back(s); };
        acciones = std::make_unique<AccionesEscenario>(escenario, *root);
        // A raw pointer: teletransporte must stay alive while acciones may use it, which fixes the
        // order in TearDown.
        acciones->teletransporte = teletransporte.get();
        acciones->sonido.onSecuencia = [this](int s, int e) {
            sonidos.push_back("OnSecuencia(" + std::to_string(s) + "," + std::to_string(e) + ")");
        };
        acciones->sonido.onGroupTriggered = [this](const std::string& g) {
            sonidos.push_back("OnGroupTriggered(" + g + ")");
        };
        acciones->sonido.playVoiceOff = [this](int v, bool f) {
            sonidos.push_back("PlayVoiceOff(" + std::to_string(v) + "," + (f ? "true" : "false") + ")");
        };
        Frames(1);
    }

    // Releases acciones first because it points at teletransporte, and both before the engine that
    // owns the stage root they were built on.
    void TearDown() override {
        acciones.reset();
        teletransporte.reset();
    }

    // Installs the level; call after filling fondos and puzzles.
    void Level() {
        // Both receive the address of the fixture's vector, not a copy. Pointers to its records
        // would go stale if the vector grew afterwards.
        acciones->SetLevel(&fondos, &puzzles);
        teletransporte->SetLevel(&fondos);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(kFrame);
    }
    // Rounds to the nearest whole frame, so 0.2 s gives 12 frames and 2.55 s gives 153. Plain
    // truncation could lose a frame when the division lands just under a whole number.
    void Seconds(float s) { Frames(int(s / kFrame + 0.5f)); }

    LuzPrueba& AddLuz(const std::string& name, const std::string& group, bool pulsado,
                      const glm::vec3& position = glm::vec3(0.0f)) {
        return Add<LuzPrueba>(Luz(name, group, pulsado), position);
    }
    // Copies the record into botones first, then attaches the button to that copy, so the caller's
    // record may be a temporary. To change the record later, go through the button or botones. The
    // object hangs from the stage root, which makes the position relative to it.
    template <class T>
    T& Add(const BotonData& record, const glm::vec3& position = glm::vec3(0.0f)) {
        BotonData& data = botones.emplace_back(record);
        auto& go = engine.scene().CreateGameObject(data.name, root);
        go.transform().setLocalPosition(position);
        auto& boton = go.AddComponent<T>();
        boton.Attach(data);
        return boton;
    }

    // Sets the type and target; the other fields keep their defaults.
    static ActionData Action(ActionData::ACTION_TYPE type, const std::string& target) {
        ActionData a;
        a.type = type;
        a.target = target;
        return a;
    }
    static BotonData Luz(const std::string& name, const std::string& group, bool pulsado) {
        BotonData b;
        b.name = name;
        b.tipo = BotonData::TIPO::INTERRUPTOR_LUZ;
        b.groupId = group;
        b.pulsado = pulsado;
        return b;
    }
};

}  // namespace acciones_test
