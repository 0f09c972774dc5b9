/*
 * Decodes 8-bit RGB and RGBA PNGs row by row. Read checks the header, walks the chunks and feeds
 * the IDAT data to zlib in pieces of up to 64 KB; once a whole filtered row has come out, Unfilter
 * restores it from the row above and the caller gets it as RGBA. current and previous trade places
 * after each row, so memory stays at a few rows however tall the picture is.
 */
#include "engine/render/PngRows.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

std::uint32_t BigEndian(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

// Picks whichever of left (a), above (b) and upper left (c) lies nearest to a + b - c, ties going
// to a, then b. With a = 10, b = 20, c = 12 the estimate is 18 and the distances are 8, 2 and 6,
// so b wins.
int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

// Undoes a row's filter in place (the filter byte first); prev: the row above, unfiltered (zeros
// for the first). False for an unknown filter.
bool Unfilter(std::uint8_t* row, const std::uint8_t* prev, std::size_t bytes, std::size_t bpp) {
    std::uint8_t* x = row + 1;
    switch (row[0]) {
    case 0:
        return true;
    case 1:
        // The first pixel has no left neighbour and stays as it is. Going left to right matters,
        // since x[i - bpp] must already be restored.
        for (std::size_t i = bpp; i < bytes; ++i) x[i] = std::uint8_t(x[i] + x[i - bpp]);
        return true;
    case 2:
        for (std::size_t i = 0; i < bytes; ++i) x[i] = std::uint8_t(x[i] + prev[i]);
        return true;
    case 3:
        // The sum is taken as int, so 200 and 100 average to 150 instead of wrapping at 256 first.
        for (std::size_t i = 0; i < bytes; ++i) x[i] = std::uint8_t(x[i] + (((i >= bpp ? x[i - bpp] : 0) + prev[i]) >> 1));
        return true;
    case 4:
        for (std::size_t i = 0; i < bytes; ++i)
            x[i] = std::uint8_t(x[i] + Paeth(i >= bpp ? x[i - bpp] : 0, prev[i], i >= bpp ? prev[i - bpp] : 0));
        return true;
    default:
        return false;
    }
}

// Frees zlib's state on every way out of Read; open also marks that the first IDAT chunk has been
// met.
struct Inflater {
    z_stream z{};
    bool open = false;
    ~Inflater() {
        if (open) inflateEnd(&z);
    }
};

}  // namespace

PngRows::Result PngRows::Read(const std::filesystem::path& file, const std::function<bool(int, int)>& size,
                              const std::function<void(const std::uint8_t*)>& row, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    static constexpr unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    unsigned char head[8 + 8 + 9];  // the signature, the first chunk's length and type, its size and depth
    // The signature and a header chunk of this decoder's kind, else stb_image decides.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, kSignature, 8) != 0 ||
        BigEndian(head + 8) != 13 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return Result::NotMine;
    // Past the 8 signature bytes and the chunk's length and type, width starts at 16, height at 20
    // and depth at 24.
    const std::uint32_t w = BigEndian(head + 16), h = BigEndian(head + 20);
    const int depth = head[24];
    unsigned char rest[4 + 4];  // colour type, compression, filter, interlace; then the CRC
    if (!in.read(reinterpret_cast<char*>(rest), 8)) return Result::NotMine;
    const int colour = rest[0];
    // The 2^24 limit keeps a row at no more than 64 MB plus its filter byte, so its size fits
    // zlib's uInt counters.
    if (depth != 8 || (colour != 2 && colour != 6) || rest[1] != 0 || rest[2] != 0 || rest[3] != 0 || w == 0 || h == 0 ||
        w > (1u << 24) || h > (1u << 24))
        return Result::NotMine;
    const std::size_t bpp = colour == 6 ? 4 : 3;
    const std::size_t rowBytes = std::size_t(w) * bpp;

    Inflater inflater;
    std::vector<std::uint8_t> current, previous, rgba;
    std::size_t filled = 0;
    std::uint32_t y = 0;
    bool ended = false;
    std::array<unsigned char, 1 << 16> buffer{};
    for (;;) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
        const std::uint32_t length = BigEndian(chunk);
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) break;
        if (std::memcmp(chunk + 4, "IDAT", 4) != 0) {
            // A colour key for RGB pixels makes alpha this decoder does not: stb_image's.
            if (!inflater.open && std::memcmp(chunk + 4, "tRNS", 4) == 0) return Result::NotMine;
            // Chunks of other kinds are stepped over, their 4 CRC bytes included.
            in.seekg(std::streamoff(length) + 4, std::ios::cur);
            continue;
        }
        if (!inflater.open) {
            if (!size(int(w), int(h))) {
                error = "too large";
                return Result::Damaged;
            }
            if (inflateInit(&inflater.z) != Z_OK) {
                error = "out of memory";
                return Result::Damaged;
            }
            inflater.open = true;
            current.assign(rowBytes + 1, 0);
            previous.assign(rowBytes + 1, 0);
            // Alpha starts at 255 and RGB rows overwrite three bytes of each pixel, so they stay
            // opaque.
            rgba.assign(std::size_t(w) * 4, 255);
        }
        std::uint32_t left = length;
        while (left > 0 && !ended) {
            const std::size_t take = std::min<std::size_t>(left, buffer.size());
            if (!in.read(reinterpret_cast<char*>(buffer.data()), std::streamsize(take))) {
                error = "the file ends inside its picture";
                return Result::Damaged;
            }
            left -= std::uint32_t(take);
            inflater.z.next_in = buffer.data();
            inflater.z.avail_in = uInt(take);
            // One piece of input can finish many rows, and a row can span several pieces or
            // chunks; filled remembers how much of it is there.
            while (!ended) {
                inflater.z.next_out = current.data() + filled;
                inflater.z.avail_out = uInt(current.size() - filled);
                const int status = inflate(&inflater.z, Z_NO_FLUSH);
                if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                    error = inflater.z.msg ? inflater.z.msg : "damaged data";
                    return Result::Damaged;
                }
                filled = current.size() - inflater.z.avail_out;
                if (filled == current.size()) {
                    if (!Unfilter(current.data(), previous.data() + 1, rowBytes, bpp)) {
                        error = "a row has an unknown filter";
                        return Result::Damaged;
                    }
                    const std::uint8_t* px = current.data() + 1;
                    if (bpp == 4) {
                        std::memcpy(rgba.data(), px, rowBytes);
                    } else {
                        for (std::size_t x = 0; x < w; ++x) std::memcpy(&rgba[x * 4], px + x * 3, 3);
                    }
                    row(rgba.data());
                    current.swap(previous);
                    filled = 0;
                    if (++y == h) ended = true;
                }
                if (status == Z_STREAM_END) ended = true;
                // When a row was completed just as the input ran out, zlib may still hold output,
                // so the loop goes round again before more input is read.
                if (inflater.z.avail_in == 0 && inflater.z.avail_out > 0) break;  // wants more input
                if (status == Z_BUF_ERROR) break;
            }
        }
        if (ended) break;
        in.seekg(std::streamoff(left) + 4, std::ios::cur);  // the chunk's CRC (and what follows the picture)
    }
    // The caller may have had some rows by then, so a Damaged result can follow a partly delivered
    // picture.
    if (y < h) {
        error = inflater.open ? "the picture's data ends before its last row" : "no picture data";
        return Result::Damaged;
    }
    return Result::Done;
}

}  // namespace engine
