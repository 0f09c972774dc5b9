// Inward: reads the command line and runs the game in the window host or the headless host.
#include <SDL.h>
#include <spdlog/spdlog.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/BuildSettings.h"
#include "app/GameBootstrap.h"
#include "app/GameOptions.h"
#include "app/MainController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryPolicy.h"
#include "engine/core/PlatformRandom.h"
#include "engine/host/HeadlessHost.h"
#include "engine/resources/Resources.h"
#include "engine/window/HostRunner.h"
#include "toolkit/Random.h"

#ifndef INWARD_DEFAULT_ASSETS
#define INWARD_DEFAULT_ASSETS "assets"
#endif
#ifndef INWARD_ASSETS_FROM_BINARY
#define INWARD_ASSETS_FROM_BINARY "../share/inward/assets"
#endif

namespace {

std::filesystem::path DefaultAssets(const char* argv0) {
    // Relative to the binary first, so a moved build or an install finds its own assets: the build's
    // layout (build/bin/../assets), then the installed one (bin/../share/inward/assets); last the
    // folder the build wrote them to.
    std::error_code ec;
    const auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    const std::filesystem::path base = ec ? std::filesystem::path(argv0).parent_path() : exe.parent_path();
    for (const auto& candidate : {base.parent_path() / "assets", base / INWARD_ASSETS_FROM_BINARY}) {
        if (std::filesystem::is_directory(candidate, ec)) return candidate.lexically_normal();
    }
    return INWARD_DEFAULT_ASSETS;
}

// SDL's per-user folder for this game (no trailing slash); empty if there is none.
std::string PerUserFolder() {
    char* path = SDL_GetPrefPath("Quillfen", "Inward");
    if (!path) return {};
    std::string folder(path);
    SDL_free(path);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

engine::SystemLanguage SystemLanguage() {
    engine::SystemLanguage language = engine::SystemLanguage::Unknown;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            std::string name = locales[0].language;
            if (locales[0].country) name += std::string("_") + locales[0].country;
            language = engine::SystemLanguageFromLocale(name);
        }
        SDL_free(locales);
    }
    return language;
}

}  // namespace

int main(int argc, char** argv) {
    engine::MemoryPolicy::KeepLargeBlocksApart();
    // A file size limit must show as a write error the game reports (like a full disk), not end it.
    std::signal(SIGXFSZ, SIG_IGN);
    GameOptions options;
    CLI::App cli{"Inward: a walk into nested rooms"};
    cli.set_version_flag("--version", "inward " + std::string(BuildSettings::VERSION));
    cli.add_flag("--headless", options.headless, "Run without a window, GL or sound card, on a virtual clock");
    cli.add_option("--frames", options.frames, "Headless: number of frames to run")
        ->check(CLI::Range(std::int64_t{0}, GameOptions::MAX_FRAMES));
    cli.add_option("--seed", options.seed, "Seed of the random generators")
        ->check(CLI::Range(GameOptions::MIN_SEED, GameOptions::MAX_SEED));
    cli.add_option("--data-dir", options.dataDir, "Folder of the saved files");
    cli.add_option("--assets", options.assetsDir, "Folder of the built assets");
    cli.add_option("--script", options.scriptFile, "Input script to play")->check(CLI::ExistingFile);
    cli.add_option("--record", options.recordFile, "Write the input of this run as a script");
    cli.add_option("--screenshot", options.screenshotFile, "Write a PNG of the last frame");
    cli.add_option("--state-out", options.stateOutFile, "Write the game state as JSON at exit");
    cli.add_option("--frame-stats", options.frameStatsFile, "Write the time per frame as JSON at exit");
    cli.add_option("--lang", options.lang, "Language code (en de es it fr zh ja ru)")
        ->check(CLI::IsMember({"en", "de", "es", "it", "fr", "zh", "ja", "ru"}));
    auto* windowed = cli.add_flag("--windowed", options.windowed, "Start in a window");
    cli.add_flag("--fullscreen", options.fullscreen, "Start full-screen")->excludes(windowed);
    cli.add_option("--log-level", options.logLevel, "trace, debug, info, warn, error")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
    cli.add_flag("--skip-menu", options.skipMenu, "Start straight in play");
    cli.add_flag("--force-clean", options.forceClean, "Ignore the saved progress and level state");
    // One line per mistake, naming the option, and a non-zero exit.
    cli.failure_message([](const CLI::App*, const CLI::Error& e) { return std::string("inward: ") + e.what() + "\n"; });
    CLI11_PARSE(cli, argc, argv);

    const std::string perUser = PerUserFolder();
    const std::filesystem::path savedFolder =
        !options.dataDir.empty()
            ? std::filesystem::path(options.dataDir)
            : (perUser.empty() ? std::filesystem::path() : std::filesystem::path(perUser) / "Saved");
    engine::Log::Init(savedFolder, options.logLevel);
    engine::Engine engine;
    auto& application = engine.Use<engine::Application>();
    application.setPersistentDataPath(perUser);
    application.setSystemLanguage(SystemLanguage());
    const std::filesystem::path assets =
        options.assetsDir.empty() ? DefaultAssets(argv[0]) : std::filesystem::path(options.assetsDir);
    engine.Use<engine::Resources>().setRoot(assets);
    spdlog::info("Assets from {}", assets.string());
    if (options.seed) {
        Quillfen::Math::Random::setSeed(*options.seed);
        engine.Use<engine::PlatformRandom>().Seed(static_cast<std::uint64_t>(*options.seed));
    }
    // Headless runs mix into OpenAL's null device: the same code runs, nothing is heard.
    if (options.headless) setenv("ALSOFT_DRIVERS", "null", 0);
    engine.Use<engine::AudioSystem>().Open(engine::AudioSystem::Output::Default);

    // The engine's sample scene (INWARD_TEST_SCENE) is drawn alone: no stage over it.
    const char* testScene = std::getenv("INWARD_TEST_SCENE");
    const bool sampleScene = testScene && *testScene && std::string(testScene) != "0";
    // The intro plays before the title screen; straight into play, or for the sample scene, it does not.
    std::shared_ptr<const GameBuiltLater> game;
    if (options.skipMenu || sampleScene)
        game = std::make_shared<GameBuiltLater>(GameBuiltLater{&CreateGame(engine, options, !sampleScene)});
    else
        game = CreateGameAfterIntro(engine, options);

    int code = 0;
    {
        engine::HostRunOptions run;
        run.headless = options.headless;
        run.frames = options.frames;
        run.seed = options.seed ? *options.seed : 0;
        run.scriptFile = options.scriptFile;
        run.recordFile = options.recordFile;
        run.screenshotFile = options.screenshotFile;
        run.dataDir = savedFolder.string();
        run.fullscreen = options.fullscreen;
        run.frameStatsFile = options.frameStatsFile;
        run.writeState = [&engine, game](const std::string& file) {
            CaptureGameState(engine, game->controller.get()).Write(file);
        };
        code = engine::HostRunner::Run(engine, run);
    }
    // However the run ended, free play since the last save is kept; then the snapshot, both before
    // the engine goes, while the game's objects still hold the state.
    MainController* controller = game->controller.get();
    if (code == 0 && controller) controller->OnRunEnded();
    if (!options.stateOutFile.empty()) {
        if (code == 0)
            CaptureGameState(engine, controller).Write(options.stateOutFile);
        else
            spdlog::warn("--state-out: the run did not start, so no game state is written");
    }
    engine::Log::Shutdown();
    return code;
}
