// The format proved against a path that shares no code with ours: the openssl command-line tool
// derives the key and runs the cipher and Base64 layers, zlib is called directly here.
#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <zlib.h>

#include "StorageTestSupport.h"
#include "app/BuildSettings.h"
#include "app/QFCookie.h"

using Quillfen::Cookies::QFCookie;
using storage_test::ReadFile;
using storage_test::ScratchDir;
using storage_test::WriteFile;

namespace {

// Wraps an argument in single quotes so the shell takes it literally. A quote inside has to close
// the string, add an escaped quote and open it again: it's becomes 'it'\''s'.
std::string Quote(std::string_view arg) {
    std::string quoted = "'";
    for (const char c : arg) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string Hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and index before the table.
        // As unsigned, 0xE9 gives 14 and 9, so "e9".
        const auto b = static_cast<unsigned char>(c);
        out += kHex[b >> 4];
        out += kHex[b & 0x0F];
    }
    return out;
}

// SetUp leaves the key and vector as hex text, the form in which "openssl enc" takes -K and -iv.
// The tests then pass each layer's result on as a file in dir_.
class IndependentPath : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so a machine without the tool
        // reports a skip and not a failure.
        if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl binary";
        // The key: PBKDF2-HMAC-SHA1, 2 rounds, 32 bytes, from the tool's own implementation.
        Run("openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt " +
                Quote("pass:" + std::string(BuildSettings::STORAGE_PASSWORD)) + " -kdfopt " +
                Quote("salt:" + std::string(BuildSettings::STORAGE_SALT)) + " -kdfopt iter:2 PBKDF2 > " +
                Quote((dir_ / "key").string()));
        // The tool prints the key as hex pairs split by colons. Keeping the hex digits alone drops
        // the colons and the newline, which leaves 64 digits for 32 bytes.
        for (const char c : ReadFile(dir_ / "key")) {
            if (std::isxdigit(static_cast<unsigned char>(c))) key_ += static_cast<char>(std::tolower(c));
        }
        ASSERT_EQ(key_.size(), 64u) << ReadFile(dir_ / "key");
        iv_ = Hex(BuildSettings::STORAGE_VECTOR);
    }

    // ASSERT_EQ needs a function that returns void, and it leaves only this one: the caller goes
    // on with its next line.
    void Run(const std::string& command) {
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Only builds the command; Run executes it. With -K and -iv given, openssl derives nothing and
    // writes no salt header, and -A keeps the Base64 on one line, which matches the saved file.
    std::string Cipher(bool decrypt, const std::filesystem::path& in, const std::filesystem::path& out) {
        return std::string("openssl enc ") + (decrypt ? "-d " : "") + "-aes-256-cbc -K " + key_ + " -iv " + iv_ +
               " -base64 -A -in " + Quote(in.string()) + " -out " + Quote(out.string());
    }

    ScratchDir dir_;
    std::string key_;
    std::string iv_;
};

const std::string kText = "{\"lastZ\":12.5,\"balls\":2,\"_osKeys\":[\"PUERTA_7\",\"caña\"],\"zh\":\"记忆\"}";

}  // namespace

TEST_F(IndependentPath, DecodesAFileWrittenByTheGame) {
    const auto saved = dir_ / "dataugd.json";
    QFCookie::SaveCookieToFile(saved, kText, true, true, BuildSettings::STORAGE_PASSWORD);

    Run(Cipher(true, saved, dir_ / "z64"));
    // The file carries Base64 twice. The cipher command has already removed the outer one, and
    // this step removes the one around the zlib stream.
    Run("openssl base64 -d -A -in " + Quote((dir_ / "z64").string()) + " -out " + Quote((dir_ / "z").string()));
    const std::string z = ReadFile(dir_ / "z");
    ASSERT_GE(z.size(), 6u);
    EXPECT_EQ(static_cast<unsigned char>(z[0]), 0x78);  // zlib header: deflate, 32K window

    // uncompress needs room for the whole result and fails if it is short. It then sets size to
    // the real length, which the resize below uses to drop the spare zeros.
    std::string text(kText.size() * 2 + 64, '\0');
    uLongf size = text.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(text.data()), &size, reinterpret_cast<const Bytef*>(z.data()),
                         static_cast<uLong>(z.size())),
              Z_OK);
    text.resize(size);
    EXPECT_EQ(text, kText);
}

TEST_F(IndependentPath, ReadsAFileMadeByTheIndependentPath) {
    std::string z(compressBound(static_cast<uLong>(kText.size())), '\0');
    uLongf size = z.size();
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(kText.data()),
                        static_cast<uLong>(kText.size()), 6),
              Z_OK);
    // compressBound gives the worst case, so the buffer is cut to the length compress2 reported;
    // otherwise trailing zeros would be encoded with the stream.
    z.resize(size);
    WriteFile(dir_ / "z", z);
    Run("openssl base64 -e -A -in " + Quote((dir_ / "z").string()) + " -out " + Quote((dir_ / "z64").string()));
    // openssl ends its Base64 with a newline; the cipher layer takes the Base64 text alone.
    std::string z64 = ReadFile(dir_ / "z64");
    while (!z64.empty() && (z64.back() == '\n' || z64.back() == '\r')) z64.pop_back();
    WriteFile(dir_ / "z64", z64);
    Run(Cipher(false, dir_ / "z64", dir_ / "made.protected"));
    std::string made = ReadFile(dir_ / "made.protected");
    while (!made.empty() && made.back() == '\n') made.pop_back();
    WriteFile(dir_ / "made.protected", made);

    const auto loaded =
        QFCookie::LoadCookieFromFile(dir_ / "made.protected", true, true, BuildSettings::STORAGE_PASSWORD);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, kText);
}
