// Rng: a small deterministic generator (SplitMix64) so that every asset is the same on every run.
#pragma once

#include <cstdint>
#include <string_view>

namespace inward::assetgen {

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    // Seeds from a text (a panel id, a clip key) so that each name gets its own stream.
    static Rng FromText(std::string_view text, uint64_t salt = 0);

    uint64_t Next();
    // Uniform in [0, 1).
    double Uniform();
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    // Uniform integer in [lo, hi], both included.
    int Int(int lo, int hi);

private:
    uint64_t state_;
};

// FNV-1a 64 of a text; used for seeds and group stamps.
uint64_t HashText(std::string_view text, uint64_t seed = 1469598103934665603ull);

}  // namespace inward::assetgen
