// The protected file format through QFCookie: round trips, the shape of a file, the independent
// vectors, the flag combinations and the three outcomes of a load.
#include <gtest/gtest.h>
#include <random>

#include "StorageTestSupport.h"
#include "app/BuildSettings.h"
#include "app/CompressString.h"
#include "app/QFCookie.h"
#include "app/QFSecurity.h"
#include "app/StorageError.h"

using Quillfen::StorageError;
using Quillfen::Cookies::QFCookie;
using Quillfen::Security::QFSecurity;
using storage_test::LogCapture;
using storage_test::ReadFile;
using storage_test::ScratchDir;
using storage_test::WriteFile;

namespace {

const std::string kPass(BuildSettings::STORAGE_PASSWORD);

// Makes over 100,000 bytes of valid JSON, far beyond the other texts, so the layers are also tried
// on a large input. Every third entry, starting with 0, has cerrada false.
std::string BigJson() {
    std::string json = "{\"items\":[";
    for (int i = 0; i < 3000; ++i) {
        if (i > 0) json += ",";
        json += "{\"name\":\"PUERTA_" + std::to_string(i) + "\",\"cerrada\":" + (i % 3 ? "true" : "false") + "}";
    }
    return json + "]}";
}

}  // namespace

// The parameter is the text to save and load again.
class ProtectedRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(ProtectedRoundTrip, GivesBackTheIdenticalTextFromAPlainBase64File) {
    ScratchDir dir;
    const auto path = dir / "dataugd.json";
    QFCookie::SaveCookieToFile(path, GetParam(), true, true, kPass);

    const std::string content = ReadFile(path);
    ASSERT_FALSE(content.empty());
    // Whole groups of four and no character outside the alphabet mean the file is one unbroken
    // Base64 text, without even a newline at its end.
    EXPECT_EQ(content.size() % 4, 0u);
    EXPECT_EQ(content.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);

    const auto loaded = QFCookie::LoadCookieFromFile(path, true, true, kPass);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, GetParam());
}

// The empty text counts as content: it must come back as a value holding "", unlike a file of zero
// bytes, which loads as nothing.
INSTANTIATE_TEST_SUITE_P(Texts, ProtectedRoundTrip,
                         ::testing::Values(std::string(), std::string("{\"lang\":\"en\",\"volume\":100}"),
                                           std::string("{\"lang\":\"es\",\"t\":\"canción, pingüino, ñandú\"}"),
                                           std::string("{\"zh\":\"记忆\",\"ru\":\"память\",\"emoji\":\"🙂\"}"),
                                           BigJson()));

TEST(ProtectedFile, TwoSavesOfTheSameTextAreByteIdentical) {
    ScratchDir dir;
    QFCookie::SaveCookieToFile(dir / "a.json", "{\"balls\":3}", true, true, kPass);
    QFCookie::SaveCookieToFile(dir / "b.json", "{\"balls\":3}", true, true, kPass);
    // Key and vector are fixed by the build settings, so nothing random or dated enters the file
    // and equal texts give equal files.
    EXPECT_EQ(ReadFile(dir / "a.json"), ReadFile(dir / "b.json"));
    QFCookie::SaveCookieToFile(dir / "c.json", "{\"balls\":4}", true, true, kPass);
    // Rules out that the files match merely because the content is ignored.
    EXPECT_NE(ReadFile(dir / "a.json"), ReadFile(dir / "c.json"));
}

TEST(ProtectedFile, SavingLogsTheTwoSaveLinesAndLoadingTheTwoLoadLines) {
    ScratchDir dir;
    LogCapture log;
    QFCookie::SaveCookieToFile(dir / "x.json", "{}", true, true, kPass);
    ASSERT_TRUE(QFCookie::LoadCookieFromFile(dir / "x.json", true, true, kPass).has_value());
    const auto lines = log.Lines();
    // The count is exact: one more log line in saving or loading breaks this test.
    ASSERT_EQ(lines.size(), 4u) << log.All();
    // rfind with position 0 looks only at the start of the line, so the varying rest, such as the
    // seconds, is left open.
    EXPECT_EQ(lines[0].rfind("Saving cookie...", 0), 0u);
    EXPECT_EQ(lines[1].rfind("Cookie processed and saved in ", 0), 0u);
    EXPECT_NE(lines[1].find(" seconds"), std::string::npos);
    EXPECT_EQ(lines[2].rfind("Loading cookie...", 0), 0u);
    EXPECT_EQ(lines[3].rfind("Cookie loaded and processed in ", 0), 0u);
    // The storage secrets never reach the log.
    EXPECT_EQ(log.All().find(kPass), std::string::npos);
    EXPECT_EQ(log.All().find(std::string(BuildSettings::STORAGE_SALT)), std::string::npos);
    EXPECT_EQ(log.All().find(std::string(BuildSettings::STORAGE_VECTOR)), std::string::npos);
}

TEST(ProtectedFile, EveryIndependentVectorDecodesToItsText) {
    if (!BuildSettings::STORAGE_SETTINGS_ARE_DEFAULTS)
        GTEST_SKIP() << "the vectors were made with the default storage settings, and this build has others";
    // Each vector is a pair of files with the same stem: the sealed .protected and its expected
    // .txt.
    const std::filesystem::path folder = storage_test::FixturePath("protected");
    int vectors = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".protected") continue;
        auto textPath = entry.path();
        textPath.replace_extension(".txt");
        SCOPED_TRACE(entry.path().filename().string());
        const auto loaded = QFCookie::LoadCookieFromFile(entry.path(), true, true, kPass);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(*loaded, ReadFile(textPath));
        ++vectors;
    }
    // Without this an empty folder would pass, having checked nothing.
    EXPECT_GT(vectors, 0) << "no vectors in " << folder;
}

TEST(ProtectedFile, FlagCombinationsWriteTheirOwnLayers) {
    ScratchDir dir;
    const std::string text = "{\"lang\":\"fr\"}";
    QFCookie::SaveCookieToFile(dir / "plain", text, false, false, kPass);
    QFCookie::SaveCookieToFile(dir / "zip", text, true, false, kPass);
    QFCookie::SaveCookieToFile(dir / "enc", text, false, true, kPass);

    // Without flags the text is written as it is. Compression alone gives Base64 of the zlib
    // stream, and encryption alone seals the text without compressing it.
    EXPECT_EQ(ReadFile(dir / "plain"), text);
    EXPECT_EQ(ReadFile(dir / "zip"), Quillfen::Textos::CompressString::ZipString(text));
    EXPECT_EQ(QFSecurity::Decrypt(ReadFile(dir / "enc"), kPass), text);

    // The flags are not stored in the file, so the reader has to pass the ones used for saving.
    EXPECT_EQ(QFCookie::LoadCookieFromFile(dir / "zip", true, false, kPass), text);
    EXPECT_EQ(QFCookie::LoadCookieFromFile(dir / "enc", false, true, kPass), text);
    // A compressed-only file read with both flags: the failure reaches the caller.
    EXPECT_THROW(QFCookie::LoadCookieFromFile(dir / "zip", true, true, kPass), StorageError);
}

TEST(ProtectedFile, MissingOrEmptyFileGivesNothingAndNoFailure) {
    ScratchDir dir;
    {
        LogCapture log;
        std::optional<std::string> loaded;
        // A missing file is an ordinary outcome: the caller gets no value, and the system's reason
        // goes to the log.
        ASSERT_NO_THROW(loaded = QFCookie::LoadCookieFromFile(dir / "none.json", true, true, kPass));
        EXPECT_FALSE(loaded.has_value());
        EXPECT_TRUE(log.Contains("Exception loading cookie -> ")) << log.All();
        EXPECT_TRUE(log.Contains("No such file")) << log.All();
    }
    {
        LogCapture log;
        WriteFile(dir / "empty.json", "");
        // A file of zero bytes also gives no value, but with a log line of its own, so the two
        // cases can be told apart.
        EXPECT_FALSE(QFCookie::LoadCookieFromFile(dir / "empty.json", true, true, kPass).has_value());
        EXPECT_TRUE(log.Contains("Error loading cookie ")) << log.All();
    }
}

// Damaged content of every kind reaches the caller as a failure, never as a text.
struct DamageCase {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture; they may still use kPass
    // because it is a namespace-scope constant.
    std::string (*damage)(const std::string& good);
};

// GoogleTest finds this by the argument's type and prints the case's name in place of the struct's
// raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedProtectedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedProtectedFile, LoadFailureReachesTheCaller) {
    ScratchDir dir;
    const auto path = dir / "datau.json";
    QFCookie::SaveCookieToFile(path, "{\"lang\":\"de\",\"volume\":55}", true, true, kPass);
    // The damage works on a file just written properly, so the failure comes from the damage and
    // not from the setup.
    WriteFile(path, GetParam().damage(ReadFile(path)));
    EXPECT_THROW(QFCookie::LoadCookieFromFile(path, true, true, kPass), StorageError);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedProtectedFile,
    ::testing::Values(
        DamageCase{"TruncatedMidGroup", [](const std::string& g) { return g.substr(0, g.size() / 2 + 1); }},
        DamageCase{"TruncatedAtBlock", [](const std::string& g) { return g.substr(0, 44); }},
        DamageCase{"OtherPassword",
                   [](const std::string&) {
                       // Every layer here is well formed and only the key differs, so the refusal
                       // has to come from decrypting with the wrong one.
                       return QFSecurity::Encrypt(Quillfen::Textos::CompressString::ZipString("{}"), "other!!1");
                   }},
        DamageCase{"Garbage", [](const std::string&) { return std::string("this is not a save file\n"); }},
        DamageCase{"BinaryGarbage", [](const std::string&) { return std::string("\x01\xff\xfe\x80z", 5); }},
        DamageCase{"FlippedCipherByte",
                   [](const std::string& g) {
                       std::string d = g;
                       // Swaps in another valid digit, so the outer Base64 still decodes. Digit 10
                       // falls within the first 16-byte block, which then decrypts to noise that
                       // the steps after it must refuse.
                       d[10] = d[10] == 'A' ? 'B' : 'A';
                       return d;
                   }},
        DamageCase{"DamagedZlibStream",
                   [](const std::string&) {
                       std::string z = Quillfen::Textos::CompressString::Deflate("{\"lang\":\"de\",\"volume\":55}");
                       // The deflate data before the trailer stays intact and the outer layers are
                       // rebuilt correctly, so only the checksum can reveal the change.
                       z[z.size() - 2] ^= 0x5A;  // breaks the Adler-32 trailer
                       return QFSecurity::Encrypt(QFSecurity::ToBase64(z), kPass);
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& param) { return std::string(param.param.name); });

TEST(ProtectedFile, AnotherPasswordNeverGivesAText) {
    ScratchDir dir;
    const auto path = dir / "dataf.json";
    QFCookie::SaveCookieToFile(path, "{\"fondos\":[]}", true, true, kPass);
    std::string lastChanged = kPass;
    // Changes the last character whatever it was, giving a near miss of the same length.
    lastChanged.back() = lastChanged.back() == '$' ? '#' : '$';
    for (const std::string& other : {lastChanged, std::string("password"), std::string(), kPass + "x"}) {
        // A build may be set up with one of these as its real password, and that one would rightly
        // open the file.
        if (other == kPass) continue;
        SCOPED_TRACE(other);
        LogCapture log;
        EXPECT_THROW(QFCookie::LoadCookieFromFile(path, true, true, other), StorageError);
    }
}

TEST(ProtectedFile, RandomDamageOnlyEverFailsAsAStorageError) {
    ScratchDir dir;
    const auto path = dir / "dataf.json";
    const std::string text = "{\"fondos\":[{\"id\":\"escenario_1\",\"rotacion\":90,\"puertas\":[\"PUERTA_7\"]}]}";
    QFCookie::SaveCookieToFile(path, text, true, true, kPass);
    const std::string good = ReadFile(path);
    // A fixed seed lets a failing round be repeated. The generator's raw output is set by the C++
    // standard, while the library's distributions may differ between platforms, hence the plain
    // remainders.
    std::mt19937 random(20261223);
    int texts = 0;
    for (int round = 0; round < 300; ++round) {
        std::string bad = good;
        // A hundred rounds of each kind: one byte overwritten, the end cut off, or four copies of
        // one digit inserted. Four keeps the length a multiple of four, so the length alone does
        // not betray it.
        switch (round % 3) {
            case 0:
                bad[random() % bad.size()] = static_cast<char>(random() % 256);
                break;
            case 1:
                // The new length runs from 0 to one below the old. At 0 the file is empty and
                // loads as no value, which the check below accepts.
                bad.resize(random() % bad.size());
                break;
            default:
                // The remainder 0 to 7 picks one of the eight characters and never the literal's
                // closing zero.
                bad.insert(random() % bad.size(), 4, static_cast<char>("AZaz09+/"[random() % 8]));
                break;
        }
        WriteFile(path, bad);
        try {
            const auto loaded = QFCookie::LoadCookieFromFile(path, true, true, kPass);
            // A changed Base64 digit in the padding bits can leave the content as it was.
            if (loaded && *loaded == text) ++texts;
            // Nothing and the original text are the only values allowed; any other text means
            // damage got through.
            EXPECT_TRUE(!loaded || *loaded == text) << "round " << round << " gave another text";
        } catch (const StorageError&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << "round " << round << " failed with a foreign error: " << e.what();
        }
    }
    // Guards against damage that does no harm: if most rounds still gave the text, the loop would
    // prove little.
    EXPECT_LT(texts, 30);
}
