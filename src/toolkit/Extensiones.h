// General extensions: locked take-out of list elements, enumeration parsing, character checks, Unix
// timestamps and the \uXXXX escaping of non-ASCII text.
#pragma once

#include <cctype>
#include <chrono>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

class Extensiones {
public:
    // The lock of a list: RemoveAndGet holds it, and other code touching the same list across threads
    // takes it too.
    static std::mutex& LockOf(const void* list);

    // The element at index, removed from the list while the list's lock is held.
    // Throws std::out_of_range for an index past the end.
    template <class List>
    static typename List::value_type RemoveAndGet(List& list, std::size_t index) {
        std::lock_guard<std::mutex> hold(LockOf(&list));
        if (index >= list.size()) throw std::out_of_range("RemoveAndGet: index past the end of the list");
        auto at = std::next(list.begin(), static_cast<std::ptrdiff_t>(index));
        typename List::value_type item = std::move(*at);
        list.erase(at);
        return item;
    }

    // The member named by value (case ignored) or whose number it is. Empty or absent text, or a number
    // that is no member's value, gives defaultValue; other text throws std::invalid_argument.
    template <class E>
    static E ToEnum(std::optional<std::string_view> value, E defaultValue,
                    std::span<const std::pair<std::string_view, E>> members) {
        if (!value) return defaultValue;
        const std::string_view text = Trim(*value);
        if (text.empty()) return defaultValue;
        if (std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '-' || text.front() == '+') {
            long long number = 0;
            const std::string_view digits = text.front() == '+' ? text.substr(1) : text;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
            if (error != std::errc() || end != digits.data() + digits.size())
                throw std::invalid_argument("ToEnum: \"" + std::string(text) + "\" is not a number of the enumeration");
            for (const auto& member : members)
                if (static_cast<long long>(member.second) == number) return member.second;
            return defaultValue;
        }
        for (const auto& member : members)
            if (EqualsIgnoreCase(member.first, text)) return member.second;
        throw std::invalid_argument("ToEnum: \"" + std::string(text) + "\" names no member of the enumeration");
    }

    // True when some character is not a letter or digit (false for the empty text).
    static bool ContainNonLetterOrDigit(std::string_view str);
    // True when some character is an upper-case letter.
    static bool ContainUpperCase(std::string_view str);
    // True when some character is a lower-case letter.
    static bool ContainLowerCase(std::string_view str);

    // Whole seconds since 1970-01-01 00:00 UTC, truncated toward zero (clamped to int).
    static int ToUnixTimestamp(std::chrono::system_clock::time_point dateTime);
    // Same for a local calendar time.
    static int ToUnixTimestamp(const std::tm& localDateTime);
    // The local calendar time unixTimeStamp seconds after 1970-01-01 00:00 UTC (dateTime is not used).
    static std::tm FromUnixTimestamp(std::chrono::system_clock::time_point dateTime, std::int64_t unixTimeStamp);

    // Every UTF-16 unit of 128 or more as "\u" + four lower-case hex digits.
    static std::optional<std::string> EncodeNonAsciiCharacters(const std::optional<std::string>& value);
    // Every "\u" + four letters or digits back to its character; four that are not hexadecimal stay as
    // they are (logged).
    static std::optional<std::string> DecodeEncodedNonAsciiCharacters(const std::optional<std::string>& value);

private:
    static std::string_view Trim(std::string_view text);
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
};
