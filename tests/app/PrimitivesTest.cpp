// The small pieces under the protected format: Base64, MD5, the cipher's failure value, the raw
// byte conversions and whole-file reads.
#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "app/BuildSettings.h"
#include "app/Bytearray.h"
#include "app/FilesUtils.h"
#include "app/QFSecurity.h"
#include "app/StorageError.h"
#include "app/Utf8Text.h"

using Quillfen::Bytearray;
using Quillfen::StorageError;
using Quillfen::Files::FilesUtils;
using Quillfen::Security::QFSecurity;
using storage_test::LogCapture;
using storage_test::ScratchDir;

namespace {
const std::string kPassword(BuildSettings::STORAGE_PASSWORD);
}  // namespace

TEST(Base64, EncodesAndDecodesTheStandardAlphabetWithPadding) {
    // One, two and three bytes cover both padding lengths and none: "f" needs two "=", "fo" one
    // and "foo" zero. The bytes 0xFF and 0xFE bring in "/", and show that the input need not be
    // text.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe?", "//4/"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(QFSecurity::ToBase64(plain), encoded);
        EXPECT_EQ(QFSecurity::FromBase64(encoded), plain);
    }
    EXPECT_EQ(QFSecurity::Base64Decode(QFSecurity::Base64Encode("ñandú")), "ñandú");
    // White space is skipped, as a file edited by hand may end in a newline.
    EXPECT_EQ(QFSecurity::FromBase64("Zm9v\r\nYmFy\n"), "foobar");
}

TEST(Base64, MalformedTextThrows) {
    // In order: a missing pad, a character outside the alphabet, a single digit (six bits make no
    // byte), data after the padding, padding inside a group, padding at the front, and the "-" and
    // "_" of the URL alphabet.
    for (const char* bad : {"Zm9", "Zm9v!", "Z===", "Zg==Zg==", "Zm=v", "=Zm9", "Zm9v-_"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(QFSecurity::FromBase64(bad), StorageError);
    }
}

TEST(Md5, GivesThirtyTwoLowercaseHexDigits) {
    EXPECT_EQ(QFSecurity::EncodeMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(QFSecurity::EncodeMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Bytes below 16 keep their leading zero.
    EXPECT_EQ(QFSecurity::EncodeMd5("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(Cipher, DecryptOfBadCipherTextLogsAndGivesEmptyText) {
    const std::string sealed = QFSecurity::Encrypt("eJwDAAAAAAE=", kPassword);
    EXPECT_EQ(QFSecurity::Decrypt(sealed, kPassword), "eJwDAAAAAAE=");
    {
        LogCapture log;
        // These 11 bytes are valid Base64 but no multiple of the cipher's 16-byte block, so the
        // failure is the cipher's own: Decrypt logs it and gives an empty text.
        EXPECT_EQ(QFSecurity::Decrypt(QFSecurity::ToBase64("not a block"), kPassword), "");
        EXPECT_TRUE(log.Contains("Exception -> ")) << log.All();
    }
    // Malformed Base64 is not the cipher's failure: it reaches the caller.
    EXPECT_THROW(QFSecurity::Decrypt("%%%%", kPassword), StorageError);
    // Exactly 16 bytes pass the length check, so the padding has to be what gives them away.
    // DecryptStrict throws where Decrypt would log.
    EXPECT_THROW(QFSecurity::DecryptStrict(QFSecurity::ToBase64("0123456789abcdef"), kPassword), StorageError);
}

TEST(Utf8Text, MalformedBytesBecomeReplacementCharacters) {
    // Each EF BF BD is one U+FFFD, and a bad sequence can give several: the overlong pair gives
    // two, the surrogate three. Literals are split as in "\xff" "b" because a hex escape would
    // otherwise swallow the b as another digit.
    const std::pair<std::string, std::string> cases[] = {
        {"caña 记忆", "caña 记忆"},
        {"a\xff" "b", "a\xEF\xBF\xBD" "b"},
        {"\xC3", "\xEF\xBF\xBD"},                        // cut sequence
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},    // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"0123456789abcdef\x80", "0123456789abcdef\xEF\xBF\xBD"},  // past the eight-byte fast path
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Quillfen::Utf8Text::Decode(bytes), text);
    }
}

TEST(Bytearray, TextsGoToLittleEndianUtf16AndBack) {
    const std::vector<std::uint8_t> ab = {0x41, 0x00, 0x42, 0x00};
    // A count of 0 means the whole input. The count is in characters here but in bytes on the way
    // back: 2 characters make 4 bytes, and 4 bytes give 2 characters.
    EXPECT_EQ(Bytearray::String2ByteArray("AB", 0), ab);
    EXPECT_EQ(Bytearray::ByteArray2String(ab, 0), "AB");
    EXPECT_EQ(Bytearray::String2ByteArray("ABC", 2), ab);
    EXPECT_EQ(Bytearray::ByteArray2String({0x41, 0x00, 0x42, 0x00, 0x43, 0x00}, 4), "AB");
    // Outside the BMP a character is two code units.
    EXPECT_EQ(Bytearray::String2ByteArray("ñ🙂", 0), (std::vector<std::uint8_t>{0xF1, 0x00, 0x3D, 0xD8, 0x42, 0xDE}));
    // U+1F642 less 0x10000 is 0xF642. Its upper ten bits give 0xD83D and its lower ten 0xDE42,
    // stored low byte first as 3D D8 42 DE.
    EXPECT_EQ(Bytearray::ByteArray2String({0xF1, 0x00, 0x3D, 0xD8, 0x42, 0xDE}, 0), "ñ🙂");
    // Counts beyond the data are cut instead of reading past it.
    EXPECT_EQ(Bytearray::String2ByteArray("AB", 9), ab);
    // The third byte is half a code unit and is dropped.
    EXPECT_EQ(Bytearray::ByteArray2String({0x41, 0x00, 0x42}, 0), "A");
}

TEST(Bytearray, FloatsAreLeastSignificantByteFirst) {
    // 1.0f is 0x3F800000 in IEEE 754 single precision, and -2.5f below is 0xC0200000.
    EXPECT_EQ(Bytearray::Float2ByteArray(1.0f), (std::vector<std::uint8_t>{0x00, 0x00, 0x80, 0x3F}));
    EXPECT_EQ(Bytearray::Float2ByteArray(-2.5f), (std::vector<std::uint8_t>{0x00, 0x00, 0x20, 0xC0}));
}

TEST(FilesUtils, ReadsWritesAndChecksumsWholeFiles) {
    ScratchDir dir;
    // The zero byte and 0xFF would be lost or changed if the file were handled as text.
    const std::vector<std::uint8_t> bytes = {'a', 'b', 'c', 0x00, 0xFF};
    ASSERT_TRUE(FilesUtils::SaveBytesToFile(dir / "img.bin", bytes));
    EXPECT_EQ(FilesUtils::LoadBytesFromFile(dir / "img.bin"), bytes);
    ASSERT_TRUE(FilesUtils::SaveBytesToFile(dir / "abc", {'a', 'b', 'c'}));
    // The same digest as EncodeMd5("abc") gives above, so the checksum is plain MD5 over the
    // file's bytes.
    EXPECT_EQ(FilesUtils::GetCheckSumFromFile(dir / "abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(FilesUtils, FailuresAreLoggedAndGiveNothingOrFalse) {
    ScratchDir dir;
    LogCapture log;
    EXPECT_FALSE(FilesUtils::LoadBytesFromFile(dir / "missing").has_value());
    EXPECT_TRUE(log.Contains("[ LoadBytesFromFile ] EXCEPTION -> ")) << log.All();
    // Saving does not create missing folders; it reports false.
    EXPECT_FALSE(FilesUtils::SaveBytesToFile(dir / "no" / "such" / "folder", {1, 2, 3}));
    EXPECT_TRUE(log.Contains("[ SaveBytesToFile ] EXCEPTION -> ")) << log.All();
    EXPECT_FALSE(FilesUtils::GetCheckSumFromFile(dir / "missing").has_value());
    EXPECT_FALSE(FilesUtils::LoadBytesFromFile(dir.path()).has_value()) << "a folder is no file";
}
