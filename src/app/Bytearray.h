// Raw conversions between text, floats and bytes (UTF-16 code units low byte first, IEEE-754 singles).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quillfen {

class Bytearray {
public:
    // The first nChars UTF-16 code units of str (0: all) as 2 x nChars bytes, low byte first.
    // A count beyond the text is cut to the text's length.
    static std::vector<std::uint8_t> String2ByteArray(std::string_view str, int nChars);
    // The text of the first nBytes bytes (0: all) read as UTF-16 code units, low byte first.
    // A count beyond the bytes is cut to their length; an odd last byte is ignored.
    static std::string ByteArray2String(const std::vector<std::uint8_t>& msgBody, int nBytes);
    // The 4 bytes of the single, least significant first, whatever the machine's byte order.
    static std::vector<std::uint8_t> Float2ByteArray(float value);
};

}  // namespace Quillfen
