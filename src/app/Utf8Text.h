// UTF-8 text as the storage sees it: bytes decoded leniently (bad sequences become U+FFFD), and
// conversions to and from UTF-16 code units for the raw byte helpers.
#pragma once

#include <string>
#include <string_view>

namespace Quillfen {

class Utf8Text {
public:
    // The bytes as UTF-8 text; every malformed sequence becomes U+FFFD, valid input comes back unchanged.
    // Taken by value so that valid text, the usual case, is moved through without a copy.
    static std::string Decode(std::string bytes);
    static bool IsValid(std::string_view bytes);
    // UTF-16 code units of the (leniently decoded) text.
    static std::u16string ToUtf16(std::string_view text);
    // UTF-8 text of UTF-16 code units; a lone surrogate becomes U+FFFD.
    static std::string FromUtf16(std::u16string_view units);
};

}  // namespace Quillfen
