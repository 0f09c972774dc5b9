// The game built in this process as the headless binary builds it after its intro: the soak and the
// solver drive it frame by frame and read its objects through the handle it returns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/GameBootstrap.h"
#include "app/GameOptions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/PlatformRandom.h"
#include "engine/resources/Resources.h"
#include "toolkit/Random.h"

namespace playthrough {

inline std::shared_ptr<const GameBuiltLater> BuildHeadlessGame(engine::Engine& engine, const std::filesystem::path& assets, int seed,
                              const std::filesystem::path& dataDir) {
    engine.Use<engine::Resources>().setRoot(assets);
    Quillfen::Math::Random::setSeed(seed);
    engine.Use<engine::PlatformRandom>().Seed(static_cast<std::uint64_t>(seed));
    engine.Use<engine::AudioSystem>().Open(engine::AudioSystem::Output::Default);
    GameOptions options;
    options.headless = true;
    options.seed = seed;
    options.dataDir = dataDir;
    return CreateGameAfterIntro(engine, options);
}

}  // namespace playthrough
