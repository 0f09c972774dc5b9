/*
 * Turns a written note name into a MIDI number and a frequency. The text is normalised first, then
 * read from left to right as name, accidental, optional underscore and octave digit; leftover
 * characters make the whole name invalid.
 */
#include "NotePitch.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace inward::assetgen {

std::optional<Pitch> NotePitch::Parse(const std::string& raw) {
    // Case and white space do not matter: " Sol # 5" is read as "sol#5".
    std::string s;
    for (unsigned char c : raw) {
        if (!std::isspace(c)) {
            s.push_back(static_cast<char>(std::tolower(c)));
        }
    }
    struct Name { const char* text; int semitone; };
    // Longest names first, so "sol" is not read as "so" and "si" is not read as "s".
    static const Name names[] = {{"sol", 7}, {"do", 0}, {"re", 2}, {"mi", 4}, {"fa", 5}, {"la", 9}, {"si", 11},
                                 {"ti", 11}, {"c", 0}, {"d", 2}, {"e", 4}, {"f", 5}, {"g", 7}, {"a", 9}, {"b", 11}};
    int semitone = -1;
    size_t pos = 0;
    for (const auto& n : names) {
        const size_t len = std::char_traits<char>::length(n.text);
        if (s.compare(0, len, n.text) == 0) {
            semitone = n.semitone;
            pos = len;
            break;
        }
    }
    if (semitone < 0) {
        return std::nullopt;
    }
    // The name has been consumed by now, so a "b" here is a flat: "bb" is B flat, semitone 10.
    if (pos < s.size() && (s[pos] == '#' || s[pos] == 's')) {
        ++semitone;
        ++pos;
    } else if (pos < s.size() && s[pos] == 'b' && pos + 1 <= s.size()) {
        --semitone;
        ++pos;
    }
    int octave = 4;
    if (pos < s.size() && s[pos] == '_') {
        ++pos;
    }
    if (pos < s.size()) {
        // One digit is accepted and it must be the last character.
        if (!std::isdigit(static_cast<unsigned char>(s[pos])) || pos + 1 != s.size()) {
            return std::nullopt;
        }
        octave = s[pos] - '0';
    }
    Pitch p;
    // "sol#5" has semitone 8, so 12 * 6 + 8 = 80, eleven semitones above A4 (69), about 830.6 Hz.
    // "cb4" has semitone -1 and gives 59.
    p.midi = 12 * (octave + 1) + semitone;
    p.frequency = 440.0 * std::pow(2.0, (p.midi - 69) / 12.0);
    return p;
}

}  // namespace inward::assetgen
