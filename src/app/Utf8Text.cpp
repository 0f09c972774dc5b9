/*
 * Checks, repairs and converts UTF-8 text. IsValid, Decode and ToUtf16 share DecodeOne, so they
 * agree on what is malformed; Decode and FromUtf16 build their output with AppendUtf8. Bad input
 * does not throw: IsValid returns false, and the conversions put in U+FFFD and go on.
 */
#include "app/Utf8Text.h"

#include <cstdint>
#include <cstring>

namespace Quillfen {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one scalar value at bytes[i]; returns its length, or 0 for a malformed sequence
// (overlong forms, surrogates and values above U+10FFFF are malformed).
std::size_t DecodeOne(std::string_view bytes, std::size_t i, char32_t& out) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and pass as
    // ASCII. The caller guarantees that i is inside the text.
    const auto b0 = static_cast<std::uint8_t>(bytes[i]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    std::size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // The lead byte's high bits give the length, its low bits start the value, and min is the
    // smallest value that needs that length. E2 82 AC starts at 0x2, grows to 0x82 and ends as
    // 0x20AC.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        // A continuation byte (80 to BF) or F8 to FF cannot start a sequence.
        return 0;
    }
    if (i + len > bytes.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<std::uint8_t>(bytes[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // C0 80 decodes to 0, below the two-byte minimum 0x80, and is refused as overlong.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    out = cp;
    return len;
}

// Does not check cp: callers pass scalar values, never surrogates. U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

bool Utf8Text::IsValid(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // ASCII runs are the common case of JSON text: eight bytes at a time.
        if (i + 8 <= bytes.size()) {
            std::uint64_t word = 0;
            // Copied because the position may not be aligned for a 64-bit read. The mask tests the
            // top bit of all eight bytes, so byte order does not matter.
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        if (static_cast<std::uint8_t>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t cp = 0;
        const std::size_t len = DecodeOne(bytes, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string Utf8Text::Decode(std::string bytes) {
    if (IsValid(bytes)) return bytes;
    std::string out;
    out.reserve(bytes.size() + 8);
    std::size_t i = 0;
    while (i < bytes.size()) {
        char32_t cp = 0;
        const std::size_t len = DecodeOne(bytes, i, cp);
        if (len == 0) {
            AppendUtf8(out, kReplacement);
            // Skips one byte, not the length the lead byte claimed, so valid text after it
            // survives: E2 82 41 gives two U+FFFD and then A.
            ++i;
        } else {
            AppendUtf8(out, cp);
            i += len;
        }
    }
    return out;
}

std::u16string Utf8Text::ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, four give two, and a bad byte gives
    // one.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        std::size_t len = DecodeOne(text, i, cp);
        if (len == 0) {
            cp = kReplacement;
            len = 1;
        }
        i += len;
        if (cp >= 0x10000) {
            // The remaining 20 bits are split into two halves of ten. U+1F600 leaves 0xF600, which
            // gives D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf8Text::FromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        // The bounds test precedes the look at the next unit, so a high surrogate at the very end
        // falls through to the replacement.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            // The low half is consumed with its partner; otherwise the loop would meet it again as
            // a lone surrogate.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace Quillfen
