// A table of texts by key and language (authored data; the game reads its texts from files).
#pragma once

#include <string>

#include "toolkit/LanguagesDictionary.h"
#include "toolkit/SerializableDictionaryBase.h"

namespace Quillfen::Textos {

class LocalizationsDictionary : public SerializableDictionaryBase<std::string, LanguagesDictionary> {};

}  // namespace Quillfen::Textos
