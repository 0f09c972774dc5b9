// The toolkit generator's exact sequence, its ranges and picks, the shuffle and the angle helper.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/PlatformRandom.h"
#include "toolkit/QFPoint.h"
#include "toolkit/Random.h"
#include "toolkit/RandomExtension.h"
#include "toolkit/Utils.h"

using Quillfen::Math::Random;
using Quillfen::Math::RandomExtension;
using Quillfen::Math::Utils;

namespace {

// Divisor that brings a seed of at most 31 bits into the range from 0 up to but not including 1.
constexpr double kTwoTo31 = 2147483648.0;

// A draw multiplies the seed by 16807, keeps the low 31 bits as the new seed and returns that seed
// divided by 2^31. Starting from 1, the first draw is 16807 / 2147483648, about 0.0000078. The
// checks are exact, so a different multiplier or modulus shows at once.
TEST(RandomTest, SequenceFollowsTheMultiplierModuloTwoTo31) {
    Random::setSeed(1);
    EXPECT_EQ(Random::rand(), static_cast<float>(16807.0 / kTwoTo31));
    EXPECT_EQ(Random::getSeed(), 16807);
    EXPECT_EQ(Random::rand(), static_cast<float>(282475249.0 / kTwoTo31));
    EXPECT_EQ(Random::getSeed(), 282475249);
    // 282475249 * 16807 = 4747561509943; its low 31 bits.
    Random::rand();
    EXPECT_EQ(Random::getSeed(), 1622647863);
}

TEST(RandomTest, HugeSeedsKeepOnlyTheLowBitsOfTheWrappedProduct) {
    // (2^63 - 25) * 16807 overflows 64 bits; its low 31 bits are 2147063473.
    Random::setSeed(INT64_MAX - 24);
    // 2^63 is a multiple of 2^31, so what counts is -25 * 16807 = -420175, and 2147483648 - 420175
    // = 2147063473. The draw is about 0.9998 and must still be below 1 after rounding to float.
    const float r = Random::rand();
    EXPECT_EQ(Random::getSeed(), 2147063473);
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 1.0f);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random::setSeed(42);
    std::vector<float> first(50);
    for (float& v : first) v = Random::rand();
    // The generator's state is one shared seed, so setting it again replays the sequence from the
    // start.
    Random::setSeed(42);
    for (float v : first) EXPECT_EQ(Random::rand(), v);
}

TEST(RandomTest, SeedOfZeroOrLessReseedsFromTheEngineClock) {
    engine::Engine engine;
    engine.setWallClock([] { return std::int64_t(1234567890123); });
    for (std::int64_t seed : {0, -5}) {
        // A known seed first, so that the clock value read below cannot be left over from the
        // round before.
        Random::setSeed(99);
        Random::setSeed(seed);
        // Setting a seed does not shorten it: this value is far above 2^31 and comes back whole.
        // The cut to 31 bits happens in the next draw.
        EXPECT_EQ(Random::getSeed(), 1234567890123) << seed;
    }
    Random::setSeed(99);
    Random::resetSeed();
    EXPECT_EQ(Random::getSeed(), 1234567890123);
}

TEST(RandomTest, WithoutEngineTheSeedComesFromTheSystemClock) {
    // With an engine still alive the seed would come from that engine's clock, so the test stops
    // if there is one.
    ASSERT_EQ(engine::Engine::Current(), nullptr);
    Random::setSeed(0);
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // Both sides are milliseconds since 1970. The system clock is read twice, hence the margin of
    // five seconds.
    EXPECT_LE(std::llabs(Random::getSeed() - now), 5000);
}

// Share of each value over many draws of randRange(min, max).
std::map<int, double> IntShares(int min, int max, int draws) {
    std::map<int, double> shares;
    // A value outside the range gets an entry of its own, which the caller's check on the number
    // of entries then catches.
    for (int i = 0; i < draws; ++i) shares[Random::randRange(min, max)] += 1.0 / draws;
    return shares;
}

// The draw covers one more unit on either side, is cut to an integer toward zero and then held
// within the bounds. For 1 to 3 it spans [0, 4): [0, 1) is raised to 1 and joins [1, 2), so 1 gets
// two quarters while 2 and 3 get one each. For 0 to 1 it spans [-1, 2), and everything between -1
// and 1 is cut to 0, giving two thirds.
TEST(RandomTest, IntRangeFavoursTheBoundsAsItsFormulaSays) {
    struct Case {
        int min, max;
        std::map<int, double> expected;
    };
    const Case cases[] = {
        {1, 3, {{1, 0.5}, {2, 0.25}, {3, 0.25}}},
        {3, 1, {{1, 0.5}, {2, 0.25}, {3, 0.25}}},
        // Truncation toward zero: below zero the upper bound takes the double share.
        {-3, -1, {{-3, 0.25}, {-2, 0.25}, {-1, 0.5}}},
        {0, 1, {{0, 2.0 / 3.0}, {1, 1.0 / 3.0}}},
        {5, 5, {{5, 1.0}}},
    };
    // A fixed seed repeats the same 200000 draws on each run, so the margin of 0.01 cannot fail by
    // chance now and then.
    Random::setSeed(20240601);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        const auto shares = IntShares(c.min, c.max, 200000);
        ASSERT_EQ(shares.size(), c.expected.size());
        for (const auto& [value, share] : c.expected) {
            ASSERT_TRUE(shares.count(value)) << value;
            EXPECT_NEAR(shares.at(value), share, 0.01) << value;
        }
    }
}

TEST(RandomTest, SwappedBoundsDrawTheSameValues) {
    std::vector<int> ints;
    std::vector<float> floats;
    Random::setSeed(777);
    for (int i = 0; i < 100; ++i) ints.push_back(Random::randRange(1, 3));
    for (int i = 0; i < 100; ++i) floats.push_back(Random::randRange(2.0f, 8.0f));
    // The replay must take the integers before the floats, as above, because both kinds of draw
    // move the same seed on.
    Random::setSeed(777);
    for (int v : ints) EXPECT_EQ(Random::randRange(3, 1), v);
    for (float v : floats) EXPECT_EQ(Random::randRange(8.0f, 2.0f), v);
}

// The draw spans [-1, 11), twelve units wide, and is then held within 0 and 10. The unit below 0
// lands on 0 and the unit above 10 lands on 10, so either bound receives one twelfth.
TEST(RandomTest, FloatRangeStaysInsideAndHitsEachBoundOneTimeInTwelve) {
    Random::setSeed(5);
    const int draws = 120000;
    int low = 0;
    int high = 0;
    for (int i = 0; i < draws; ++i) {
        const float v = Random::randRange(0.0f, 10.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 10.0f);
        // Exact comparison is right here, since a draw pushed back to a bound becomes that very
        // value.
        low += v == 0.0f;
        high += v == 10.0f;
    }
    EXPECT_NEAR(double(low) / draws, 1.0 / 12.0, 0.005);
    EXPECT_NEAR(double(high) / draws, 1.0 / 12.0, 0.005);
}

TEST(RandomTest, RandomItemsComeFromTheCollection) {
    Random::setSeed(11);
    const std::vector<int> single{7};
    EXPECT_EQ(Random::getRandomItem(single), 7);
    // An empty collection has no item to give back, so it throws.
    EXPECT_THROW(Random::getRandomItem(std::vector<int>{}), std::out_of_range);

    const std::vector<int> list{10, 20, 30, 40};
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[Random::getRandomItem(list)];
    // Indices 1, 2 and 3 take one fifth each, about 400 of the 2000 draws, so a missing value
    // means that an index cannot be reached.
    EXPECT_EQ(seen.size(), 4u);
    // randRange(0, 3) draws from [-1, 4): index 0 takes (-1, 1), two fifths.
    EXPECT_NEAR(seen[10] / 2000.0, 0.4, 0.05);

    const std::array<char, 3> letters{'a', 'b', 'c'};
    const char letter = Random::getRandomItem(letters);
    EXPECT_NE(std::find(letters.begin(), letters.end(), letter), letters.end());

    const std::map<std::string, int> dictionary{{"uno", 1}, {"dos", 2}, {"tres", 3}};
    for (int i = 0; i < 20; ++i) {
        // A map has no index, yet it yields a key together with the value stored under it; the
        // pair must belong together.
        const auto [key, value] = Random::getRandomItem(dictionary);
        EXPECT_EQ(dictionary.at(key), value);
    }
}

TEST(RandomExtensionTest, ShuffleUsesThePlatformGeneratorAndKeepsTheElements) {
    engine::Engine engine;
    auto& platform = engine.Use<engine::PlatformRandom>();
    // Compares addresses: the shuffle must use the platform's own generator, not a copy, or the
    // Seed calls below would have no effect on it.
    EXPECT_EQ(&RandomExtension::rng(), &platform.generator());

    std::vector<int> original(20);
    std::iota(original.begin(), original.end(), 0);
    platform.Seed(3);
    std::vector<int> first = original;
    RandomExtension::Shuffle(first);
    platform.Seed(3);
    std::vector<int> second = original;
    RandomExtension::Shuffle(second);
    EXPECT_EQ(first, second);
    // Holds on each run because the seed is fixed; a random seed could, very rarely, leave the
    // order unchanged.
    EXPECT_NE(first, original);
    // Sorting undoes the shuffle, so equality with the original shows that no element was lost or
    // doubled.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, original);

    // With a single element there is nothing to swap, and the call must leave it alone.
    std::array<int, 1> one{5};
    RandomExtension::Shuffle(one);
    EXPECT_EQ(one[0], 5);
}

// The angle belongs to the vector from the first point to the second. From (1, 1) to (0, 0) that
// is (-1, -1), which lies at -135 degrees, not 225: below the axis the angles are negative.
// Straight left gives +180, and two equal points, which have no direction, give 0.
TEST(UtilsTest, AngleBetweenVector2IsSignedFromThePositiveXAxis) {
    struct Case {
        glm::vec2 from, to;
        float degrees;
    };
    const Case cases[] = {
        {{0, 0}, {1, 0}, 0.0f},     {{0, 0}, {0, 2}, 90.0f},   {{0, 0}, {-1, 0}, 180.0f},
        {{0, 0}, {0, -1}, -90.0f},  {{1, 1}, {0, 0}, -135.0f}, {{2, 3}, {3, 4}, 45.0f},
        {{5, 5}, {5, 5}, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Utils::AngleBetweenVector2(c.from, c.to), c.degrees, 1e-3f) << c.to.x << "," << c.to.y;
}

TEST(QFPointTest, ComparesByValue) {
    EXPECT_EQ(Quillfen::Math::QFPoint(2, 3), Quillfen::Math::QFPoint(2, 3));
    // The same two numbers in the other order make a different point, so a comparison that ignored
    // which coordinate is which would fail here.
    EXPECT_NE(Quillfen::Math::QFPoint(2, 3), Quillfen::Math::QFPoint(3, 2));
}

}  // namespace
