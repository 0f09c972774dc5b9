// TextCatalog: the eight text files (Textos/textos-<code>.xml), read as the game reads them:
// every `texto` element, its `key` and its inner text.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Problems.h"

namespace inward::levellint {

class TextCatalog {
public:
    static const std::vector<std::string>& Languages();  // en, de, es, it, fr, zh, ja, ru

    // Reads every language's file from `dir`; problems name the file and the place.
    void Load(const std::filesystem::path& dir, Problems& problems);
    // Reads one language from XML text (tests use it directly).
    void LoadText(const std::string& lang, const std::string& xml, const std::string& file, Problems& problems);

    bool Has(const std::string& lang, const std::string& key) const;
    const std::string* Find(const std::string& lang, const std::string& key) const;
    // Every key found in any language.
    std::vector<std::string> AllKeys() const;
    bool Loaded(const std::string& lang) const { return _texts.count(lang) != 0; }

private:
    std::map<std::string, std::map<std::string, std::string>> _texts;  // lang -> key -> text
};

}  // namespace inward::levellint
