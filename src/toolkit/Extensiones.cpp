/*
 * Implements the text, time and locking helpers. The character checks decode UTF-8 into code
 * points and stop at the first match, while the escaping pair works on UTF-16 units, so a
 * character outside the basic plane takes two escapes. The list locks live in one registry shared
 * by the whole process.
 */
#include "toolkit/Extensiones.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <clocale>
#include <limits>
#include <locale.h>
#include <memory>
#include <unordered_map>
#include <wctype.h>

#include "app/Utf8Text.h"

namespace {

// Unicode classification from the C.UTF-8 locale; ASCII rules when the system lacks it.
locale_t UnicodeLocale() {
    // Created once, on first use, and kept for the life of the process; null when the system has
    // no such locale.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

enum class CharClass { LetterOrDigit, Upper, Lower };

bool IsOf(char32_t c, CharClass kind) {
    if (locale_t locale = UnicodeLocale()) {
        const auto wc = static_cast<wint_t>(c);
        switch (kind) {
            case CharClass::LetterOrDigit: return iswalnum_l(wc, locale) != 0;
            case CharClass::Upper: return iswupper_l(wc, locale) != 0;
            case CharClass::Lower: return iswlower_l(wc, locale) != 0;
        }
        return false;
    }
    // Without the locale, a non-ASCII character counts as a letter or digit but as neither upper
    // nor lower case.
    if (c >= 128) return kind == CharClass::LetterOrDigit;
    const auto a = static_cast<unsigned char>(c);
    switch (kind) {
        case CharClass::LetterOrDigit: return std::isalnum(a) != 0;
        case CharClass::Upper: return std::isupper(a) != 0;
        case CharClass::Lower: return std::islower(a) != 0;
    }
    return false;
}

// Calls fn with each code point of the (leniently decoded) UTF-8 text until fn returns true.
template <class Fn>
bool AnyCodePoint(std::string_view text, Fn fn) {
    const std::u16string units = Quillfen::Utf8Text::ToUtf16(text);
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600. A half without its partner reaches fn as it is.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        if (fn(c)) return true;
    }
    return false;
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

bool IsAsciiAlnum(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

}  // namespace

std::mutex& Extensiones::LockOf(const void* list) {
    // One lock per list address, made on first use and kept (a later list at the same address shares it).
    static std::mutex registryLock;
    static std::unordered_map<const void*, std::unique_ptr<std::mutex>> locks;
    // Guards only the lookup and is released on return, so waiting for one list's lock doesn't
    // block the others. The mutex sits behind a pointer, so the returned reference survives a
    // rehash of the map.
    std::lock_guard<std::mutex> hold(registryLock);
    std::unique_ptr<std::mutex>& lock = locks[list];
    if (!lock) lock = std::make_unique<std::mutex>();
    return *lock;
}

bool Extensiones::ContainNonLetterOrDigit(std::string_view str) {
    return AnyCodePoint(str, [](char32_t c) { return !IsOf(c, CharClass::LetterOrDigit); });
}

bool Extensiones::ContainUpperCase(std::string_view str) {
    return AnyCodePoint(str, [](char32_t c) { return IsOf(c, CharClass::Upper); });
}

bool Extensiones::ContainLowerCase(std::string_view str) {
    return AnyCodePoint(str, [](char32_t c) { return IsOf(c, CharClass::Lower); });
}

int Extensiones::ToUnixTimestamp(std::chrono::system_clock::time_point dateTime) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(dateTime.time_since_epoch()).count();
    // Compared in the wider type before the cast, which could not hold a later date than
    // 2147483647 seconds.
    if (seconds > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (seconds < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(seconds);
}

int Extensiones::ToUnixTimestamp(const std::tm& localDateTime) {
    // mktime normalises the structure it is given, so it works on a copy and the caller's stays
    // untouched.
    std::tm copy = localDateTime;
    return ToUnixTimestamp(std::chrono::system_clock::from_time_t(std::mktime(&copy)));
}

std::tm Extensiones::FromUnixTimestamp(std::chrono::system_clock::time_point /*dateTime*/, std::int64_t unixTimeStamp) {
    const std::time_t when = static_cast<std::time_t>(unixTimeStamp);
    std::tm local{};
    // The variant that fills the caller's structure; plain localtime shares a static one between
    // calls.
    localtime_r(&when, &local);
    return local;
}

std::optional<std::string> Extensiones::EncodeNonAsciiCharacters(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    std::string out;
    out.reserve(value->size());
    for (char16_t unit : Quillfen::Utf8Text::ToUtf16(*value)) {
        if (unit >= 128)
            out += fmt::format("\\u{:04x}", static_cast<unsigned>(unit));
        else
            out += static_cast<char>(unit);
    }
    return out;
}

std::optional<std::string> Extensiones::DecodeEncodedNonAsciiCharacters(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    const std::u16string units = Quillfen::Utf8Text::ToUtf16(*value);
    std::u16string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const bool escape = units[i] == u'\\' && i + 5 < units.size() && units[i + 1] == u'u' &&
                            IsAsciiAlnum(units[i + 2]) && IsAsciiAlnum(units[i + 3]) && IsAsciiAlnum(units[i + 4]) &&
                            IsAsciiAlnum(units[i + 5]);
        if (!escape) {
            out += units[i];
            continue;
        }
        int code = 0;
        bool hex = true;
        for (std::size_t k = 2; k < 6; ++k) {
            const int digit = HexValue(units[i + k]);
            hex = hex && digit >= 0;
            // For 00f1 the value goes 0, 0, 15, 241. A bad digit adds 0 just to finish the loop;
            // the result is then dropped.
            code = code * 16 + (digit < 0 ? 0 : digit);
        }
        if (!hex) {
            spdlog::error("DecodeEncodedNonAsciiCharacters: \"{}\" is not a hexadecimal code; it stays as it is",
                          Quillfen::Utf8Text::FromUtf16(units.substr(i, 6)));
            out.append(units, i, 6);
        } else {
            out += static_cast<char16_t>(code);
        }
        // Together with the loop's own step this passes all six units, so kept text isn't scanned
        // again.
        i += 5;
    }
    // Converted only once complete, so the two halves of a pair written as separate escapes stand
    // side by side.
    return Quillfen::Utf8Text::FromUtf16(out);
}

// The result is a view into the given text and lives no longer than it; blank text gives an empty
// view.
std::string_view Extensiones::Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Compares byte by byte, so texts of different byte length are never equal. The cast matters:
// tolower is undefined for negative char values.
bool Extensiones::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
