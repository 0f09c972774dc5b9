/*
 * Encodes and decodes sound entirely in memory by giving libsndfile a set of callbacks over a byte
 * vector. Encode writes the samples, closes the encoder, and then passes the finished bytes
 * through FixSerial, which walks the Ogg pages, replaces the serial number and recomputes the
 * checksums. Decode runs the same callbacks in the reading direction.
 */
#include "OggWriter.h"

#include <sndfile.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace inward::assetgen {
namespace {

// An in-memory file for libsndfile's virtual I/O.
struct MemoryFile {
    std::vector<uint8_t> bytes;
    sf_count_t pos = 0;
};

sf_count_t VLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

// SEEK_SET needs no branch because base starts at 0. A position before the start is pulled to 0,
// while one past the end is kept and left to VRead and VWrite.
sf_count_t VSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = f->pos;
    if (whence == SEEK_END) base = static_cast<sf_count_t>(f->bytes.size());
    f->pos = std::max<sf_count_t>(0, base + offset);
    return f->pos;
}

sf_count_t VRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(f->bytes.size());
    // Past the end, size - pos is negative and the clamp turns it into 0 bytes, which the library
    // takes as end of file.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - f->pos));
    if (n > 0) {
        std::memcpy(ptr, f->bytes.data() + f->pos, static_cast<size_t>(n));
    }
    f->pos += n;
    return n;
}

sf_count_t VWrite(const void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const auto end = static_cast<size_t>(f->pos + count);
    // Grows the buffer when the write passes the end and otherwise overwrites in place, as happens
    // after a seek back. A gap left by a seek past the end is filled with zeros.
    if (end > f->bytes.size()) {
        f->bytes.resize(end);
    }
    std::memcpy(f->bytes.data() + f->pos, ptr, static_cast<size_t>(count));
    f->pos += count;
    return count;
}

sf_count_t VTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

// Ogg's CRC-32 shifts the highest bit out first with polynomial 0x04c11db7. The table is built
// once, and the static's initialisation is thread-safe.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) {
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : (r << 1);
            }
            t[i] = r;
        }
        return t;
    }();
    return table;
}

// Starts at 0 and has no final inversion, so zlib's crc32 would give different values.
uint32_t OggCrc(const uint8_t* data, size_t size) {
    const auto& t = CrcTable();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc = (crc << 8) ^ t[((crc >> 24) & 0xff) ^ data[i]];
    }
    return crc;
}

}  // namespace

// Works in place, so when it returns false the pages before the bad one have already been changed.
// A page header is 27 bytes: the serial is at 14, the checksum at 22 and the segment count at 26,
// the numbers being little-endian.
bool OggWriter::FixSerial(std::vector<uint8_t>& ogg, uint32_t serial) {
    size_t pos = 0;
    int pages = 0;
    while (pos + 27 <= ogg.size()) {
        if (std::memcmp(ogg.data() + pos, "OggS", 4) != 0) {
            return false;
        }
        const size_t segments = ogg[pos + 26];
        if (pos + 27 + segments > ogg.size()) {
            return false;
        }
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) {
            // The segment table holds the sizes that make up the body: two segments of 255 and 10
            // bytes give 265, and a page of 27 + 2 + 265 = 294 bytes.
            body += ogg[pos + 27 + i];
        }
        const size_t length = 27 + segments + body;
        if (pos + length > ogg.size()) {
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            ogg[pos + 14 + static_cast<size_t>(i)] = static_cast<uint8_t>(serial >> (8 * i));
            // The checksum is defined over the page with its own field zeroed, so this must come
            // before OggCrc.
            ogg[pos + 22 + static_cast<size_t>(i)] = 0;
        }
        const uint32_t crc = OggCrc(ogg.data() + pos, length);
        for (int i = 0; i < 4; ++i) {
            ogg[pos + 22 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
        }
        pos += length;
        ++pages;
    }
    // Fewer than 27 leftover bytes end the loop without being a page, and so count as malformed,
    // as does empty input.
    return pos == ogg.size() && pages > 0;
}

std::vector<uint8_t> OggWriter::Encode(const Audio& audio, double quality) {
    MemoryFile file;
    SF_VIRTUAL_IO io{VLength, VSeek, VRead, VWrite, VTell};
    SF_INFO info{};
    info.samplerate = audio.rate;
    info.channels = audio.channels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    // The library keeps the address of file, so file must outlive snd.
    SNDFILE* snd = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (snd == nullptr) {
        spdlog::error("assetgen: cannot open the Vorbis encoder: {}", sf_strerror(nullptr));
        return {};
    }
    double q = quality;
    // The quality takes effect only if it is set before the first samples are written.
    sf_command(snd, SFC_SET_VBR_ENCODING_QUALITY, &q, sizeof(q));
    // Clip softly into range; the encoder wants [-1, 1].
    std::vector<float> data(audio.samples.size());
    std::transform(audio.samples.begin(), audio.samples.end(), data.begin(),
                   [](float s) { return std::clamp(s, -1.0f, 1.0f); });
    sf_writef_float(snd, data.data(), static_cast<sf_count_t>(audio.Frames()));
    // Closing writes out the last pages, so file.bytes is not complete until here.
    sf_close(snd);
    if (!FixSerial(file.bytes, kSerial)) {
        spdlog::error("assetgen: the Vorbis encoder gave a malformed Ogg stream");
        return {};
    }
    return file.bytes;
}

std::optional<Audio> OggWriter::Decode(const std::vector<uint8_t>& bytes) {
    MemoryFile file{bytes, 0};
    SF_VIRTUAL_IO io{VLength, VSeek, VRead, VWrite, VTell};
    SF_INFO info{};
    SNDFILE* snd = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (snd == nullptr) {
        return std::nullopt;
    }
    Audio a;
    a.channels = info.channels;
    a.rate = info.samplerate;
    a.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const auto got = sf_readf_float(snd, a.samples.data(), info.frames);
    // Decoding may yield fewer frames than the header announced; the buffer is cut to what was
    // read.
    a.samples.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
    sf_close(snd);
    return a;
}

}  // namespace inward::assetgen
