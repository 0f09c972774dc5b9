// The fixture of the whole-game runs: the real binary (or the game built in this process through the
// same bootstrap) on the real asset build, each test with its own data folder.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/DataFiles.h"
#include "app/GameBootstrap.h"
#include "app/GameOptions.h"
#include "app/UserGameData.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "support/GameBinary.h"

namespace e2e {

namespace fs = std::filesystem;

using inward_test::Assets;
using inward_test::ReadText;
using inward_test::RunResult;

class GameRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!inward_test::HaveAssets())
            GTEST_SKIP() << "no asset build at " << Assets() << " (build the assets target or set INWARD_E2E_ASSETS)";
        dir = inward_test::FolderForThisTest("inward_e2e");
    }
    void TearDown() override {
        if (!HasFailure() && !dir.empty()) fs::remove_all(dir);
    }

    fs::path Data() const { return dir / "data"; }
    // The save folder the game writes its four files into.
    fs::path Saves() const { return Data() / "data"; }

    // Runs build/bin/inward on the asset build with the data folder of this test; env goes before it.
    RunResult Inward(const std::string& args, const std::string& env = inward_test::kNoDisplay) {
        inward_test::GameCommand command;
        command.args = args;
        command.data = Data();
        command.out = dir;
        command.env = env;
        return inward_test::RunGame(command);
    }
    RunResult Headless(const std::string& script, const std::string& flags = "--skip-menu") {
        const fs::path file = dir / "script.txt";
        std::ofstream(file) << script;
        return Inward("--headless " + flags + " --script " + file.string());
    }

    // The live window: eight consecutive orders, the first the character's panel.
    static ::testing::AssertionResult WindowAroundTheCharacter(const nlohmann::json& state) {
        const auto& window = state["window"];
        if (!window.is_array() || window.size() != 8) return ::testing::AssertionFailure() << "window " << window;
        for (std::size_t i = 1; i < window.size(); ++i)
            if (window[i].get<int>() != window[0].get<int>() + int(i))
                return ::testing::AssertionFailure() << "not consecutive: " << window;
        const int own = int(std::floor(state["z"].get<float>() / 2.0f)) + 1;
        if (window[0].get<int>() != own)
            return ::testing::AssertionFailure() << "starts at " << window[0] << ", the character's panel is " << own;
        return ::testing::AssertionSuccess();
    }

    fs::path dir;
};

constexpr float kSpeedAndar = 1.1f;  // the character's walking speed, depth units per second
// With --skip-menu the loading overlay fades for 1.5 s before the character takes input; scripts
// start walking a little after that.
constexpr const char* kHastaJugar = "wait 2\n";
// Without it the intro video plays first (about 17 s) and the title then takes the keys.
constexpr const char* kHastaTitulo = "wait 20\n";

// Progress saved at depth z in the test's data folder, so that the next run starts there.
inline void SaveDepth(const fs::path& saves, float z) {
    fs::create_directories(saves);
    UserGameData progress;
    progress.lastZ = z;
    DataFiles::Save(saves / "dataugd.json", progress.ToJson().dump());
}

// The game built in this process by the same bootstrap as main, on the asset build, stepped on the
// headless host's virtual clock (1/60 s a frame), for tests that look inside it.
class LiveGame {
public:
    // lang as --lang gives it (empty: the saved or the system's language).
    explicit LiveGame(const fs::path& data, bool skipMenu = true, const std::string& lang = {}) {
        setenv("ALSOFT_DRIVERS", "null", 0);  // no sound card needed
        engine.Use<engine::Resources>().setRoot(Assets());
        GameOptions options;
        options.skipMenu = skipMenu;
        options.lang = lang;
        options.dataDir = data.string();
        CreateGame(engine, options);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(1.0f / 60.0f);
        frames_ += n;
    }
    void Seconds(float s) { Frames(int(std::lround(s * 60.0f))); }
    void Key(const char* name, bool down) {
        engine.Use<engine::Input>().Push(engine::InputEvent::Key(down, name));
        Wait();
        script_ += std::string("key ") + (down ? "down " : "up ") + name + "\n";
    }
    // A pad of that family connects as pad id and a shoulder button (which does nothing in play) is
    // pressed and let go on it: the pad is the device in use.
    void PadInUse(int id, const std::string& family) {
        engine::Input& input = engine.Use<engine::Input>();
        input.Push(engine::InputEvent::PadConnected(id, family));
        input.Push(engine::InputEvent::PadButton(true, id, "leftshoulder"));
        Frames(2);
        input.Push(engine::InputEvent::PadButton(false, id, "leftshoulder"));
        Frames(2);
    }
    // The keys given so far as an input script, with the frames between them as waits.
    std::string Script() {
        Wait();
        return script_;
    }
    // Frames until the condition holds, at most limit; the number run, or -1 when it never held.
    template <class F>
    int Until(F condition, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return i;
            Frames(1);
        }
        return condition() ? limit : -1;
    }

    engine::Engine engine;
    engine::FrameLoop loop{engine};

private:
    void Wait() {
        if (frames_ > written_) script_ += "wait " + std::to_string(double(frames_ - written_) / 60.0) + "\n";
        written_ = frames_;
    }
    long frames_ = 0, written_ = 0;
    std::string script_;
};

}  // namespace e2e
