// The platform's system languages, in the platform's order (code that maps them by position relies on it).
#pragma once

#include <string_view>

namespace engine {

enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
    Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian,
    Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian,
    Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified,
    ChineseTraditional, Unknown,
};

// From a POSIX or BCP 47 locale name ("de_DE.UTF-8", "zh-Hans-CN", "pt-BR"). Chinese with a simplified
// script or a mainland/Singapore region is ChineseSimplified, with a traditional script or a Taiwan, Hong Kong
// or Macau region ChineseTraditional, and plain "zh" Chinese. Empty, "C" and "POSIX" give Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

}  // namespace engine
