// zlib layer: a real RFC 1950 stream at level 6, and damage that must not pass as text.
#include <gtest/gtest.h>
#include <zlib.h>

#include "app/CompressString.h"
#include "app/QFSecurity.h"
#include "app/StorageError.h"

using Quillfen::StorageError;
using Quillfen::Textos::CompressString;

TEST(CompressString, WritesADefaultLevelZlibStream) {
    // The mix of ASCII, kanji and escaped quotes makes the byte count differ from the character
    // count, so a length taken in characters would cut the text.
    const std::string text = "{\"lang\":\"ja\",\"t\":\"記憶の回廊\"}";
    const auto bytes = CompressString::ZipStringToBytes(text);
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(bytes[0], 0x78);
    EXPECT_EQ(bytes[1], 0x9C);  // the header of the default level
    EXPECT_EQ(CompressString::UnZipStringFromBytes(bytes), text);
    EXPECT_EQ(CompressString::UnZipString(CompressString::ZipString(text)), text);
    // Empty text still gives a complete stream: 12 Base64 characters with one "=" hold 8 bytes.
    EXPECT_EQ(CompressString::ZipString(""), "eJwDAAAAAAE=");
}

TEST(CompressString, InflatesStreamsLargerThanOneInputPiece) {
    std::string text;
    // Stepping by 7919 modulo 100003 scatters the numbers (0, 7919, ... and 2944 at i = 13), so
    // the text packs badly and its stream stays long.
    for (int i = 0; text.size() < 300000; ++i) text += std::to_string(i * 7919 % 100003) + ",";
    const std::string zipped = CompressString::Deflate(text);
    // Guards the test itself: a shorter stream would not span several input pieces.
    ASSERT_GT(zipped.size(), 4096u * 2);
    EXPECT_EQ(CompressString::Inflate(zipped), text);
}

TEST(CompressString, DamagedOrCutStreamsThrow) {
    const std::string good = CompressString::Deflate("{\"recuerdos\":7,\"allBalls\":true}");
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x40);
    // In order: no bytes, the checksum's last byte missing, the header alone, one bit flipped
    // midway, and a header followed by 0xFF, whose block type deflate reserves.
    const std::string cases[] = {
        "", good.substr(0, good.size() - 1), good.substr(0, 2), flipped, std::string("\x78\x9c\xff\xff\xff", 5),
    };
    for (const auto& stream : cases) {
        SCOPED_TRACE(stream.size());
        EXPECT_THROW(CompressString::Inflate(stream), StorageError);
    }
    EXPECT_THROW(CompressString::UnZipString(""), StorageError);
    EXPECT_THROW(CompressString::UnZipString("not base64!"), StorageError);
}
