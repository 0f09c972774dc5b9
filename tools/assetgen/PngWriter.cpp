/*
 * Turns a block of RGBA bytes into a complete PNG in memory. Encode filters every row, deflates
 * the filtered rows in a single call, then writes the signature and the IHDR, IDAT and IEND chunks
 * in that order. PutChunk frames each chunk, and its lengths and checksums go through PutBe32
 * because PNG stores numbers with the high byte first.
 */
#include "PngWriter.h"

#include <zlib.h>

#include <array>
#include <cstring>

namespace inward::assetgen {
namespace {

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    PutBe32(out, static_cast<uint32_t>(size));
    // The checksum covers the type and the data but not the length, so this mark is taken after
    // the length is out.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) {
        out.insert(out.end(), data, data + size);
    }
    const auto crc = crc32(0, out.data() + start, static_cast<uInt>(size + 4));
    PutBe32(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<uint8_t> PngWriter::Encode(const uint8_t* rgba, int width, int height, int level) {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> filtered;
    // One byte more per row than the pixels need: it names the row's filter.
    filtered.resize((row + 1) * static_cast<size_t>(height));
    // Filter "Up" on every row: cheap and good on the smooth gradients we draw.
    for (int y = 0; y < height; ++y) {
        uint8_t* dst = filtered.data() + static_cast<size_t>(y) * (row + 1);
        const uint8_t* cur = rgba + static_cast<size_t>(y) * row;
        dst[0] = 2;
        if (y == 0) {
            // The row above the first counts as zeros, so its bytes pass unchanged.
            std::memcpy(dst + 1, cur, row);
        } else {
            const uint8_t* prev = cur - row;
            for (size_t i = 0; i < row; ++i) {
                // The difference wraps modulo 256: 10 - 20 is stored as 246, and a decoder gets
                // 246 + 20 = 266, which is 10 again.
                dst[1 + i] = static_cast<uint8_t>(cur[i] - prev[i]);
            }
        }
    }

    z_stream zs{};
    deflateInit2(&zs, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst case for this stream's settings, so one Z_FINISH call has room
    // for everything.
    std::vector<uint8_t> packed(deflateBound(&zs, static_cast<uLong>(filtered.size())));
    zs.next_in = filtered.data();
    zs.avail_in = static_cast<uInt>(filtered.size());
    zs.next_out = packed.data();
    zs.avail_out = static_cast<uInt>(packed.size());
    deflate(&zs, Z_FINISH);
    packed.resize(zs.total_out);
    deflateEnd(&zs);

    std::vector<uint8_t> out = {137, 80, 78, 71, 13, 10, 26, 10};
    // Bytes 10 to 12 keep their zeros: deflate, the standard filter set, no interlacing.
    std::array<uint8_t, 13> header{};
    for (int i = 0; i < 4; ++i) {
        // High byte first: a width of 2048 becomes 0, 0, 8, 0.
        header[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (24 - 8 * i));
        header[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (24 - 8 * i));
    }
    header[8] = 8;  // bit depth
    header[9] = 6;  // RGBA
    PutChunk(out, "IHDR", header.data(), header.size());
    PutChunk(out, "IDAT", packed.data(), packed.size());
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace inward::assetgen
