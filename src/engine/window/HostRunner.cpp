/*
 * Sets up input, resource loaders, the optional script, recorder and sample scene, then drives the
 * engine through either a headless or a window host. Both branches have the same shape: a callback
 * steps the script and then the caller's everyFrame on each frame, and after the run come the
 * statistics, the end of the recording and the final screenshot. The exit code is the host's own
 * if it is not zero, otherwise the engine's.
 */
#include "engine/window/HostRunner.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/render/ImageFile.h"
#include "engine/resources/Resources.h"
#include "engine/window/OffscreenCapture.h"
#include "engine/window/Screen.h"
#include "engine/window/TestScene.h"
#include "engine/window/WindowHost.h"

namespace engine {

int HostRunner::Run(Engine& engine, HostRunOptions options) {
    Input& input = engine.Use<Input>();
    engine.Use<Screen>();
    // Headless, nothing is drawn: a picture is decoded only if something reads its pixels.
    ImageFile::RegisterLoaders(engine.Use<Resources>(),
                               options.headless ? ImageFile::Decoding::WhenRead : ImageFile::Decoding::AtLoad);

    // A bad script is reported before anything runs.
    std::optional<InputScript> script;
    // Loading precedes the recorder, the sample scene and the host, so a script that fails to load
    // returns 2 with none of them created.
    if (!options.scriptFile.empty()) {
        std::string error;
        script = InputScript::Load(options.scriptFile, error);
        if (!script) {
            spdlog::error("Input script: {}", error);
            return 2;
        }
    }
    std::unique_ptr<InputRecorder> recorder;
    if (!options.recordFile.empty()) recorder = std::make_unique<InputRecorder>(input, options.recordFile);
    const char* env = std::getenv("INWARD_TEST_SCENE");
    // An unset or empty variable and the exact text "0" leave the scene out; other values, even
    // "00", build it.
    if (options.testScene || (env && *env && std::string(env) != "0")) TestScene::Build(engine);

    // Declared outside both branches because the hosts are given its address; it must outlive
    // them.
    FrameStats stats;
    const auto writeStats = [&] {
        if (options.frameStatsFile.empty()) return;
        if (stats.Write(options.frameStatsFile)) spdlog::info("Frame statistics: {}", stats.ToJson());
    };
    // The script's sections name the stretches of the run in the frame-time report.
    const auto section = [&](const std::string& name) { stats.setSection(name); };
    if (options.headless) {
        // Declared before the host and used by the frame callback, so it is destroyed after the
        // host. Creating it is cheap: GL starts at the first Save.
        OffscreenCapture capture(engine);
        HeadlessHost host(engine, options.seed);
        if (!options.frameStatsFile.empty()) host.setFrameStats(&stats);
        const int code = host.Run(options.frames, [&](std::int64_t frame) {
            if (script)
                script->Step(input, engine, [&](const std::string& file) { capture.Save(file); }, options.writeState,
                             section);
            if (options.everyFrame) options.everyFrame(frame);
        });
        writeStats();
        // The recording is closed with the number of frames really run, which is known only after
        // Run returns.
        if (recorder) recorder->Finish(host.framesRun());
        // Taken after the last frame, so it shows the state the run ended in.
        if (!options.screenshotFile.empty()) capture.Save(options.screenshotFile);
        spdlog::info("Headless run ended after {} frames", host.framesRun());
        // A host code of 0 gives way to the engine's: 0 with an exitCode of 3 returns 3, while a
        // host code of 1 stays 1 whatever the engine says.
        return code != 0 ? code : engine.exitCode();
    }

    std::filesystem::path data = options.dataDir;
    if (data.empty()) data = WindowHost::DefaultDataFolder();
    WindowHost::Options windowOptions;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.dataFolder = data;
    // A script advances once per frame, so a fixed step is requested whenever one is loaded.
    windowOptions.fixedStep = script.has_value();
    WindowHost host(engine, windowOptions);
    // Checked before the host is used for anything else; without a window the run ends here with
    // 1.
    if (!host.ok()) {
        spdlog::error("{}", host.error());
        return 1;
    }
    if (!options.frameStatsFile.empty()) host.setFrameStats(&stats);
    const int code = host.Run(options.frames, [&](std::int64_t frame) {
        // Unlike the headless call, this one also lets the script switch drawing on every frame,
        // and its screenshots are requested from the window host instead of being drawn by a
        // capture.
        if (script)
            script->Step(input, engine, [&](const std::string& file) { host.RequestScreenshot(file); },
                         options.writeState, section, [&](bool everyFrame) { host.setDrawEveryFrame(everyFrame); });
        if (options.everyFrame) options.everyFrame(frame);
    });
    writeStats();
    if (recorder) recorder->Finish(host.framesRun());
    if (!options.screenshotFile.empty()) host.DrawAndSave(options.screenshotFile);
    spdlog::info("Window run ended after {} frames", host.framesRun());
    return code != 0 ? code : engine.exitCode();
}

}  // namespace engine
