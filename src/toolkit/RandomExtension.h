// In-place shuffles drawn from the platform's general-purpose generator.
#pragma once

#include <array>
#include <cstddef>
#include <random>
#include <span>
#include <utility>
#include <vector>

namespace Quillfen::Math {

class RandomExtension {
public:
    // The engine's PlatformRandom generator when an engine exists, else one seeded once from the clock.
    static std::mt19937_64& rng();

    template <class T>
    static void Shuffle(std::span<T> list) {
        std::size_t n = list.size();
        while (n > 1) {
            const std::size_t k = std::uniform_int_distribution<std::size_t>(0, n - 1)(rng());
            --n;
            std::swap(list[k], list[n]);
        }
    }
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(std::span<T>(list));
    }
    template <class T, std::size_t N>
    static void Shuffle(std::array<T, N>& array) {
        Shuffle(std::span<T>(array));
    }
};

}  // namespace Quillfen::Math
