// One text in each language of Localization::LANGUAGE (authored data; the game reads its texts from files).
#pragma once

#include <string>

#include "toolkit/Localization.h"
#include "toolkit/SerializableDictionaryBase.h"

namespace Quillfen::Textos {

class LanguagesDictionary : public SerializableDictionaryBase<Localization::LANGUAGE, std::string> {};

}  // namespace Quillfen::Textos
