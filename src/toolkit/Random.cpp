/*
 * A multiplicative generator whose whole state is one number shared across the process. Each rand
 * call advances it, and the range functions and the item picker draw through rand, so the order of
 * calls decides what every caller gets.
 */
#include "toolkit/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"

namespace Quillfen::Math {

namespace {

std::int64_t NowMillis() {
    if (engine::Engine* current = engine::Engine::Current()) return current->wallClockMillis();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Made on first use: seconds since 1970 (the engine's clock when there is one, so seeded runs repeat).
std::int64_t& Seed() {
    // Runs once, so an engine that starts later does not change a seed already made.
    static std::int64_t seed = NowMillis() / 1000;
    return seed;
}

}  // namespace

void Random::resetSeed() { Seed() = NowMillis(); }

void Random::setSeed(std::int64_t newseed) {
    if (newseed <= 0)
        resetSeed();
    else
        Seed() = newseed;
}

std::int64_t Random::getSeed() { return Seed(); }

float Random::rand() {
    // Only the low 31 bits of the product count, so the multiplication may wrap.
    const std::uint64_t product = static_cast<std::uint64_t>(Seed()) * 16807u;
    // The new seed is stored before it is scaled: seed 1 becomes 16807, then 282475249.
    Seed() = static_cast<std::int64_t>(product & 0x7FFFFFFFu);
    const float r = static_cast<float>(static_cast<double>(Seed()) * (1.0 / 2147483648.0));
    // Seeds just below 2^31 would round up to 1.
    return std::min(r, std::nextafter(1.0f, 0.0f));
}

float Random::randRange(float min, float max) {
    const float lo = std::min(min, max);
    const float hi = std::max(min, max);
    const float r = rand();
    // Draws from a range one wider at each end, then clamps: for 0 to 1, v is 3r - 1, so r below
    // 1/3 gives 0.
    const float v = (lo - 1.0f) + (hi + 1.0f - (lo - 1.0f)) * r;
    return std::clamp(v, lo, hi);
}

int Random::randRange(int min, int max) {
    const int lo = std::min(min, max);
    const int hi = std::max(min, max);
    const float r = rand();
    // The subtraction is done in 64 bits because hi - lo can overflow an int.
    const float span = static_cast<float>(static_cast<std::int64_t>(hi) - lo + 2);
    const float v = r * span + static_cast<float>(static_cast<std::int64_t>(lo) - 1);
    // Clamped as a double, which holds every int exactly, so the cast below stays in range even
    // where float rounding pushed v past a bound.
    const double truncated = std::clamp(std::trunc(static_cast<double>(v)), double(lo), double(hi));
    return static_cast<int>(truncated);
}

std::size_t Random::PickIndex(std::size_t count) {
    if (count == 0) throw std::out_of_range("Random.getRandomItem: the collection is empty");
    // A single element costs no draw and leaves the seed as it was.
    if (count < 2) return 0;
    const int top = static_cast<int>(std::min<std::size_t>(count - 1, std::numeric_limits<int>::max()));
    return static_cast<std::size_t>(randRange(0, top));
}

}  // namespace Quillfen::Math
