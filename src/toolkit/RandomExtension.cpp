/*
 * Chooses the shuffle generator anew on each call, so draws move from the clock-seeded fallback to
 * the engine's generator once an engine is current.
 */
#include "toolkit/RandomExtension.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/PlatformRandom.h"

namespace Quillfen::Math {

std::mt19937_64& RandomExtension::rng() {
    if (engine::Engine* current = engine::Engine::Current()) return current->Use<engine::PlatformRandom>().generator();
    static std::mt19937_64 fallback(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return fallback;
}

}  // namespace Quillfen::Math
