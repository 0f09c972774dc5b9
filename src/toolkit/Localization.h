// The languages of the authored localization maps (the game's own texts come from the text files).
#pragma once

namespace Quillfen::Textos {

class Localization {
public:
    enum class LANGUAGE { en = 0, es = 1 };

    static inline LANGUAGE defaultLanguage = LANGUAGE::en;
};

}  // namespace Quillfen::Textos
