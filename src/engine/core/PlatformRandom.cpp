/*
 * Draws numbers from one 64-bit Mersenne Twister, clock-seeded at construction.
 */
#include "engine/core/PlatformRandom.h"

#include "engine/core/Engine.h"

namespace engine {

PlatformRandom::PlatformRandom(Engine& engine)
    : EngineSystem(engine), generator_(static_cast<std::uint64_t>(engine.wallClockMillis())) {}

int PlatformRandom::Range(int min, int max) {
    // The distribution needs its lower bound no greater than its upper; Range(3, 3) gives 3.
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(generator_);
}

float PlatformRandom::Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator_); }

}  // namespace engine
