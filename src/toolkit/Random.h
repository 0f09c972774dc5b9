// The toolkit's seedable generator: seed = seed * 16807 mod 2^31, shared by every caller.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quillfen::Math {

class Random {
public:
    // Seed = milliseconds since 1970 (UTC), from the engine's wall clock when an engine exists.
    static void resetSeed();
    // A seed of 0 or less reseeds from the clock.
    static void setSeed(std::int64_t newseed);
    static std::int64_t getSeed();

    // [0, 1).
    static float rand();
    // Within [min, max] (bounds in either order); both bounds come out more often than inner values.
    static float randRange(float min, float max);
    static int randRange(int min, int max);

    // An element drawn with randRange(0, count - 1); a single element comes back as is.
    // Throws std::out_of_range on an empty collection.
    template <class T>
    static const T& getRandomItem(const std::vector<T>& list) {
        return list[PickIndex(list.size())];
    }
    template <class T, std::size_t N>
    static const T& getRandomItem(const std::array<T, N>& array) {
        return array[PickIndex(N)];
    }
    // A key drawn from the keys in the map's order, with its value.
    template <class K, class V, class... Rest>
    static std::pair<K, V> getRandomItem(const std::map<K, V, Rest...>& dictionary) {
        return PickEntry(dictionary);
    }
    template <class K, class V, class... Rest>
    static std::pair<K, V> getRandomItem(const std::unordered_map<K, V, Rest...>& dictionary) {
        return PickEntry(dictionary);
    }

private:
    static std::size_t PickIndex(std::size_t count);
    template <class Map>
    static std::pair<typename Map::key_type, typename Map::mapped_type> PickEntry(const Map& dictionary) {
        auto it = dictionary.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(PickIndex(dictionary.size())));
        return {it->first, it->second};
    }
};

}  // namespace Quillfen::Math
