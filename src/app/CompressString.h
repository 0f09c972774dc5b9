// zlib streams (RFC 1950, level 6) of UTF-8 text, with or without a Base64 layer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quillfen::Textos {

class CompressString {
public:
    // Base64 text of the zlib stream of the text's bytes.
    static std::string ZipString(std::string_view stringToZip);
    static std::vector<std::uint8_t> ZipStringToBytes(std::string_view stringToZip);
    // Base64-decodes and inflates; malformed Base64 or a damaged or cut stream throws StorageError.
    static std::string UnZipString(std::string_view stringToUnzip);
    static std::string UnZipStringFromBytes(const std::vector<std::uint8_t>& input);

    // Byte-level forms (bytes carried in a std::string) for the rest of the storage.
    static std::string Deflate(std::string_view bytes);
    // The inflated bytes, not yet decoded as UTF-8.
    static std::string Inflate(std::string_view stream);

    // A stream that inflates beyond this is treated as damaged rather than filling memory.
    static constexpr std::size_t MAX_INFLATED_BYTES = std::size_t{256} << 20;
};

}  // namespace Quillfen::Textos
