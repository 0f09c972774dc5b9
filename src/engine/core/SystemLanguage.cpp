/*
 * Turns a locale name into a SystemLanguage without keeping any state. The name is cut at its
 * encoding or modifier and lower-cased, and the part before the first separator is looked up in a
 * table and then in a few extra checks. Chinese branches off earlier, because its result depends
 * on the script and region parts that follow.
 */
#include "engine/core/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}
}  // namespace

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // Drop the encoding and modifier ("de_DE.UTF-8@euro").
    locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
    const std::string name = Lower(locale);
    // Without a separator the search gives npos, and substr then keeps the whole name.
    const std::string lang = name.substr(0, name.find_first_of("_-"));
    if (lang.empty() || lang == "c" || lang == "posix") return SystemLanguage::Unknown;
    if (lang == "zh") {
        // Drops "zh" and its separator: "zh-hans-cn" leaves "hans-cn". A size above 2 keeps
        // substr(3) within range.
        const std::string rest = name.size() > 2 ? name.substr(3) : std::string();
        // Compares whole parts, not substrings: "hans-cn" is tried as "hans", then "cn".
        auto has = [&](std::string_view part) {
            std::size_t start = 0;
            // After a trailing separator start equals the size, which substr still accepts and
            // answers with an empty part.
            while (start <= rest.size()) {
                const std::size_t end = rest.find_first_of("_-", start);
                if (rest.substr(start, end - start) == part) return true;
                if (end == std::string::npos) break;
                start = end + 1;
            }
            return false;
        };
        // "zh_TW" leaves "tw", which fails here and matches the next test; a name that matches
        // neither stays plain Chinese.
        if (has("hans") || has("cn") || has("sg")) return SystemLanguage::ChineseSimplified;
        if (has("hant") || has("tw") || has("hk") || has("mo")) return SystemLanguage::ChineseTraditional;
        return SystemLanguage::Chinese;
    }
    // The older codes "iw" and "in" share a language with "he" and "id". Keep the array size in
    // step with the rows: too small does not compile, too large pads with empty codes.
    static constexpr std::array<std::pair<std::string_view, SystemLanguage>, 41> kCodes = {{
        {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic},      {"eu", SystemLanguage::Basque},
        {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech},     {"da", SystemLanguage::Danish},      {"nl", SystemLanguage::Dutch},
        {"en", SystemLanguage::English},   {"et", SystemLanguage::Estonian},    {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish},   {"fr", SystemLanguage::French},      {"de", SystemLanguage::German},
        {"el", SystemLanguage::Greek},     {"he", SystemLanguage::Hebrew},      {"iw", SystemLanguage::Hebrew},
        {"hu", SystemLanguage::Hungarian}, {"is", SystemLanguage::Icelandic},   {"id", SystemLanguage::Indonesian},
        {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},    {"lv", SystemLanguage::Latvian},     {"lt", SystemLanguage::Lithuanian},
        {"no", SystemLanguage::Norwegian}, {"nb", SystemLanguage::Norwegian},   {"nn", SystemLanguage::Norwegian},
        {"pl", SystemLanguage::Polish},    {"pt", SystemLanguage::Portuguese},  {"ro", SystemLanguage::Romanian},
        {"ru", SystemLanguage::Russian},   {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
        {"sl", SystemLanguage::Slovenian}, {"es", SystemLanguage::Spanish},     {"sv", SystemLanguage::Swedish},
        {"th", SystemLanguage::Thai},      {"tr", SystemLanguage::Turkish},
    }};
    for (const auto& [code, language] : kCodes)
        if (code == lang) return language;
    // Reached only when the table has no match.
    if (lang == "uk") return SystemLanguage::Ukrainian;
    if (lang == "vi") return SystemLanguage::Vietnamese;
    if (lang == "hr" || lang == "sr" || lang == "bs") return SystemLanguage::SerboCroatian;
    return SystemLanguage::Unknown;
}

}  // namespace engine
