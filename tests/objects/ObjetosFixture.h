// Stage objects on a fake stage: a recorder of what they ask of the stage (the named messages go to
// the stage's root object as the real stage sends them), a real character, a real camera
// controller, a sound manager on the null device, the pools, and small sprites, sheets and
// templates written into a temporary asset folder.
#pragma once

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/UserData.h"
#include "audio/SoundManager.h"
#include "character/Personaja.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweener.h"
#include "objects/EscenarioObjetos.h"
#include "objects/ObjetoBoton.h"
#include "objects/PoolManager.h"
#include "stage/CameraController.h"
#include "stage/PuzzleData.h"

namespace objetos_test {

// Gives a test a stage that records instead of acting. SetUp writes the assets, fills one engine
// scene with the sound manager, camera, stage, panel, character and pools, and points the fake
// stage at them. A test then describes a button with Record, and Build borrows a pooled object,
// hands it the services and initialises it, so its requests land in calls, states or goTos. Named
// messages travel the other way, from the stage's root down to the buttons under the panel. Frames
// and Seconds move time on, and a log capture can be held alongside to count log lines.
class LogCapture {
public:
    // The default logger is saved in the initialiser list, before the body replaces it; taken
    // later, the destructor would put the capture logger back. The ring holds 512 lines, so in a
    // longer run the oldest ones drop out of Count.
    LogCapture()
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512)), previous_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    // A copy would restore the previous logger when it died, while the first capture was still in
    // use.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    int Count(const std::string& fragment) const {
        int n = 0;
        // The comparison adds 0 or 1, so a line that holds the fragment twice still counts once.
        for (const auto& line : sink_->last_formatted()) n += line.find(fragment) != std::string::npos;
        return n;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

// Every call as text, "SetTriggerPuerta(door,1,sender)"; the store and the broadcasts act as the
// real stage's do.
struct FakeEscenario : EscenarioObjetos {
    // Top of the tree that named messages go down. While it is null, Send does nothing and calls
    // are still recorded.
    engine::GameObject* root = nullptr;
    std::map<std::string, bool> states;
    std::vector<std::string> calls;
    bool paused = false, enLoop = false, teletransporting = false, inPuzzle = false;
    int rotacion = 0;
    Personaja* personaja = nullptr;
    CameraController* camara = nullptr;
    // GetPuzzleData hands out pointers into this vector, so fill it before an object asks for one:
    // growing it later can move the elements.
    std::vector<PuzzleData> puzzles;
    std::vector<ObjetoBoton*> cercanos;
    // A GoToZ request with its completion callback. The fake moves nothing and does not run done
    // itself, so a test that needs the arrival has to call it.
    struct GoTo {
        float z;
        std::function<void()> done;
        bool force;
        int rot;
    };
    std::vector<GoTo> goTos;

    static std::string B(bool v) { return v ? "1" : "0"; }
    void Call(const std::string& c) { calls.push_back(c); }
    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> out;
        // Searching from position 0 makes rfind a prefix test: "Goto" finds
        // "GotoObjetoSalidaTeletransporte(2,0)" but not a call that has the word further on.
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    void Send(const std::string& message, const std::string& name) {
        if (root) root->BroadcastMessage(message, name);
    }

    // Unlike SetObject, this adds nothing to calls and sends no message, so a test that compares
    // the calls has to look in states for a save.
    void SetObjectState(const std::string& n, bool v) override { states[n] = v; }
    bool GetObjectState(const std::string& n) const override {
        auto it = states.find(n);
        return it != states.end() && it->second;
    }
    const std::map<std::string, bool>& ObjectsStatus() const override { return states; }
    UserData ajustes;
    const UserData& Ajustes() const override { return ajustes; }
    // Recorded and stored first, broadcast last: an object that answers the message finds the new
    // state, and whatever it calls in turn is listed after this call.
    void SetObject(const std::string& n, bool v) override {
        Call("SetObject(" + n + "," + B(v) + ")");
        states[n] = v;
        Send(v ? "TurnOnObject" : "TurnOffObject", n);
    }
    void SetObjectInactive(const std::string& n) override {
        Call("SetObjectInactive(" + n + ")");
        Send("SetObjectInactiveZ", n);
    }
    void ChangeState(const std::string& t) override {
        Call("ChangeState(" + t + ")");
        Send("ChangeButtonState", t);
    }
    // The trigger requests from here on are recorded and go no further: they change no state and
    // send no message.
    void SetTrigger(const std::string& t, const std::string& s, bool on) override {
        Call("SetTrigger(" + t + "," + s + "," + B(on) + ")");
    }
    void SetTriggerPuerta(const std::string& t, bool v, const std::string& s) override {
        Call("SetTriggerPuerta(" + t + "," + B(v) + "," + s + ")");
    }
    void SetTriggerTriple(const std::string& t, const std::string& s) override {
        Call("SetTriggerTriple(" + t + "," + s + ")");
    }
    void SetTriggerMusic(const std::string& t, const std::string& s, const std::string& d) override {
        Call("SetTriggerMusic(" + t + "," + s + "," + d + ")");
    }
    void PlayTriggerMusic(const std::string& t, const std::string& s) override {
        Call("PlayTriggerMusic(" + t + "," + s + ")");
    }
    void SetTriggerGroup(const std::string& g, bool v, const std::string& s) override {
        Call("SetTriggerGroup(" + g + "," + B(v) + "," + s + ")");
    }
    void PlayVoiceOff(const std::string& t, const std::string& s) override {
        Call("PlayVoiceOff(" + t + "," + s + ")");
    }
    void SetTurnTarget(const std::string& p) override { Call("SetTurnTarget(" + p + ")"); }
    void SetTurnAro(const std::string& a) override { Call("SetTurnAro(" + a + ")"); }
    bool EnLoop() const override { return enLoop; }
    void PickFragmentoClones() override { Call("PickFragmentoClones()"); }
    void PaloBolaEnabledClones() override { Call("PaloBolaEnabledClones()"); }
    bool Paused() const override { return paused; }
    bool Teletransporting() const override { return teletransporting; }
    bool InPuzzle() const override { return inPuzzle; }
    int Rotacion() override { return rotacion; }
    // Null for an unknown id; with duplicate ids the first one wins.
    PuzzleData* GetPuzzleData(const std::string& id) override {
        for (auto& p : puzzles)
            if (p.id == id) return &p;
        return nullptr;
    }
    void GoToZ(float nextZ, std::function<void()> onComplete, bool force, int rotDest) override {
        goTos.push_back({nextZ, std::move(onComplete), force, rotDest});
    }
    void GotoObjetoSalidaTeletransporte(int n, bool slow) override {
        Call("GotoObjetoSalidaTeletransporte(" + std::to_string(n) + "," + B(slow) + ")");
    }
    std::vector<ObjetoBoton*> BotonesCercanos() override { return cercanos; }
    Personaja* Character() override { return personaja; }
    CameraController* Camara() override { return camara; }
    void HideTuto() override { Call("HideTuto()"); }
    void AddBolaRecuerdo() override { Call("AddBolaRecuerdo()"); }
};

class ObjetosTest : public testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Declared before the engine and so destroyed after it: the scene's objects go first, the
    // stage they point to last.
    FakeEscenario escenario;
    std::filesystem::path dir;
    engine::Engine engine;
    // Members are built in declaration order, so this reference needs the engine above it, and the
    // loop below starts with the tweener already in use.
    engine::Tweener& tweener = engine.Use<engine::Tweener>();
    engine::FrameLoop loop{engine};
    // These pointers own nothing. SetUp fills them from the scene, and they must not be used after
    // TearDown destroys its objects.
    engine::GameObject* stage = nullptr;
    engine::GameObject* panel = nullptr;
    PoolManager* pools = nullptr;
    Personaja* personaja = nullptr;
    CameraController* camara = nullptr;
    SoundManager* sonido = nullptr;
    engine::GameObject* sombraTemplate = nullptr;
    // The stage the objects built here are handed (a test may hand another fake).
    EscenarioObjetos* escenarioObjetos = nullptr;
    // Put together on each call, so a test that points escenarioObjetos at another fake before
    // Build gives that fake to the object.
    ServiciosObjeto Servicios() { return {escenarioObjetos, sonido, pools}; }

    void SetUp() override {
        SoundManager::ResetClassState();
        // Process id and test name together keep tests that run side by side from writing into, or
        // deleting, each other's assets.
        dir = std::filesystem::temp_directory_path() / ("inward-objetos-" + std::to_string(::getpid()) + "-" +
                                                        testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        WriteAssets();
        auto& resources = engine.Use<engine::Resources>();
        resources.setRoot(dir);
        engine::ImageFile::RegisterLoaders(resources);
        engine.Use<engine::AudioSystem>().Open(engine::AudioSystem::Output::None);

        auto& soundObject = engine.scene().CreateGameObject("SoundManager");
        sonido = &soundObject.AddComponent<SoundManager>();
        sonido->_SonidosObjetos = std::make_shared<Quillfen::DiccionarioSonidosObjetos>();
        sonido->_SonidosObjetos->Set("zumbido", Clip("zumbido", 2.0f));
        sonido->_SonidosObjetos->Set("do", Clip("do", 0.5f));
        // The loop runs over addresses so that the assignment reaches the manager's own fields.
        for (auto* c :
             {&sonido->sonidoBotonInterruptorOn, &sonido->sonidoBotonInterruptorOff,
              &sonido->sonidoBotonInterruptorOff2, &sonido->sonidoBotonLuzOn, &sonido->sonidoBotonLuzOff,
              &sonido->sonidoPuertaMaderaOpen, &sonido->sonidoPuertaMaderaClose, &sonido->sonidoPuertaGiroOpen,
              &sonido->sonidoPuertaGiroClose, &sonido->sonidoTeleSalir, &sonido->sonidoCogerItem})
            *c = Clip("efecto", 0.3f);

        auto& cameraObject = engine.scene().CreateGameObject("Main Camera");
        cameraObject.AddComponent<engine::Camera>().setOrthographicSize(5.0f);
        camara = &cameraObject.AddComponent<CameraController>();

        stage = &engine.scene().CreateGameObject("Escenario");
        // The panel hangs from the stage, which is how messages broadcast at the root reach the
        // buttons Build puts under it.
        panel = &engine.scene().CreateGameObject("Escenario_(0)_Fondo_(sala)", stage);
        auto& character = engine.scene().CreateGameObject("Personaja", stage);
        character.AddComponent<engine::SpriteRenderer>();
        personaja = &character.AddComponent<Personaja>();
        personaja->Quieto(true);

        auto& poolObject = engine.scene().CreateGameObject("PoolManager");
        pools = &poolObject.AddComponent<PoolManager>();
        sombraTemplate = &engine.scene().CreateGameObject("SombraAnimada");
        sombraTemplate->AddComponent<engine::SpriteRenderer>().setSprite(
            resources.Load<engine::Sprite>("Escenarios/elementos/sombra"));
        auto& animator = sombraTemplate->AddComponent<engine::Animator>();
        animator.setSheet(resources.Load<engine::SpriteSheet>("Escenarios/elementos/anim.sprite"));
        // WriteAssets has to put a clip of this name in the sheet.
        animator.Play("anim_reposo");
        sombraTemplate->SetActive(false);
        pools->sombraAnimadaTemplate = sombraTemplate;

        // The wiring comes last because it copies pointers that are null until the objects above
        // exist.
        escenario.root = stage;
        escenario.personaja = personaja;
        escenario.camara = camara;
        escenarioObjetos = &escenario;
    }

    void TearDown() override {
        // The objects go first, while the fake stage and the folder still exist; the class state
        // is cleared once the manager is gone.
        engine.scene().DestroyAll();
        SoundManager::ResetClassState();
        std::filesystem::remove_all(dir);
    }

    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
        // 1000 samples make one second, so a clip of 0.5 s gets 500 samples.
        return std::make_shared<engine::AudioClip>(name, 1, 1000,
                                                   std::vector<float>(std::size_t(seconds * 1000), 0.1f));
    }

    void Png(const std::string& path, int w, int h) {
        std::filesystem::create_directories((dir / path).parent_path());
        engine::Texture texture(w, h);
        // A failed ASSERT leaves this helper but not its caller, so WriteAssets carries on;
        // googletest then skips the test body because SetUp had a fatal failure.
        ASSERT_TRUE(engine::ImageFile::SavePng(texture, dir / (path + ".png")));
    }
    void Json(const std::string& path, const nlohmann::json& j) {
        std::filesystem::create_directories((dir / path).parent_path());
        // The extension is appended, not replaced: anim.sprite becomes anim.sprite.json, while
        // replace_extension would lose the .sprite part by which the sheet is loaded. The
        // temporary stream closes at the end of the statement, so the file is complete before it
        // is read.
        std::ofstream(dir / (path + ".json")) << j.dump();
    }

    void WriteAssets() {
        for (const char* s : {"btn_n", "btn_p", "btnotas/do_on", "btnotas/do_off", "puerta", "puerta_dos", "marca1_on",
                              "marca1_off", "marca2_on", "marca2_off", "frag", "sombra", "tele"})
            Png(std::string("Escenarios/elementos/") + s, 64, 32);
        // Two frames, one clip per state, as the asset build writes sheets.
        Png("Escenarios/elementos/anim", 128, 32);
        // Two frames of 0.1 s make the length of 0.2 s, so these values change together.
        nlohmann::json clip = {{"frames", {0, 1}}, {"frameDuration", 0.1}, {"length", 0.2}, {"loop", false}};
        nlohmann::json clips = nlohmann::json::array();
        // Each state is the same clip under another name, so a test can tell states apart by name
        // but not by picture.
        for (const char* state : {"BASE_IDLE", "BASE_SALIR", "anim_reposo", "anim_pulsarBoton"}) {
            nlohmann::json c = clip;
            c["name"] = state;
            clips.push_back(c);
        }
        // The image of 128 by 32 is cut into two rectangles, at x 0 and x 64, which the clips
        // refer to as frames 0 and 1.
        Json("Escenarios/elementos/anim.sprite", {{"texture", "Escenarios/elementos/anim"},
                                                  {"pixelsPerUnit", 100.0},
                                                  {"pivot", {0.5, 0.5}},
                                                  {"frameWidth", 64},
                                                  {"frameHeight", 32},
                                                  {"frames", {{0, 0, 64, 32}, {64, 0, 64, 32}}},
                                                  {"clips", clips}});
        // EntranceIsBuiltFromItsTemplate expects this box of 1.6 by 0.6 with its offset of 0.3, so
        // the numbers have to change in both places.
        for (const char* name : {"EntradaTeletransporte", "SalidaTeletransporte"})
            Json(std::string("Prefabs/") + name,
                 {{"name", name},
                  {"sprite", "Escenarios/elementos/tele"},
                  {"animator", {{"sheet", "Escenarios/elementos/anim.sprite"}, {"defaultState", "BASE_IDLE"}}},
                  {"trigger", {{"type", "box2d"}, {"size", {1.6, 0.6}}, {"offset", {0, 0.3}}}}});
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(kFrame);
    }
    // Adding 0.5 before the cut to int rounds to the nearest frame: 0.26 s is 15.6 frames and runs
    // 16.
    void Seconds(float s) { Frames(int(s / kFrame + 0.5f)); }

    // Empty when there is no renderer or no sprite. Otherwise it is the full resource name,
    // "Escenarios/elementos/btn_p" where the record says "btn_p".
    std::string SpriteOf(const engine::GameObject& go) const {
        const auto* r = go.GetComponent<engine::SpriteRenderer>();
        return r && r->sprite() ? r->sprite()->name : std::string();
    }

    static ActionData Action(ActionData::ACTION_TYPE type, const std::string& target, const std::string& data = "") {
        ActionData a;
        a.type = type;
        a.target = target;
        a.data = data;
        return a;
    }
    static BotonData Record(const std::string& name, BotonData::TIPO tipo = BotonData::TIPO::PULSADOR) {
        BotonData d;
        d.name = name;
        d.tipo = tipo;
        d.spriteNormal = "btn_n";
        d.spritePulsado = "btn_p";
        d.sombraAnimada = false;
        d.posZ = 1.0f;
        return d;
    }

    // A pooled button of the record's kind, under the panel, initialised and shown as a panel does it.
    template <class T = ObjetoBoton>
    T& Build(BotonData& data, int orden = 1) {
        // The record comes in by reference because the button writes back to it: tests read
        // data.pulsado after a press. T has to suit data.tipo, since the tipo alone picks the pool
        // and a mismatch makes the cast below give null.
        engine::GameObject* go = nullptr;
        switch (data.tipo) {
            case BotonData::TIPO::INTERRUPTOR_LUZ:
                go = pools->BorrowObjetoInterruptorLuz();
                break;
            case BotonData::TIPO::ENTRADA_TELETRANSPORTE:
                go = pools->BorrowObjetoEntradaTeletransporte();
                break;
            case BotonData::TIPO::SALIDA_TELETRANSPORTE:
                go = pools->BorrowObjetoSalidaTeletransporte();
                break;
            case BotonData::TIPO::FRAGMENTO:
                go = pools->BorrowObjetoFragmento();
                break;
            default:
                go = pools->BorrowObjetoBoton();
                break;
        }
        // EXPECT and not ASSERT, which returns without a value and so does not compile in a
        // function that returns a reference.
        EXPECT_NE(go, nullptr);
        go->SetParent(panel, false);
        auto* boton = dynamic_cast<T*>(go->GetComponent<ObjetoBoton>());
        EXPECT_NE(boton, nullptr);
        // The services go in before Init and activation because building already reaches the
        // stage: a picked fragment that is rebuilt turns its saved state on again before Build
        // returns.
        boton->servicios = Servicios();
        boton->Init(data, orden);
        go->SetActive(true);
        return *boton;
    }
};

}  // namespace objetos_test
