// A headless engine with the UI framework, the fixture texts and a recorder in place of the stage,
// the sound, the interface and the application, for the menus' tests.
#pragma once

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/UserData.h"
#include "character/GameInputManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "toolkit/RectTransformUtils.h"
#include "toolkit/Textos.h"
#include "ui/MenuServicios.h"

namespace menus_test {

// For as long as one lives, whatever goes through spdlog's default logger lands in memory instead
// of the usual sinks, so a test can ask what was logged. Two alive at once must end in reverse
// order of creation, since each puts back the logger it found. Not copyable, because a copy would
// restore the logger twice.
class LogCapture {
public:
    // The ring keeps the latest 512 messages and overwrites older ones. The old default logger is
    // fetched in the initialiser list, before the body replaces it.
    LogCapture()
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512)), previous_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        // A new spdlog logger starts at info, so without this line debug and trace messages would
        // never reach the ring.
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Plain substring search over the formatted lines, so a fragment may also match the level or
    // the logger name in the prefix.
    bool Contains(const std::string& fragment) const {
        for (const auto& line : sink_->last_formatted())
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

// Records every call the menus make of the rest of the game, in order, and plays a stage whose
// pause state and character input follow those calls.
struct Juego {
    // Commands only: the queries paused and buttonsEnabled leave no entry, so polling them can't
    // disturb a test that compares the whole list.
    std::vector<std::string> calls;
    bool paused = false;
    bool buttonsEnabled = true;
    // Set: the stage's Init completes at once; else it waits in pendingInit.
    bool initAtOnce = true;
    // Holds the callback of the latest initStage made while initAtOnce is false. The test calls it
    // to say that the stage is ready, and it is empty until then.
    std::function<void()> pendingInit;

    // The callbacks hold a pointer to this Juego, so it must outlive whoever receives them and
    // must not move. Calling this more than once is fine: each set writes to the same list, which
    // keeps one common order across several menus.
    MenuServicios Servicios() {
        MenuServicios s;
        auto note = [this](std::string c) { calls.push_back(std::move(c)); };
        s.checkInit = [note] { note("checkInit"); };
        s.enableGame = [note] { note("enableGame"); };
        s.pause = [this, note] {
            note("pause");
            paused = true;
            buttonsEnabled = false;
        };
        s.save = [note] { note("save"); };
        // unPause(false) ends the pause but leaves buttonsEnabled as it was, so after a pause the
        // character stays without input until something calls unPause(true).
        s.unPause = [this, note](bool enable) {
            note(enable ? "unPause(true)" : "unPause(false)");
            paused = false;
            if (enable) buttonsEnabled = true;
        };
        s.paused = [this] { return paused; };
        s.buttonsEnabled = [this] { return buttonsEnabled; };
        s.quieto = [note] { note("quieto"); };
        s.resetStage = [note] { note("resetStage"); };
        s.initStage = [this, note](std::function<void()> done) {
            note("initStage");
            if (initAtOnce)
                done();
            else
                pendingInit = std::move(done);
        };
        // Keeps the first three characters of the number: 0.2 becomes "0.200000" and is noted as
        // "resetPosition(0.2)".
        s.resetPosition = [note](float z) { note("resetPosition(" + std::to_string(z).substr(0, 3) + ")"); };
        s.setMenuMusic = [note](bool on) { note(on ? "menuMusic(on)" : "menuMusic(off)"); };
        s.setShepard = [note](bool on) { note(on ? "shepard(on)" : "shepard(off)"); };
        s.setEffectsAndVoicesVolume = [note](float v, float t) {
            note("effectsVolume(" + std::to_string(int(v)) + "," + std::to_string(int(t)) + ")");
        };
        s.initGame = [note] { note("initGame"); };
        s.resetAll = [note] { note("resetAll"); };
        s.hidePauseButton = [note] { note("hidePauseButton"); };
        s.resetInterface = [note] { note("resetInterface"); };
        s.hideTutorial = [note] { note("hideTutorial"); };
        s.quit = [note] { note("quit"); };
        return s;
    }
    bool Called(const std::string& c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }
};

// The member order matters: engine comes first because the initialisers below take their services
// from it, and input and ajustes come before mando, which is built from both.
struct MenusFixture : ::testing::Test {
    engine::Engine engine;
    engine::Input& input = engine.Use<engine::Input>();
    engine::Tweener& tweens = engine.Use<engine::Tweener>();
    engine::UISystem& ui = engine.Use<engine::UISystem>();
    engine::HeadlessHost host{engine, 0};
    const UserData ajustes;
    // The keys the menus read, as the game hands them one.
    GameInputManager& mando =
        engine.scene().CreateGameObject("GameInputManager").AddComponent<GameInputManager>(input, ajustes);
    engine::GameObject* root = nullptr;  // the interface's root, as the controller's object is
    Juego juego;

    static std::filesystem::path Fixtures() {
        return std::filesystem::path(INWARD_SOURCE_DIR) / "tests/ui/menus/fixtures";
    }

    // Derived fixtures call this first, as they hang their menus on root. The resource root is set
    // before the texts are named by their path relative to it.
    void SetUp() override {
        engine.Use<engine::Resources>().setRoot(Fixtures());
        Quillfen::Textos::Textos::init("en", "Textos/textos-en");
        root = &engine.scene().CreateGameObject("MainController");
        auto& rect = root->AddComponent<engine::RectTransform>();
        // Tests that turn interface coordinates into pointer positions count on this height of
        // 1080.
        rect.setSizeDelta({1920.0f, 1080.0f});
        Quillfen::Transforms::RectTransformUtils::mainRectTransform = engine::Ref<engine::RectTransform>(&rect);
    }
    void TearDown() override {
        // The pointer is static and would otherwise outlast this test's engine, whose members go
        // only after TearDown.
        Quillfen::Transforms::RectTransformUtils::mainRectTransform = nullptr;
        Quillfen::Textos::Textos::Reset();
    }

    // Turns seconds into whole frames at 60 a second, rounded to the nearest: 0.25 gives 15.5, cut
    // to 15 frames, and 1.05 gives 63.
    void Seconds(float s) { host.Run(static_cast<std::int64_t>(s * 60.0f + 0.5f)); }
    // Press and release get a frame each, so that the menus see the key down before it goes up.
    void Key(const char* name) {
        input.Push(engine::InputEvent::Key(true, name));
        host.Run(1);
        input.Push(engine::InputEvent::Key(false, name));
        host.Run(1);
    }
    // The open pop-up's button of this name (null when there is none).
    engine::Button* PopupButton(const std::string& name) {
        // Pop-ups are scene roots whose name begins with "Popup_". One already marked for
        // destruction is passed over, so a closed pop-up counts as gone even while it is still
        // listed.
        for (const auto& r : engine.scene().roots())
            if (r->name().rfind("Popup_", 0) == 0 && !r->destroyPending())
                if (engine::GameObject* b = r->FindDeep(name)) return b->GetComponent<engine::Button>();
        return nullptr;
    }
    // Empty when no live pop-up has a Message, which a test can't tell from a pop-up whose message
    // is empty.
    std::string PopupMessage() {
        for (const auto& r : engine.scene().roots())
            if (r->name().rfind("Popup_", 0) == 0 && !r->destroyPending())
                if (engine::GameObject* m = r->FindDeep("Message")) return m->GetComponent<engine::Text>()->text();
        return {};
    }
};

}  // namespace menus_test
