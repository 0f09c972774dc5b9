// General extensions: locked take-out, enumeration parsing, character checks, timestamps, escaping.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <numeric>
#include <set>
#include <thread>
#include <vector>

#include "toolkit/Extensiones.h"
#include "toolkit/base/LogCapture.h"

namespace {

TEST(ExtensionesTest, CaseChecksAnswerWhatTheirNamesSay) {
    struct Case {
        const char* text;
        bool nonLetterOrDigit, upper, lower;
    };
    // One matching character is enough for a yes, so aBc counts as both upper and lower. Letters
    // are judged as whole characters, not UTF-8 bytes: ñandú contains no non-letter, although two
    // of its letters take two bytes. The letters of 中文 have no case, so all three answers are
    // false.
    const Case cases[] = {
        {"", false, false, false},
        {"abc", false, false, true},
        {"ABC", false, true, false},
        {"aBc", false, true, true},
        {"123", false, false, false},
        {"ab c", true, false, true},
        {"A-1", true, true, false},
        {"ñandú", false, false, true},
        {"ÑANDÚ", false, true, false},
        {"Жук", false, true, true},
        {"中文", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Extensiones::ContainNonLetterOrDigit(c.text), c.nonLetterOrDigit);
        EXPECT_EQ(Extensiones::ContainUpperCase(c.text), c.upper);
        EXPECT_EQ(Extensiones::ContainLowerCase(c.text), c.lower);
    }
}

// Characters outside ASCII become a backslash, u and four lower-case hex digits per UTF-16 unit.
// The emoji is U+1F600: less 0x10000 that leaves 0xF600, whose upper ten bits give d83d and lower
// ten de00. Decoding has to join such a pair into one character again.
TEST(ExtensionesTest, NonAsciiEncodingRoundTrips) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"añb", "a\\u00f1b"},
        {"plain ascii", "plain ascii"},
        {"Ж€", "\\u0416\\u20ac"},
        {"😀", "\\ud83d\\ude00"},  // one code point, two UTF-16 units
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto encoded = Extensiones::EncodeNonAsciiCharacters(std::string(c.text));
        ASSERT_TRUE(encoded.has_value());
        EXPECT_EQ(*encoded, c.encoded);
        EXPECT_EQ(Extensiones::DecodeEncodedNonAsciiCharacters(encoded), c.text);
    }
    // No text in gives no text out, which stays distinct from the empty string in the table, whose
    // result holds a value.
    EXPECT_EQ(Extensiones::EncodeNonAsciiCharacters(std::nullopt), std::nullopt);
    EXPECT_EQ(Extensiones::DecodeEncodedNonAsciiCharacters(std::nullopt), std::nullopt);
}

TEST(ExtensionesTest, DecodingReadsUpperCaseHexAndLeavesWhatIsNoEscape) {
    // The encoder writes lower-case digits, so the round trip above never reaches this upper-case
    // form.
    EXPECT_EQ(Extensiones::DecodeEncodedNonAsciiCharacters(std::string("\\u00D1u")), "Ñu");
    // Three digits are one short of an escape, so the text stays as it is.
    EXPECT_EQ(Extensiones::DecodeEncodedNonAsciiCharacters(std::string("\\u00f")), "\\u00f");
    // The input holds two backslashes. The first is plain text and the second starts the escape
    // for A, so a doubled backslash does not protect what follows it.
    EXPECT_EQ(Extensiones::DecodeEncodedNonAsciiCharacters(std::string("\\\\u0041")), "\\A");
    // Has to exist before the call below, since it collects log lines from its construction
    // onwards.
    LogCapture log;
    // Four letters that are not hexadecimal: kept as written, and the text after them still decodes.
    EXPECT_EQ(Extensiones::DecodeEncodedNonAsciiCharacters(std::string("\\uzzzz \\u00e9")), "\\uzzzz é");
    EXPECT_TRUE(log.Contains("not a hexadecimal code"));
}

// The values leave a gap after 2, so a number must be matched with a member's value and not with
// its place in the table: 5 is the third entry.
enum class Forma { Circulo = 1, Cuadrado = 2, Triangulo = 5 };
constexpr std::array<std::pair<std::string_view, Forma>, 3> kFormas{{
    {"Circulo", Forma::Circulo},
    {"Cuadrado", Forma::Cuadrado},
    {"Triangulo", Forma::Triangulo},
}};

TEST(ExtensionesTest, ToEnumParsesNamesAndNumbers) {
    const std::span<const std::pair<std::string_view, Forma>> members(kFormas);
    struct Case {
        std::optional<std::string_view> text;
        Forma expected;
    };
    // Names match in any letter case and with blanks around them, and a number may carry a plus
    // sign. Numbers no member has, such as 7 and -1, as well as empty or absent text, give the
    // default passed as second argument, here Circulo.
    const Case cases[] = {
        {"Cuadrado", Forma::Cuadrado}, {"triangulo", Forma::Triangulo}, {"CIRCULO", Forma::Circulo},
        {" Cuadrado ", Forma::Cuadrado}, {"5", Forma::Triangulo},      {"+2", Forma::Cuadrado},
        {"7", Forma::Circulo},           {"-1", Forma::Circulo},       {"", Forma::Circulo},
        {std::nullopt, Forma::Circulo},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Extensiones::ToEnum(c.text, Forma::Circulo, members), c.expected) << c.text.value_or("(none)");
    // Text that is neither a member's name nor entirely a number throws instead of falling back to
    // the default. A good beginning does not help: 2x is not read as 2, nor Cuadrado2 as Cuadrado.
    for (const char* bad : {"Rombo", "2x", "Cuadrado2"})
        EXPECT_THROW(Extensiones::ToEnum(std::optional<std::string_view>(bad), Forma::Circulo, members),
                     std::invalid_argument)
            << bad;
}

TEST(ExtensionesTest, UnixTimestamps) {
    using namespace std::chrono;
    EXPECT_EQ(Extensiones::ToUnixTimestamp(sys_days{year{2020} / 1 / 1}), 1577836800);
    // Of 1999 milliseconds one full second counts; the remaining 999 are dropped, not rounded up.
    EXPECT_EQ(Extensiones::ToUnixTimestamp(sys_days{year{1970} / 1 / 1} + milliseconds(1999)), 1);
    // Truncated toward zero before 1970.
    EXPECT_EQ(Extensiones::ToUnixTimestamp(sys_days{year{1970} / 1 / 1} - milliseconds(1500)), -1);

    // From a timestamp to local time and back, whatever the machine's time zone.
    for (std::int64_t stamp : {0LL, 1577836800LL, 1719792000LL}) {
        // The tm holds local calendar fields, so the way back must read them as local time; taking
        // them for UTC would shift the stamp by the zone's offset. The last two stamps fall in
        // January and July, which covers both halves of the year where clocks change.
        const std::tm local = Extensiones::FromUnixTimestamp(system_clock::now(), stamp);
        EXPECT_EQ(Extensiones::ToUnixTimestamp(local), stamp);
    }
}

TEST(ExtensionesTest, RemoveAndGetTakesTheElementOut) {
    std::vector<std::string> list{"a", "b", "c"};
    EXPECT_EQ(Extensiones::RemoveAndGet(list, 1), "b");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "c"}));
    // Two elements are left, so index 2 is one past the end. The failed call must leave the list
    // as it was.
    EXPECT_THROW(Extensiones::RemoveAndGet(list, 2), std::out_of_range);
    EXPECT_EQ(list.size(), 2u);
    // The lock is free again after the throw.
    EXPECT_EQ(Extensiones::RemoveAndGet(list, 0), "a");
}

// Four threads take 1000 elements each, exactly the 4000 in the pool, so index 0 exists for each
// call as long as reading and erasing happen under one lock.
TEST(ExtensionesTest, RemoveAndGetFromManyThreadsHandsEveryElementOutOnce) {
    std::vector<int> pool(4000);
    std::iota(pool.begin(), pool.end(), 0);
    std::vector<std::vector<int>> taken(4);
    std::vector<std::thread> threads;
    // The vector of results has its full size before the first thread starts, so the references
    // the threads hold stay valid, and no two threads write to the same result.
    for (std::size_t t = 0; t < taken.size(); ++t)
        threads.emplace_back([&pool, &out = taken[t]] {
            for (int i = 0; i < 1000; ++i) out.push_back(Extensiones::RemoveAndGet(pool, 0));
        });
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(pool.empty());
    // A set drops duplicates, so 4000 distinct values mean that no element was handed out twice
    // and none was lost.
    std::set<int> all;
    for (const auto& out : taken) all.insert(out.begin(), out.end());
    EXPECT_EQ(all.size(), 4000u);
}

}  // namespace
