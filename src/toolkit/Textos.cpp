#include "toolkit/Textos.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>
#include <unordered_map>

#include "app/FilesUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"

namespace Quillfen::Textos {

namespace {

// The table; absent (g_loaded false) until the first load.
std::unordered_map<std::string, std::string> g_textos;
bool g_loaded = false;
std::uint64_t g_labelUpdates = 0;
std::filesystem::path g_dataPath = INWARD_TOOLKIT_DATA_PATH;

// A text file is a flat list of short entries; anything far deeper or larger is no text file, and
// must not take the stack or the memory.
constexpr std::size_t kMaxDepth = 64;
constexpr std::size_t kMaxBytes = 4u * 1024u * 1024u;

// All character data below node, concatenated (the parser already drops whitespace-only runs).
// Walked without recursion, in document order.
void AppendInnerText(const pugi::xml_node& node, std::string& out) {
    pugi::xml_node child = node.first_child();
    while (child) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            out += child.value();
        } else if (child.type() == pugi::node_element && child.first_child()) {
            child = child.first_child();
            continue;
        }
        // Next in document order, climbing back up to node at most.
        while (child && !child.next_sibling()) {
            child = child.parent();
            if (child == node) return;
        }
        if (child) child = child.next_sibling();
    }
}

// The deepest element nesting of the document, counted without recursion.
std::size_t Depth(const pugi::xml_document& document) {
    std::size_t depth = 0, deepest = 0;
    pugi::xml_node node = document.first_child();
    while (node) {
        deepest = std::max(deepest, depth + 1);
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            if (node == document) return deepest;
            --depth;
        }
        if (node) node = node.next_sibling();
    }
    return deepest;
}

// Reads every texto element in document order into table; stops at one without a key.
class TextoWalker : public pugi::xml_tree_walker {
public:
    TextoWalker(std::unordered_map<std::string, std::string>& table, const std::string& path)
        : table_(table), path_(path) {}

    bool for_each(pugi::xml_node& node) override {
        if (node.type() != pugi::node_element || std::string_view(node.name()) != "texto") return true;
        const pugi::xml_attribute keyAttribute = node.attribute("key");
        if (!keyAttribute) {
            spdlog::error("Textos: a texto element without key in {} (offset {}); the load stops there", path_,
                          node.offset_debug());
            return false;
        }
        std::string key = keyAttribute.value();
        std::string text;
        AppendInnerText(node, text);
        if (!table_.try_emplace(key, std::move(text)).second) spdlog::error("Error en key {}", key);
        return true;
    }

private:
    std::unordered_map<std::string, std::string>& table_;
    const std::string& path_;
};

// The text with XML's five special characters and the line breaks written as references, for an attribute.
std::string EscapeAttribute(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            // Attribute normalisation would turn these into spaces.
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            case '\t': out += "&#9;"; break;
            default: out += c;
        }
    }
    return out;
}

// The text as CDATA content: a "]]>" inside is split across two sections.
std::string EscapeCData(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = text.find("]]>"); at != std::string::npos; at = text.find("]]>", start)) {
        out.append(text, start, at - start);
        out += "]]]]><![CDATA[>";
        start = at + 3;
    }
    out.append(text, start, std::string::npos);
    return out;
}

// Characters XML 1.0 cannot hold at all, even escaped (C0 controls other than tab and line breaks).
bool HoldsForbiddenControl(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return true;
    return false;
}

// Lines as a line reader splits them: at "\r\n", "\n" or "\r"; no empty line after a final break.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

void Textos::init(const std::string& lang, const std::string& xmlPath) {
    engine::Engine* current = engine::Engine::Current();
    if (!current) {
        spdlog::error("Textos: no engine to load {} from; the texts stay as they were", xmlPath);
        return;
    }
    auto& resources = current->Use<engine::Resources>();
    std::shared_ptr<engine::TextAsset> textAsset = resources.Load<engine::TextAsset>(xmlPath);
    if (!textAsset) {
        spdlog::error("Textos: no text file {} for language {}; the texts stay as they were", xmlPath, lang);
        return;
    }
    if (textAsset->text.size() > kMaxBytes) {
        spdlog::error("Textos: {} is {} bytes, more than the {} a text file may hold; the texts stay as they were",
                      xmlPath, textAsset->text.size(), kMaxBytes);
        resources.Release(xmlPath);
        return;
    }
    auto xmlDoc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed = xmlDoc->load_buffer(textAsset->text.data(), textAsset->text.size());
    if (!parsed) {
        spdlog::error("Textos: {} is not well-formed XML ({} at offset {}); the texts stay as they were", xmlPath,
                      parsed.description(), parsed.offset);
        resources.Release(xmlPath);
        return;
    }

    if (const std::size_t depth = Depth(*xmlDoc); depth > kMaxDepth) {
        spdlog::error("Textos: {} nests its elements {} deep, more than {}; the texts stay as they were", xmlPath,
                      depth, kMaxDepth);
        resources.Release(xmlPath);
        return;
    }

    if (g_loaded) {
        spdlog::info("Limpiamos diccionario -> {}", g_textos.size());
        g_textos.clear();
    }
    g_loaded = true;
    TextoWalker walker(g_textos, xmlPath);
    xmlDoc->traverse(walker);

    // The document and the file's text are needed only while loading.
    xmlDoc.reset();
    textAsset.reset();
    resources.Release(xmlPath);
}

std::optional<std::string> Textos::getText(const std::string& key) {
    auto it = g_textos.find(key);
    if (it == g_textos.end()) {
        spdlog::warn("No existe la clave {}", key);
        return std::nullopt;
    }
    return it->second;
}

std::optional<std::string> Textos::getText(const std::string& key, const Params& param) {
    std::optional<std::string> text = getText(key);
    if (!text) return text;
    for (const auto& [name, value] : param) {
        const std::string placeholder = "%" + name + "%";
        std::string replaced;
        std::size_t start = 0;
        for (std::size_t at = text->find(placeholder); at != std::string::npos; at = text->find(placeholder, start)) {
            replaced.append(*text, start, at - start);
            replaced += value;
            start = at + placeholder.size();
        }
        replaced.append(*text, start, std::string::npos);
        *text = std::move(replaced);
    }
    return text;
}

void Textos::UpdateTextos(engine::GameObject& root) {
    spdlog::info("UpdateTextos");
    ++g_labelUpdates;
    std::vector<engine::Text*> labels;
    root.GetComponentsInChildren<engine::Text>(labels, true);
    for (engine::Text* label : labels) {
        engine::GameObject& owner = label->gameObject();
        spdlog::info("{}", owner.name());
        // Labels are keyed by their object names; the hint label reads the same on every platform.
        if (owner.name() == "txtPulsa") owner.setName("txtPulsaMobile");
        if (std::optional<std::string> text = getText(owner.name())) label->setText(std::move(*text));
    }
}

std::uint64_t Textos::labelUpdates() {
    return g_labelUpdates;
}

std::string Textos::GetFormattedTime(double currentSeconds) {
    // Beyond what a time span holds (about 29,000 centuries) there is nothing sensible to show.
    if (!std::isfinite(currentSeconds) || std::fabs(currentSeconds) > 9.2e14) {
        spdlog::error("Textos: {} seconds cannot be shown as a time", currentSeconds);
        return "00:00:00";
    }
    // A time span keeps whole milliseconds; its components share the span's sign.
    const long long millis = std::llround(currentSeconds * 1000.0);
    const long long totalSeconds = millis / 1000;
    const long long hours = (totalSeconds / 3600) % 24;
    const long long minutes = (totalSeconds / 60) % 60;
    const long long seconds = totalSeconds % 60;
    auto two = [](long long v) { return v < 0 ? fmt::format("-{:02}", -v) : fmt::format("{:02}", v); };
    return two(hours) + ":" + two(minutes) + ":" + two(seconds);
}

bool Textos::AddKeyToFile(const std::string& key) {
    return AddKeyToFile(key, dataPath() / "Common/Resources/Textos/textos-es.xml");
}

bool Textos::AddKeyToFile(const std::string& key, const std::filesystem::path& file) {
    if (HoldsForbiddenControl(key)) {
        spdlog::error("Textos: the key holds control characters XML cannot store; {} is left unchanged",
                      file.string());
        return false;
    }
    const auto bytes = Files::FilesUtils::LoadBytesFromFile(file);
    if (!bytes) {
        spdlog::error("Textos: cannot read {} to add the key", file.string());
        return false;
    }
    std::vector<std::string> lines = SplitLines(std::string(bytes->begin(), bytes->end()));
    while (!lines.empty() && IsBlank(lines.back())) lines.pop_back();
    // The last line closes the root; a file written on one line keeps what stands before the closing tag.
    constexpr std::string_view kClose = "</textos>";
    std::string last = lines.empty() ? std::string() : lines.back();
    const std::size_t end = last.find_last_not_of(" \t");
    if (end == std::string::npos || end + 1 < kClose.size() ||
        std::string_view(last).substr(end + 1 - kClose.size(), kClose.size()) != kClose) {
        spdlog::error("Textos: {} does not end with </textos>; the key is not added", file.string());
        return false;
    }
    lines.pop_back();
    last.erase(end + 1 - kClose.size());
    if (!IsBlank(last)) lines.push_back(std::move(last));

    lines.push_back("\r\t<texto key=\"" + EscapeAttribute(key) + "\">");
    lines.push_back("\t\t <idioma lang=\"es\"><![CDATA[" + EscapeCData(key) + "]]></idioma>");
    lines.push_back("\t</texto>\n</textos>");
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += '\n';
    }
    return Files::FilesUtils::SaveBytesToFile(file, std::vector<std::uint8_t>(out.begin(), out.end()));
}

const std::filesystem::path& Textos::dataPath() { return g_dataPath; }

void Textos::setDataPath(std::filesystem::path path) { g_dataPath = std::move(path); }

bool Textos::loaded() { return g_loaded; }

std::size_t Textos::count() { return g_textos.size(); }

void Textos::Reset() {
    g_textos.clear();
    g_loaded = false;
}

}  // namespace Quillfen::Textos
