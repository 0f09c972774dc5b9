/*
 * Turns text and floats into bytes and back with shifts and masks, so no step depends on how the
 * machine lays out memory. In both text directions a zero or negative count means everything.
 */
#include "app/Bytearray.h"

#include <bit>
#include <spdlog/spdlog.h>

#include "app/Utf8Text.h"

namespace Quillfen {

std::vector<std::uint8_t> Bytearray::String2ByteArray(std::string_view str, int nChars) {
    const std::u16string units = Utf8Text::ToUtf16(str);
    std::size_t count = units.size();
    // A character beyond U+FFFF takes two units and so counts as two.
    if (nChars > 0 && static_cast<std::size_t>(nChars) < count) {
        count = static_cast<std::size_t>(nChars);
    } else if (nChars > 0 && static_cast<std::size_t>(nChars) > count) {
        spdlog::warn("String2ByteArray: {} chars asked, the text has {}", nChars, count);
    }
    std::vector<std::uint8_t> out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(static_cast<std::uint8_t>(units[i] & 0xFF));
        out.push_back(static_cast<std::uint8_t>(units[i] >> 8));
    }
    return out;
}

std::string Bytearray::ByteArray2String(const std::vector<std::uint8_t>& msgBody, int nBytes) {
    std::size_t count = msgBody.size();
    if (nBytes > 0 && static_cast<std::size_t>(nBytes) < count) {
        count = static_cast<std::size_t>(nBytes);
    } else if (nBytes > 0 && static_cast<std::size_t>(nBytes) > count) {
        spdlog::warn("ByteArray2String: {} bytes asked, {} given", nBytes, count);
    }
    // Must come before the loop, which reads i + 1: 5 bytes become 4, giving two units.
    if (count % 2 != 0) {
        spdlog::warn("ByteArray2String: odd byte count {}, last byte ignored", count);
        --count;
    }
    std::u16string units;
    units.reserve(count / 2);
    for (std::size_t i = 0; i < count; i += 2) {
        // The high byte is widened to int before the shift, so no bits are lost: AC, 20 gives
        // 0x20AC.
        units.push_back(static_cast<char16_t>(msgBody[i] | (msgBody[i + 1] << 8)));
    }
    return Utf8Text::FromUtf16(units);
}

std::vector<std::uint8_t> Bytearray::Float2ByteArray(float value) {
    // 1.0f has the bits 0x3F800000 and gives 00, 00, 80, 3F.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

}  // namespace Quillfen
