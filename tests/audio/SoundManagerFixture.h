// A sound manager on a virtual clock, with fake stage, character and application, clips made in
// memory and voice files written into a temporary asset folder.
#pragma once

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "app/UserData.h"
#include "audio/AplicacionSonido.h"
#include "audio/BotonSonido.h"
#include "audio/EscenarioSonido.h"
#include "audio/FondoSonido.h"
#include "audio/PersonajaSonido.h"
#include "audio/PuertaSonido.h"
#include "audio/SoundManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestSignals.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformRandom.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "toolkit/Random.h"
#include "toolkit/Textos.h"

namespace soundtest {

// The object behind a pointer the test expects to exist; a missing one fails the test.
template <class T>
T& Must(T* p) {
    // Throws because the fatal gtest assertions cannot be used in a function that returns a value.
    // gtest catches the exception and fails the test, and the null pointer is never dereferenced.
    if (!p) throw std::runtime_error("expected an object, found none");
    return *p;
}

// Answers with whatever stage id the test sets and records each EnableGame call, with its time
// when a clock has been given.
struct FakeEscenario : EscenarioSonido {
    int id = 1;
    int enableGameCalls = 0;
    std::vector<double> enableGameTimes;
    std::function<double()> now;
    int GetIdEscenarioPersonaja() const override { return id; }
    void EnableGame() override {
        ++enableGameCalls;
        // The clock is optional: without it calls are still counted, but no time is stored, so the
        // two can differ.
        if (now) enableGameTimes.push_back(now());
    }
};

// Tests write the position and facing fields, which the manager reads back through the getters;
// calls in the other direction are only counted or listed, with no effect on the character.
struct FakePersonaja : PersonajaSonido {
    float x = 0.0f, z = 0.0f, zen = 0.0f;
    int posicion = ESPALDAS;
    int quietoCalls = 0, disableCalls = 0;
    std::vector<int> tutos;
    float PosX() const override { return x; }
    float GlobalZ() const override { return z; }
    float ZenEscenario() const override { return zen; }
    int Posicion() const override { return posicion; }
    void Quieto(bool) override { ++quietoCalls; }
    void DisableButtons() override { ++disableCalls; }
    void CheckTuto(int tuto) override { tutos.push_back(tuto); }
};

struct FakeAplicacion : AplicacionSonido {
    engine::GameObject* root = nullptr;
    bool tutoAndar = false;
    engine::GameObject* InterfaceRoot() override { return root; }
    bool TutoAndar() const override { return tutoAndar; }
    UserData ajustes;
    const UserData& Ajustes() const override { return ajustes; }
};

struct FakeFondo : FondoSonido {
    // The constructor takes the value, so this default is always replaced.
    int value = RESONANCE_OPEN;
    explicit FakeFondo(int v) : value(v) {}
    int resonance() const override { return value; }
};

struct FakeBoton : BotonSonido {
    int kind = PULSADOR;
    // Handed out by reference, so the manager can put a borrowed source here or empty it, and the
    // test sees the change. It starts empty, as for an object that has not sounded yet.
    engine::Ref<engine::AudioSource> source;
    explicit FakeBoton(int k) : kind(k) {}
    engine::Ref<engine::AudioSource>& audioSource() override { return source; }
    int tipo() const override { return kind; }
};

struct FakePuerta : PuertaSonido {
    int kind = ARRIBA;
    engine::Ref<engine::AudioSource> source;
    explicit FakePuerta(int k) : kind(k) {}
    engine::Ref<engine::AudioSource>& audioSource() override { return source; }
    int cierre() const override { return kind; }
};

// Has no kind, only the slot for a source, which the test fills itself before the first event.
struct FakePalo : ObjetoSonoro {
    engine::Ref<engine::AudioSource> source;
    engine::Ref<engine::AudioSource>& audioSource() override { return source; }
};

// Gives every test its own engine, manager and folder. The manager also keeps class-wide state,
// such as the pool of sources, which outlives any instance and is therefore reset both before and
// after each test.
class SoundManagerTest : public testing::Test {
protected:
    // output: None for timing tests (no device, sources keep time by the clock), Loopback to listen.
    explicit SoundManagerTest(engine::AudioSystem::Output output = engine::AudioSystem::Output::None)
        : output_(output) {}

    void SetUp() override {
        // Has to come before the manager is created, so that it does not start with pool entries
        // or flags of an earlier test.
        SoundManager::ResetClassState();
        Quillfen::Textos::Textos::Reset();
        // Holds the last 4096 messages; older ones drop out, so a long test can count fewer lines
        // than were logged.
        sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(4096);
        // Taken before the default is replaced, since TearDown needs it to put the old logger
        // back.
        previousLogger = spdlog::default_logger();
        auto logger = std::make_shared<spdlog::logger>("test", sink);
        logger->set_level(spdlog::level::trace);  // the manager's traces are at debug level
        spdlog::set_default_logger(logger);

        // The process id and the test's name keep tests that run at the same time out of each
        // other's files.
        dir = std::filesystem::temp_directory_path() /
              ("inward-sound-" + std::to_string(::getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "Voces");
        std::filesystem::create_directories(dir / "Textos");
        engine.Use<engine::Resources>().setRoot(dir);
        // Two separate generators are in use, and both need a fixed seed for random pitches and
        // waits to repeat from run to run.
        engine.Use<engine::PlatformRandom>().Seed(20261223);
        Quillfen::Math::Random::setSeed(20261223);
        engine.Use<engine::AudioSystem>().Open(output_, audiotest::kRate);

        escenario.now = [this] { return Now(); };
        managerObject = &engine.scene().CreateGameObject("SoundManager");
        // Resources, random numbers and audio are set up before this point so that the manager
        // finds them from its first moment. Its own sources exist as soon as this returns, which
        // GiveClips depends on.
        manager = &managerObject->AddComponent<SoundManager>();
        uiRoot = &engine.scene().CreateGameObject("MainController");
        aplicacion.root = uiRoot;
        manager->escenario = &escenario;
        manager->personaja = &personaja;
        manager->aplicacion = &aplicacion;
        GiveClips();
    }

    void TearDown() override {
        // The manager holds plain pointers to the fakes, which are destroyed before the engine
        // because they are declared after it. Destroying the scene here ends the manager while
        // they are still alive.
        engine.scene().DestroyAll();
        SoundManager::ResetClassState();
        Quillfen::Textos::Textos::Reset();
        spdlog::set_default_logger(previousLogger);
        std::filesystem::remove_all(dir);
    }

    // Distinct clips for every field, so tests can tell which one played.
    void GiveClips() {
        int n = 0;
        // Each call makes a new object, so no two fields share a pointer and an equality check
        // names exactly one of them. At 1000 samples a second, 4 s is 4000 samples.
        auto make = [&](float seconds) {
            return std::make_shared<engine::AudioClip>("clip" + std::to_string(n++), 1, 1000,
                                                       std::vector<float>(std::size_t(seconds * 1000), 0.1f));
        };
        SoundManager& m = *manager;
        for (auto* c : {&m.musicaMenu, &m.loop1, &m.loop1b, &m.puzzle1, &m.acLoopCaras, &m.acLoopNotasMusicales,
                        &m.acLoopTeletransporte, &m.acLoopFinal})
            *c = make(4.0f);
        for (auto* c : {&m.sonidoPasosEscenarioAbierto, &m.sonidoPasosEscenarioCerrado, &m.sonidoCogerItem,
                        &m.sonidoLoopBolaAzul, &m.sonidoColocarBolaAzulPuzzle, &m.sonidoPuzzleAciertaPosicion,
                        &m.sonidoPuzzleWin, &m.sonidoBotonInterruptorOn, &m.sonidoBotonInterruptorOff,
                        &m.sonidoBotonInterruptorOff2, &m.sonidoBotonLuzOn, &m.sonidoBotonLuzOff, &m.sonidoSecuencia1,
                        &m.sonidoSecuencia2, &m.sonidoSecuencia3, &m.sonidoSecuenciaFallo, &m.sonidoPuertaMaderaOpen,
                        &m.sonidoPuertaMaderaClose, &m.sonidoPuertaGiroOpen, &m.sonidoPuertaGiroClose,
                        &m.sonidoIniciaSalto1, &m.sonidoGiroEscenario, &m.sonidoGiroAro, &m.sonidoGroupTrigger1,
                        &m.sonidoPulsarTiles, &m.sonidoTeleEntrar, &m.sonidoTeleSalir})
            *c = make(0.3f);
        // Each heartbeat clip lasts one beat at its tempo: 60 / 160 = 0.375 s, 60 / 90 = 0.667 s.
        m.sonidoLatido160 = make(0.375f);
        m.sonidoLatido120 = make(0.5f);
        m.sonidoLatido90 = make(0.667f);
        m.sonidoLatido60 = make(1.0f);
        m.sonidoFlashBack = {make(3.0f)};
        // These three clips belong to the sources themselves, not to fields of the manager.
        m.sourceRespirar->setClip(make(2.0f));
        m.sourceShepardStatic->setClip(make(2.0f));
        m.sourceShepardLoop->setClip(make(2.0f));
    }

    // A voice file "Voces/<line>_<take>" of the given length.
    void Voice(int line, int take, float seconds) {
        // Voice(3, 2, 1.0f) writes Voces/3_2.wav with 8000 samples. A failed save ends only this
        // helper: the failure is recorded, but the calling test goes on.
        auto clip = std::make_shared<engine::AudioClip>("v", 1, 8000, std::vector<float>(std::size_t(seconds * 8000), 0.2f));
        ASSERT_TRUE(clip->Save(dir / "Voces" / (std::to_string(line) + "_" + std::to_string(take) + ".wav")));
    }
    void Subtitles(const std::map<int, std::string>& texts) {
        std::ofstream xml(dir / "Textos" / "textos-en.xml");
        xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<textos>\n";
        // The text goes into CDATA as it is, so it may contain < and & but not the closing ]]>.
        for (const auto& [line, t] : texts)
            xml << "<texto key=\"subtitle_" << line << "\"><idioma lang=\"en\"><![CDATA[" << t << "]]></idioma></texto>\n";
        xml << "</textos>\n";
        // Closing flushes the file; init reads it straight afterwards and could otherwise find it
        // incomplete.
        xml.close();
        Quillfen::Textos::Textos::init("en", "Textos/textos-en");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(1 / 60.f);
    }
    // Rounds to the nearest frame, so a product just under a whole number does not lose one. 0.25
    // s is 15 frames and 1.1 s is 66; anything under half a frame runs none.
    void Seconds(double s) { Frames(int(std::lround(s * 60.0))); }
    double Now() const { return engine.time().unscaledTime; }

    // Lines of the log that contain text.
    int Logged(const std::string& text) const {
        // Counts lines, so a line that contains the text twice adds one.
        int n = 0;
        for (const auto& line : sink->last_formatted())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> LogLines(const std::string& text) const {
        std::vector<std::string> out;
        for (const auto& line : sink->last_formatted())
            if (line.find(text) != std::string::npos) out.push_back(line);
        return out;
    }
    float Mixer(const char* name) const {
        float v = 0.0f;
        manager->masterMixer->GetFloat(name, v);
        return v;
    }
    // Every subtitle object alive (not pending destruction) under the interface root.
    std::vector<engine::GameObject*> SubtitlesShown() const {
        std::vector<engine::GameObject*> out;
        // Looks at direct children only. rfind with position 0 tests for a prefix, and an object
        // already marked for destruction is left out although it is still in the tree.
        for (const auto& c : uiRoot->children())
            if (c->name().rfind("subtitle_", 0) == 0 && !c->destroyPending()) out.push_back(c.get());
        return out;
    }
    // The parent does not exist until something is borrowed, which counts as an empty pool.
    std::size_t PoolChildren() const { return SoundManager::poolParent ? SoundManager::poolParent->childCount() : 0; }

    engine::AudioSystem::Output output_;
    engine::Engine engine;
    // Built from the engine, so it must stay declared after it.
    engine::FrameLoop loop{engine};
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink;
    std::shared_ptr<spdlog::logger> previousLogger;
    std::filesystem::path dir;
    FakeEscenario escenario;
    FakePersonaja personaja;
    FakeAplicacion aplicacion;
    // This and the next two pointers are owned by the scene and dangle once TearDown has destroyed
    // it.
    engine::GameObject* managerObject = nullptr;
    engine::GameObject* uiRoot = nullptr;
    SoundManager* manager = nullptr;
};

}  // namespace soundtest
