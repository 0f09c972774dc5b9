// The in-game interface and the tutorial overlay as the authoring builds them, on a headless engine
// (virtual clock, 1920x1080), with small pictures written into a temporary asset folder and
// recorders for every call the interface makes to the stage, the character and the sound.
#pragma once

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/PlatformManager.h"
#include "app/UserData.h"
#include "app/UserGameData.h"
#include "character/GameInputManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/Input.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "stage/PuzzleData.h"
#include "toolkit/RectTransformUtils.h"
#include "toolkit/tweens/Juggler.h"
#include "ui/InGameLayout.h"
#include "ui/IntefaceJuego.h"
#include "ui/TutorialBase.h"

namespace uijuego {

// Turns a null pointer into an exception, which GoogleTest reports as a failure of the running
// test instead of a crash. Unlike ASSERT_TRUE it also works inside expressions and in helpers that
// return a value.
template <class T>
T& Must(T* p) {
    if (!p) throw std::runtime_error("expected an object, found none");
    return *p;
}

// A null object and an object without the component end the same way, in the throw from Must.
template <class T>
T& Comp(const engine::GameObject* o) {
    return Must(o ? o->GetComponent<T>() : nullptr);
}

// The log lines of the test, kept to check what was reported.
class LogCapture {
public:
    // The previous logger is fetched in the initialiser list, before the body replaces it. The
    // ring holds 1024 lines and drops the oldest, so a very chatty test can push early lines out
    // of reach of Count.
    LogCapture()
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(1024)), previous_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        // The default level would discard debug and trace lines before they reached the sink.
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    // Without this, later tests would go on logging into this test's ring.
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Counts lines, not occurrences: a line holding the fragment twice adds one.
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

// A temporary asset folder with one small picture per UI name, each a colour of its own, and the atlas list.
class AssetFolder {
public:
    // Process id, suite and test name keep parallel runs apart. The name comes from the running
    // test, so this can be constructed only while a test runs, as a fixture member is.
    AssetFolder() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("inward-uijuego-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        // Clears what an interrupted run may have left under the same name, so that no stale
        // picture or atlas is loaded.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::string atlas = "{\"name\": \"atlasUI\", \"sprites\": {";
        int n = 0;
        for (const char* name : {"m_tuto1-1", "m_tuto1-2", "m_tuto2-1", "m_tuto2-2", "m_tuto3-1", "m_tuto3-2",
                                 "m_tuto3-3", "m_tuto4-1", "m_tuto4-2", "m_tuto1-1_mando", "m_tuto1-2_mando",
                                 "m_tuto2-1_mando", "m_tuto2-2_mando", "m_tuto3-1_mando", "m_tuto3-2_mando",
                                 "m_tuto3-3_mando"}) {
            Picture(std::string("UI/") + name, n++);
            // n has already been raised by the call above, so it is 1 for the first name and the
            // comma starts with the second.
            atlas += std::string(n > 1 ? ", " : "") + "\"" + name + "\": \"UI/" + name + "\"";
        }
        atlas += "}}";
        // ofstream creates no folders, so UI must exist by now, while create_directories above
        // makes only dir itself. The temporary stream closes at the end of the statement, leaving
        // the list complete on disk.
        std::ofstream(dir / "UI" / "atlasUI.json") << atlas;
        // These pictures stay out of the atlas list. n carries on from 16, so their shades do not
        // repeat the earlier ones.
        for (const char* name : {"UI/hueco_bola", "UI/bola", "UI/hueco_recuerdo", "UI/bola_recuerdo", "UI/boton_pausa"})
            Picture(name, n++);
        for (int f = 1; f <= 6; ++f) {
            Picture("FlashBacks/" + std::to_string(f), n++);
            Picture("FlashBacks/" + std::to_string(f) + "_i", n++);
        }
    }
    ~AssetFolder() { std::filesystem::remove_all(dir); }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    // Red repeats after 7 shades and green after 5, so the pair is unique over 35 consecutive
    // shades, and the constructor uses 33. Shade 16 gives red 2/6 and green 1/4. ASSERT_TRUE needs
    // a void function and leaves only this one, so the constructor carries on after a failed save.
    void Picture(const std::string& path, int shade) {
        engine::Texture texture(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                texture.SetPixel(x, y, {float(shade % 7) / 6.0f, float(shade % 5) / 4.0f, 0.5f, 1.0f});
        ASSERT_TRUE(engine::ImageFile::SavePng(texture, dir / (path + ".png")));
    }

    // Public so that a test can rewrite or remove the atlas list; it must then release the loaded
    // atlas to have it read again.
    std::filesystem::path dir;
};

// Every call the interface makes outward, in order, with the virtual time it was made at.
struct Calls {
    struct Call {
        std::string what;
        double at;
    };
    std::vector<Call> list;
    void Add(std::string what, double at) { list.push_back({std::move(what), at}); }
    // Matches the whole text: "voice 3" does not count "voice 3 forced".
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& c : list) n += c.what == what;
        return n;
    }
    // Time of the first call named what; negative when there is none.
    double At(const std::string& what) const {
        for (const auto& c : list)
            if (c.what == what) return c.at;
        return -1.0;
    }
    // Matches the start of the text and keeps the call order. "flashback sound " therefore also
    // gathers the "flashback sound stop" calls.
    std::vector<std::string> Named(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : list)
            if (c.what.rfind(prefix, 0) == 0) out.push_back(c.what);
        return out;
    }
};

// SetUp builds the interface and the overlay under one root and points the interface's hooks at
// the members here: a test sets those members, runs frames and reads calls. The members' order
// matters, since they are destroyed in reverse: the engine goes before the recorders, the assets
// and the state that the hooks reach through this.
class UiJuegoTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    LogCapture log;
    AssetFolder assets;
    UserGameData progreso;
    Calls calls;
    std::map<int, float> voiceLengths;  // what the fake narrator answers; other lines: 0
    float characterZ = 10.0f;
    // Null means no puzzle is left. The hook hands out a raw pointer, which lasts until Puzzle
    // replaces the object.
    std::unique_ptr<PuzzleData> nextPuzzle;
    bool buttonsEnabled = true;
    bool paused = false;
    int menuOpened = 0;

    engine::Engine engine;
    engine::Input& input = engine.Use<engine::Input>();
    engine::Tweener& tweens = engine.Use<engine::Tweener>();
    engine::UISystem& uiSystem = engine.Use<engine::UISystem>();
    engine::Resources& resources = engine.Use<engine::Resources>();
    engine::HeadlessHost host{engine, 0};
    // Declared before mando, whose constructor receives it.
    const UserData ajustes;
    // The pointer the interface drags by, as the game hands it one.
    GameInputManager& mando =
        engine.scene().CreateGameObject("GameInputManager").AddComponent<GameInputManager>(input, ajustes);
    // Not owned: these three belong to the scene and are invalid once TearDown has destroyed its
    // objects.
    engine::GameObject* root = nullptr;
    IntefaceJuego* ui = nullptr;
    TutorialBase* tutorial = nullptr;

    void SetUp() override {
        // Juggler and PlatformManager keep static state, so each test starts by clearing what an
        // earlier one in the same process may have left.
        Quillfen::Tweens::Juggler::ResetForTests();
        PlatformManager::ResetForTests();
        PlatformManager::unlockService = [this](int a) { calls.Add("achievement " + std::to_string(a), Now()); };
        // The root must be set before the builders below, which are given these resources to find
        // their pictures.
        resources.setRoot(assets.dir);
        engine::ImageFile::RegisterLoaders(resources);

        root = &engine.scene().CreateGameObject("MainController");
        auto& screen = root->AddComponent<engine::RectTransform>();
        screen.setSizeDelta({1920.0f, 1080.0f});
        Quillfen::Transforms::RectTransformUtils::mainRectTransform = &screen;

        ui = &InGameLayout::BuildIntefaceJuego(*root, &resources);
        tutorial = &InGameLayout::BuildTutorialBase(*root, &resources);
        ui->tutoriales = tutorial;
        ui->userGameData = &progreso;
        ui->input = &mando;
        ui->menuInGame = [this] { ++menuOpened; };
        // A reference, so the assignments below land in the interface itself and not in a copy.
        IntefaceJuego::Hooks& h = ui->hooks;
        h.characterZ = [this] { return characterZ; };
        h.nextUnsolvedPuzzle = [this] { return nextPuzzle.get(); };
        h.characterButtonsEnabled = [this] { return buttonsEnabled; };
        h.stagePaused = [this] { return paused; };
        h.stopCharacter = [this] { calls.Add("stopCharacter", Now()); };
        h.enableCharacter = [this] { calls.Add("enableCharacter", Now()); };
        h.saveLevelState = [this] { calls.Add("save", Now()); };
        h.resetFlash = [this] { calls.Add("resetFlash", Now()); };
        h.startParpadeoCounter = [this] { calls.Add("startParpadeoCounter", Now()); };
        h.ponBlancos = [this] { calls.Add("ponBlancos", Now()); };
        // Returns the length set for that line, or 0 when none is. Using find keeps unknown lines
        // from being added to the map. Voice 4 with force is recorded as "voice 4 forced".
        h.playVoiceOff = [this](int voice, bool force) {
            calls.Add("voice " + std::to_string(voice) + (force ? " forced" : ""), Now());
            auto it = voiceLengths.find(voice);
            return it == voiceLengths.end() ? 0.0f : it->second;
        };
        h.cancelVoiceOff26Repeat = [this](bool stop) { calls.Add(stop ? "cancel26 stop" : "cancel26", Now()); };
        h.showFlashBackSound = [this](int n) { calls.Add("flashback sound " + std::to_string(n), Now()); };
        h.stopFlashBackSound = [this](int n) { calls.Add("flashback sound stop " + std::to_string(n), Now()); };
        h.playEffect = [this](const std::string& clip) { calls.Add(clip, Now()); };
        Frames(1);
        // Init runs once the hooks are filled in and the built objects have had a frame.
        ui->Init();
    }

    void TearDown() override {
        // Objects go first, while the static state they may use is still in place; the resets and
        // the cleared pointer follow.
        engine.scene().DestroyAll();
        Quillfen::Tweens::Juggler::ResetForTests();
        PlatformManager::ResetForTests();
        Quillfen::Transforms::RectTransformUtils::mainRectTransform = nullptr;
    }

    // Unscaled, so recorded times do not depend on the time scale.
    double Now() const { return engine.time().unscaledTime; }
    void Frames(int n) { host.Run(n); }
    void Seconds(double s) { Frames(int(std::lround(s * 60.0))); }
    // Runs frames until the virtual clock reads at least t seconds.
    void Until(double t) {
        while (Now() < t - 1e-6) Frames(1);
    }

    // Frees the previous puzzle; the next call of the hook returns this one.
    void Puzzle(int required, int positioned) {
        nextPuzzle = std::make_unique<PuzzleData>();
        nextPuzzle->requiredBalls = required;
        nextPuzzle->ballsPositioned = positioned;
    }

    float BallPanelY() const { return Must(ui->interfaceBolas).anchoredPosition().y; }
    float MemoryPanelY() const { return Must(ui->interfaceBolasRecuerdos).anchoredPosition().y; }
    // Throws through Must or Comp when the slot is empty or has no child of that name.
    static engine::RectTransform& Ball(const engine::Ref<engine::GameObject>& slot, const char* name = "bola") {
        return Comp<engine::RectTransform>(Must(slot.get()).Find(name));
    }
    // screenRect holds x, y, width and height: {100, 200, 40, 20} gives (120, 210).
    static glm::vec2 ScreenCentre(const engine::RectTransform& r) {
        return {r.screenRect().x + r.screenRect().z * 0.5f, r.screenRect().y + r.screenRect().w * 0.5f};
    }
    // The opacity of the CanvasGroup on the image's object, not the alpha of the image's colour.
    static float Alpha(engine::Image* image) { return Comp<engine::CanvasGroup>(&Must(image).gameObject()).alpha(); }

    // A pad of that family connects and a shoulder button is pressed on it: the pad is in use.
    void PadInUse(const std::string& family) {
        // Press and release fall in separate frames, so no button is left held; the call moves the
        // clock on by two frames.
        input.Push(engine::InputEvent::PadConnected(0, family));
        input.Push(engine::InputEvent::PadButton(true, 0, "leftshoulder"));
        Frames(1);
        input.Push(engine::InputEvent::PadButton(false, 0, "leftshoulder"));
        Frames(1);
    }
    // The pointer in screen pixels from the bottom-left, as the UI measures.
    void PointerTo(glm::vec2 at) { input.Push(engine::InputEvent::PointerAt(at.x, 1080.0f - at.y)); }
    // Only queues the event: a test must run a frame before the interface can react.
    void PointerButton(bool down) { input.Push(engine::InputEvent::Pointer(down)); }
};

}  // namespace uijuego
