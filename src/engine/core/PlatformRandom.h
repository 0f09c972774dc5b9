// The platform's general-purpose generator, seeded once per run (--seed makes runs reproducible).
#pragma once

#include <cstdint>
#include <random>

#include "engine/core/EngineSystem.h"

namespace engine {

class PlatformRandom : public EngineSystem {
public:
    explicit PlatformRandom(Engine& engine);

    void Seed(std::uint64_t seed) { generator_.seed(seed); }
    // Uniform in [min, max).
    int Range(int min, int max);
    float Value();  // [0, 1)
    std::mt19937_64& generator() { return generator_; }

private:
    std::mt19937_64 generator_;
};

}  // namespace engine
