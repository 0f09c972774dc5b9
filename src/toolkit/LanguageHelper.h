// Two-letter language codes of the platform's system languages.
#pragma once

#include <string>

#include "engine/core/SystemLanguage.h"

namespace Quillfen::Textos {

class LanguageHelper {
public:
    // Upper-case code of the system language the application reports ("EN" when no application service exists).
    static std::string Get2LetterISOCodeFromSystemLanguage();
    // Upper-case code of one system language; the Chinese variants and Unknown give "EN".
    static std::string Get2LetterISOCodeFromSystemLanguage(engine::SystemLanguage language);
};

}  // namespace Quillfen::Textos
