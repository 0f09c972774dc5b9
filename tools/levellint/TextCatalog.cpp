/*
 * Loads the texts of each language into one table per language and answers lookups by key. Load
 * reads the files and hands their content to LoadText, which parses it, reports faults and fills
 * the table; Find, Has and AllKeys then read what was stored. A fault in one language does not
 * stop the others from loading.
 */
#include "TextCatalog.h"

#include <fmt/format.h>

#include <fstream>
#include <pugixml.hpp>
#include <set>
#include <sstream>

namespace inward::levellint {

const std::vector<std::string>& TextCatalog::Languages() {
    static const std::vector<std::string> langs = {"en", "de", "es", "it", "fr", "zh", "ja", "ru"};
    return langs;
}

void TextCatalog::Load(const std::filesystem::path& dir, Problems& problems) {
    for (const auto& lang : Languages()) {
        const auto path = dir / ("textos-" + lang + ".xml");
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            problems.Add(path.string(), "the text file of language \"" + lang + "\" is missing");
            continue;
        }
        std::ostringstream s;
        s << in.rdbuf();
        LoadText(lang, s.str(), path.filename().string(), problems);
    }
}

void TextCatalog::LoadText(const std::string& lang, const std::string& xml, const std::string& file,
                           Problems& problems) {
    pugi::xml_document doc;
    const auto result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        std::size_t line = 1;
        const auto end = std::min<std::size_t>(static_cast<std::size_t>(result.offset), xml.size());
        for (std::size_t i = 0; i < end; ++i) {
            line += xml[i] == '\n' ? 1 : 0;
        }
        problems.Add(fmt::format("{}:{}", file, line), std::string("not well-formed XML: ") + result.description());
        return;
    }
    // The table is created only once the XML has parsed, so Loaded stays false for a malformed
    // file but is true for one without any texts.
    auto& table = _texts[lang];
    if (!doc.child("textos")) {
        problems.Add(file, "the root element is not <textos>");
    }
    for (const auto& node : doc.select_nodes("//texto")) {
        const auto element = node.node();
        const auto key = element.attribute("key");
        if (!key) {
            problems.Add(file, fmt::format("a <texto> without a key at byte {}; the game stops loading there",
                                           element.offset_debug()));
            // Keys read before this element stay in the table; later ones are not read.
            return;
        }
        std::string inner;
        // Joins the text at every depth below the element, dropping the tags: "Press <b>up</b>"
        // becomes "Press up".
        for (const auto& d : element.select_nodes(".//text()")) {
            inner += d.node().value();
        }
        const auto idioma = element.child("idioma");
        // A text without an idioma child passes, while an idioma without a lang attribute is
        // reported. Either way the text is stored.
        if (idioma && std::string(idioma.attribute("lang").value()) != lang) {
            problems.Add(
                file, fmt::format("key \"{}\" is marked lang=\"{}\"", key.value(), idioma.attribute("lang").value()));
        }
        // emplace leaves an existing entry alone, which is what makes the first text win.
        if (!table.emplace(key.value(), inner).second) {
            problems.Add(file, fmt::format("key \"{}\" appears twice; the game keeps the first", key.value()));
        }
    }
}

bool TextCatalog::Has(const std::string& lang, const std::string& key) const {
    return Find(lang, key) != nullptr;
}

// Null means an unknown language or an unknown key; a key with empty text still gives a pointer.
// The string belongs to the catalog and must not be used after it is gone.
const std::string* TextCatalog::Find(const std::string& lang, const std::string& key) const {
    const auto l = _texts.find(lang);
    if (l == _texts.end()) {
        return nullptr;
    }
    const auto k = l->second.find(key);
    return k == l->second.end() ? nullptr : &k->second;
}

// The set merges the languages, so a key appears once and the result is sorted.
std::vector<std::string> TextCatalog::AllKeys() const {
    std::set<std::string> keys;
    for (const auto& [lang, table] : _texts) {
        for (const auto& [key, text] : table) {
            keys.insert(key);
        }
    }
    return {keys.begin(), keys.end()};
}

}  // namespace inward::levellint
