/*
 * Collects resource names from two JSON level files and one XML text file into a LevelNames. Scan
 * reads the files one by one and hands each text to its own scanner, so a missing or broken file
 * costs its own names and the others still count. The scanners add to the same LevelNames, whose
 * sets merge repeated names. Records, Text and Array absorb wrong shapes by returning something
 * empty, which lets the scanning loops go on with the next record.
 */
#include "LevelNames.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <spdlog/spdlog.h>

#include <fstream>
#include <sstream>

namespace inward::assetgen {
namespace {

using nlohmann::json;

// The "tipo" value of buttons whose extraData is searched for a note.
constexpr int kTipoNotaMusica = 4;

// ok tells whether the file could be opened. An empty file still gives ok = true with empty text,
// which the parsers then report.
std::string ReadFile(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A field that is missing or not a string reads as empty, and callers treat empty as no name.
std::string Text(const json& record, const char* key) {
    const auto it = record.find(key);
    if (it == record.end() || !it->is_string()) {
        return {};
    }
    return it->get<std::string>();
}

// The pointer refers into record, so it is valid just as long as record lives.
const json* Array(const json& record, const char* key) {
    const auto it = record.find(key);
    if (it == record.end() || !it->is_array()) {
        return nullptr;
    }
    return &*it;
}

// The records of a document {"array": [...]}; empty (and logged) otherwise.
json Records(const std::string& text, const char* what) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        spdlog::error("assetgen: {} is not valid JSON, no names taken from it", what);
        return json::array();
    }
    const auto it = doc.find("array");
    if (it == doc.end() || !it->is_array()) {
        spdlog::error("assetgen: {} has no \"array\", no names taken from it", what);
        return json::array();
    }
    return *it;
}

// Empty fields are common in records that leave a sprite out; storing them would add a nameless
// sprite.
void AddSprite(LevelNames& names, const std::string& value) {
    if (!value.empty()) {
        names.elementSprites.insert(value);
    }
}

void AddClip(LevelNames& names, const json& record) {
    const auto key = Text(record, "audioClipKey");
    if (!key.empty()) {
        names.clipKeys.insert(key);
    }
}

}  // namespace

// extraData is itself JSON text held in a string: {"nota":"sol"} gives "sol". Empty, broken or
// non-object text gives an empty note.
std::string LevelScanner::NoteOf(const std::string& extraData) {
    if (extraData.empty()) {
        return {};
    }
    const json extra = json::parse(extraData, nullptr, false);
    if (extra.is_discarded() || !extra.is_object()) {
        return {};
    }
    return Text(extra, "nota");
}

void LevelScanner::ScanPanels(const std::string& text, LevelNames& names) {
    const json records = Records(text, "Levels/dataf");
    for (const auto& panel : records) {
        if (!panel.is_object()) {
            continue;
        }
        const auto id = Text(panel, "id");
        // A panel without id still takes a slot, so the panels after it keep their position and
        // with it their order number.
        names.panelIds.push_back(id);
        if (id.empty()) {
            // The id was just pushed, so the size is this panel's order counted from 1.
            spdlog::warn("assetgen: panel {} has no id, it gets no picture", names.panelIds.size());
        } else {
            names.pictures.insert(id);
            // Ending panels also show a "_M" form once every memory is collected.
            const auto pos = id.find("game_end_");
            if (pos != std::string::npos) {
                // Either form of the id yields both names: "game_end_3_M" is cut to "game_end_3",
                // and then "game_end_3" and "game_end_3_M" are inserted. The set absorbs the one
                // that was already there.
                std::string base = id;
                if (base.size() > 2 && base.compare(base.size() - 2, 2, "_M") == 0) {
                    base.resize(base.size() - 2);
                }
                names.pictures.insert(base);
                names.pictures.insert(base + "_M");
            }
        }
        if (const auto* objetos = Array(panel, "objetos")) {
            for (const auto& b : *objetos) {
                if (!b.is_object()) {
                    continue;
                }
                const int tipo = b.value("tipo", 0);
                if (tipo == kTipoNotaMusica) {
                    const auto nota = NoteOf(Text(b, "extraData"));
                    if (nota.empty()) {
                        spdlog::warn("assetgen: note button {} has no \"nota\"", Text(b, "name"));
                    } else {
                        names.notes.insert(nota);
                    }
                }
                // A note button shows its "btnotas/" pads, but its sprite fields still name
                // sprites that a checker of the level expects to resolve.
                AddSprite(names, Text(b, "spriteNormal"));
                AddSprite(names, Text(b, "spritePulsado"));
                AddClip(names, b);
            }
        }
        if (const auto* puertas = Array(panel, "puerta")) {
            for (const auto& d : *puertas) {
                if (!d.is_object()) {
                    continue;
                }
                AddSprite(names, Text(d, "spriteNormal"));
                AddSprite(names, Text(d, "spriteNormalDos"));
                AddClip(names, d);
            }
        }
        if (const auto* palos = Array(panel, "palos")) {
            for (const auto& p : *palos) {
                if (p.is_object()) {
                    AddSprite(names, Text(p, "spriteBasePalo"));
                    AddClip(names, p);
                }
            }
        }
        if (const auto* triples = Array(panel, "tripleTrigger")) {
            for (const auto& t : *triples) {
                if (t.is_object()) {
                    AddSprite(names, Text(t, "png1"));
                    AddSprite(names, Text(t, "png2"));
                    AddSprite(names, Text(t, "png3"));
                }
            }
        }
        if (const auto* zones = Array(panel, "soundZones")) {
            for (const auto& z : *zones) {
                if (z.is_object()) {
                    AddClip(names, z);
                }
            }
        }
        if (const auto* aros = Array(panel, "aroDatas")) {
            for (const auto& a : *aros) {
                if (a.is_object() && !Text(a, "name").empty()) {
                    // Rings are listed under an "aros/" subfolder of the element sprites, unlike
                    // the other sprite fields, which are taken as written.
                    names.elementSprites.insert("aros/" + Text(a, "name"));
                }
            }
        }
    }
}

// Puzzles keep the order of the file and are not merged when an id repeats. Their four position
// sprites join the same set as the panels' sprites.
void LevelScanner::ScanPuzzles(const std::string& text, LevelNames& names) {
    const json records = Records(text, "Levels/datap");
    for (const auto& p : records) {
        if (!p.is_object()) {
            continue;
        }
        PuzzleRef ref{Text(p, "id"), p.value("type", 0)};
        if (ref.id.empty()) {
            spdlog::warn("assetgen: a puzzle without id is skipped");
            continue;
        }
        names.puzzles.push_back(ref);
        for (const char* key : {"pos1Off", "pos1On", "pos2Off", "pos2On"}) {
            AddSprite(names, Text(p, key));
        }
    }
}

void LevelScanner::ScanTexts(const std::string& xml, LevelNames& names) {
    pugi::xml_document doc;
    const auto result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        spdlog::error("assetgen: Textos/textos-en is not valid XML ({}), no voices from it", result.description());
        return;
    }
    for (const auto& node : doc.select_nodes("//texto")) {
        const std::string key = node.node().attribute("key").value();
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test.
        if (key.rfind("subtitle_", 0) != 0) {
            continue;
        }
        int line = 0;
        try {
            line = std::stoi(key.substr(9));
        } catch (const std::exception&) {
            continue;
        }
        std::string inner;
        // Joins text at every depth, so markup inside a line is dropped but its words stay: "Hello
        // <b>you</b>" becomes "Hello you".
        for (const auto& d : node.node().select_nodes(".//text()")) {
            inner += d.node().value();
        }
        // The first non-empty text for a line number wins; later duplicates are ignored.
        if (!inner.empty() && !names.subtitles.count(line)) {
            names.subtitles[line] = inner;
        }
    }
}

// ok is set afresh by each read, so one absent file does not affect the next. Absence is a warning
// here, whereas a file that opens but does not parse is logged as an error.
LevelNames LevelScanner::Scan(const std::filesystem::path& assetsDir) {
    LevelNames names;
    bool ok = false;
    const auto panels = ReadFile(assetsDir / "Levels/dataf.json", ok);
    if (ok) {
        ScanPanels(panels, names);
    } else {
        spdlog::warn("assetgen: no Levels/dataf.json in {}", assetsDir.string());
    }
    const auto puzzles = ReadFile(assetsDir / "Levels/datap.json", ok);
    if (ok) {
        ScanPuzzles(puzzles, names);
    } else {
        spdlog::warn("assetgen: no Levels/datap.json in {}", assetsDir.string());
    }
    const auto texts = ReadFile(assetsDir / "Textos/textos-en.xml", ok);
    if (ok) {
        ScanTexts(texts, names);
    } else {
        spdlog::warn("assetgen: no Textos/textos-en.xml in {}", assetsDir.string());
    }
    return names;
}

}  // namespace inward::assetgen
