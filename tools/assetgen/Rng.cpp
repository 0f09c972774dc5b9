/*
 * Makes repeatable random numbers: a text is hashed into a seed, and each draw steps a 64-bit
 * state by a fixed amount and scrambles the result.
 */
#include "Rng.h"

namespace inward::assetgen {

uint64_t HashText(std::string_view text, uint64_t seed) {
    uint64_t h = seed;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

Rng Rng::FromText(std::string_view text, uint64_t salt) {
    return Rng(HashText(text) ^ (salt * 0x9E3779B97F4A7C15ull));
}

uint64_t Rng::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::Uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, so 1.0 is never reached.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

int Rng::Int(int lo, int hi) {
    // Returns without a draw, so the stream does not advance.
    if (hi <= lo) {
        return lo;
    }
    const auto span = static_cast<uint64_t>(hi - lo + 1);
    return lo + static_cast<int>(Next() % span);
}

}  // namespace inward::assetgen
