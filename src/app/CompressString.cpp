/*
 * Packs text as zlib, optionally wrapped in Base64, and unpacks it in reverse order, with UTF-8
 * decoding last, on the whole result, so that no character is split between chunks. Deflating
 * takes one call because its largest output is known beforehand; inflating loops over small pieces
 * because its size is not.
 */
#include "app/CompressString.h"

#include <algorithm>
#include <array>
#include <zlib.h>

#include "app/QFSecurity.h"
#include "app/StorageError.h"
#include "app/Utf8Text.h"

namespace Quillfen::Textos {
namespace {

constexpr std::size_t kInputPiece = 4096;

// zlib leaves msg null for some codes, such as a stream that needs a dictionary; the code's
// general text then stands in.
std::string ZlibError(const char* step, int code, const z_stream& stream) {
    std::string text = step;
    text += " (";
    text += stream.msg != nullptr ? stream.msg : zError(code);
    text += ")";
    return text;
}

}  // namespace

std::string CompressString::Deflate(std::string_view bytes) {
    // size goes in as the worst case and comes back as the real length, which the resize below
    // keeps.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                             reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                             Z_DEFAULT_COMPRESSION);
    if (rc != Z_OK) throw StorageError(std::string("zlib compression failed (") + zError(rc) + ")");
    out.resize(size);
    return out;
}

std::string CompressString::Inflate(std::string_view stream) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) throw StorageError("zlib inflater could not start");
    std::string out;
    // Only a first guess, capped at the limit: a 1000-byte stream reserves 9024 bytes, and the
    // string still grows if needed.
    out.reserve(std::min(stream.size() * 8 + 1024, MAX_INFLATED_BYTES));
    std::array<char, 64 * 1024> chunk;
    std::size_t consumed = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        // Input is refilled only once zlib has used up the last piece; an empty stream fails here
        // on the first pass.
        if (zs.avail_in == 0) {
            if (consumed == stream.size()) {
                inflateEnd(&zs);
                throw StorageError("damaged zlib stream: it ends before its end mark");
            }
            const std::size_t piece = std::min(kInputPiece, stream.size() - consumed);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data() + consumed));
            zs.avail_in = static_cast<uInt>(piece);
            consumed += piece;
        }
        zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
        zs.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        // Z_BUF_ERROR only means that this call could make no progress, so the loop goes on to
        // fetch more input.
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
            const std::string message = ZlibError("damaged zlib stream", rc, zs);
            inflateEnd(&zs);
            throw StorageError(message);
        }
        out.append(chunk.data(), chunk.size() - zs.avail_out);
        // Checked after every chunk, so the output passes the limit by at most 64 KiB before it is
        // dropped.
        if (out.size() > MAX_INFLATED_BYTES) {
            inflateEnd(&zs);
            throw StorageError("damaged zlib stream: it inflates beyond the size limit");
        }
    }
    inflateEnd(&zs);
    return out;
}

std::string CompressString::ZipString(std::string_view stringToZip) {
    return Security::QFSecurity::ToBase64(Deflate(stringToZip));
}

std::vector<std::uint8_t> CompressString::ZipStringToBytes(std::string_view stringToZip) {
    const std::string stream = Deflate(stringToZip);
    return {stream.begin(), stream.end()};
}

std::string CompressString::UnZipString(std::string_view stringToUnzip) {
    return Utf8Text::Decode(Inflate(Security::QFSecurity::FromBase64(stringToUnzip)));
}

std::string CompressString::UnZipStringFromBytes(const std::vector<std::uint8_t>& input) {
    const std::string_view stream(reinterpret_cast<const char*>(input.data()), input.size());
    return Utf8Text::Decode(Inflate(stream));
}

}  // namespace Quillfen::Textos
