// The platform's general-purpose generator, seeded once per run (--seed makes runs reproducible).
#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "engine/core/EngineSystem.h"

namespace engine {

class PlatformRandom : public EngineSystem {
public:
    explicit PlatformRandom(Engine& engine);

    void Seed(std::uint64_t seed) {
        generator_.seed(seed);
        given_ = seed;
    }
    // The seed the run was given; none while the generator runs on its clock seed. Things laid out
    // at random that a run must meet the same way whatever way led to them derive their draws from it.
    std::optional<std::uint64_t> GivenSeed() const { return given_; }
    // Uniform in [min, max).
    int Range(int min, int max);
    float Value();  // [0, 1)
    std::mt19937_64& generator() { return generator_; }

private:
    std::mt19937_64 generator_;
    std::optional<std::uint64_t> given_;
};

}  // namespace engine
