/*
 * Turns a system language into a two-letter code by using the enum value as an index into a fixed
 * table. The form without parameters asks the current engine's application and passes Unknown when
 * either is missing, so both forms share one fallback.
 */
#include "toolkit/LanguageHelper.h"

#include <array>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

namespace Quillfen::Textos {

namespace {
// By position in the platform's enumeration, Afrikaans to Vietnamese.
constexpr std::array<std::string_view, 40> kCodes = {
    "AF", "AR", "EU", "BY", "BG", "CA", "ZH", "CS", "DA", "NL", "EN", "ET", "FO", "FI",
    "FR", "DE", "EL", "IW", "HU", "IS", "IN", "IT", "JA", "KO", "LV", "LT", "NO", "PL",
    "PT", "RO", "RU", "SH", "SK", "SL", "ES", "SV", "TH", "TR", "UK", "VI",
};
// Checks the length only: entries must still be kept in enum order by hand.
static_assert(static_cast<std::size_t>(engine::SystemLanguage::Vietnamese) + 1 == kCodes.size());
}  // namespace

std::string LanguageHelper::Get2LetterISOCodeFromSystemLanguage() {
    engine::Engine* current = engine::Engine::Current();
    const engine::Application* application = current ? current->Find<engine::Application>() : nullptr;
    return Get2LetterISOCodeFromSystemLanguage(application ? application->systemLanguage()
                                                           : engine::SystemLanguage::Unknown);
}

std::string LanguageHelper::Get2LetterISOCodeFromSystemLanguage(engine::SystemLanguage language) {
    // A negative value would become a huge unsigned index, so one comparison covers both ends.
    const auto index = static_cast<std::size_t>(language);
    return index < kCodes.size() ? std::string(kCodes[index]) : std::string("EN");
}

}  // namespace Quillfen::Textos
