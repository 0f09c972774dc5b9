/*
 * Covers two small pieces of platform state: the language derived from a locale name, and the
 * notice listeners get when the application's focus changes.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

using namespace engine;

TEST(SystemLanguage, FromLocaleNames) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    // For Chinese the script or region decides: CN and Hans give Simplified, TW and Hant
    // Traditional, and a bare "zh" neither. In "zh-Hans-HK" the script counts, whatever the
    // region. Encoding and "@" suffixes do not matter, and names without a known language give
    // Unknown.
    const Case cases[] = {
        {"de_DE.UTF-8", SystemLanguage::German},   {"fr-CA", SystemLanguage::French},
        {"es", SystemLanguage::Spanish},           {"ja_JP", SystemLanguage::Japanese},
        {"ru_RU.KOI8-R", SystemLanguage::Russian}, {"it_IT@euro", SystemLanguage::Italian},
        {"en_GB", SystemLanguage::English},        {"pt-BR", SystemLanguage::Portuguese},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified}, {"zh-Hans-HK", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},      {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},           {"uk_UA", SystemLanguage::Ukrainian},
        {"C", SystemLanguage::Unknown},            {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},             {"tlh", SystemLanguage::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.expected);
    }
}

TEST(Application, FocusListenersHearChangesOnly) {
    Engine engine;
    auto& app = engine.Use<Application>();
    std::vector<bool> heard;
    app.AddFocusListener([&](bool f) { heard.push_back(f); });
    app.SetFocus(true);
    app.SetFocus(false);
    app.SetFocus(false);
    app.SetFocus(true);
    // Focus starts as true, so the first call changes nothing; the repeated false is silent too,
    // leaving two notices from four calls.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}
