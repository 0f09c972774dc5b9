/*
 * Turns the text of a level document into JSON records that later code can read with few type
 * checks. The path is ReadFile for the bytes, ReadDocument to parse them and take out the wrapped
 * "array", then CheckPanels or CheckPuzzles to repair those records in place. The repair is driven
 * by constant tables of field names and types, and CheckRecord walks them recursively through
 * nested arrays. Afterwards a field named in the tables is either missing or of its declared type,
 * and other keys are gone from the records. Faults go to Problems as text with a place, and the
 * run carries on wherever a default can stand in.
 */
#include "LevelReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace inward::levellint {
namespace {

using nlohmann::json;

// Fits, DefaultOf and KindName each switch over this list, so a new kind needs a case in all
// three. Array means records that have a table of their own, while TextArray holds plain strings
// and needs none.
enum class Kind { Text, Number, Integer, Flag, Array, TextArray, Vector, Object };

// A row of a record table. An Array row must give its third member, because CheckRecord turns that
// pointer into a std::string and a null there is undefined behaviour.
struct Field {
    const char* name;
    Kind kind;
    const char* array = nullptr;  // for Array fields: the record table of the elements
};

// Record tables: field name, type, and for arrays of records the table of the elements.
const std::vector<Field>& Table(const std::string& name) {
    // The tables are function statics, built once on the first call, so the references handed out
    // stay valid for the rest of the run. This one has no Array row, which is where the recursion
    // through nested records ends.
    static const std::vector<Field> action = {{"type", Kind::Integer},
                                              {"target", Kind::Text},
                                              {"repeat", Kind::Integer},
                                              {"data", Kind::Text},
                                              {"triggered", Kind::Flag}};
    static const std::vector<Field> boton = {{"name", Kind::Text},
                                             {"tipo", Kind::Integer},
                                             {"baseRotationZ", Kind::Integer},
                                             {"sombraAnimada", Kind::Flag},
                                             {"spriteNormal", Kind::Text},
                                             {"spritePulsado", Kind::Text},
                                             {"posZ", Kind::Number},
                                             {"posX", Kind::Number},
                                             {"actions", Kind::Array, "action"},
                                             {"heightMultiplier", Kind::Number},
                                             {"hitOffsetY", Kind::Number},
                                             {"audioClipKey", Kind::Text},
                                             {"audioLoop", Kind::Flag},
                                             {"groupId", Kind::Text},
                                             {"extraData", Kind::Text},
                                             {"pulsado", Kind::Flag},
                                             {"inactive", Kind::Flag}};
    static const std::vector<Field> puerta = {{"name", Kind::Text},           {"cierre", Kind::Integer},
                                              {"spriteNormal", Kind::Text},   {"spriteNormalDos", Kind::Text},
                                              {"posZ", Kind::Number},         {"posX", Kind::Number},
                                              {"triggerOn", Kind::TextArray}, {"triggerOff", Kind::TextArray},
                                              {"puzzleAsociado", Kind::Text}, {"audioClipKey", Kind::Text},
                                              {"audioLoop", Kind::Flag},      {"lposvector", Kind::Vector},
                                              {"lrotvector", Kind::Vector},   {"lscalvector", Kind::Vector},
                                              {"cerrada", Kind::Flag},        {"abriertaPrimeraVez", Kind::Flag}};
    static const std::vector<Field> limite = {{"posZ", Kind::Number},
                                              {"sentido", Kind::Integer},
                                              {"rotacion", Kind::Integer},
                                              {"actions", Kind::Array, "action"}};
    static const std::vector<Field> palo = {
        {"name", Kind::Text},      {"rotation", Kind::Integer}, {"spriteBasePalo", Kind::Text},
        {"posZ", Kind::Number},    {"posX", Kind::Number},      {"audioClipKey", Kind::Text},
        {"audioLoop", Kind::Flag}, {"activo", Kind::Flag},      {"recogido", Kind::Flag}};
    static const std::vector<Field> trigger = {{"name", Kind::Text},
                                               {"conditions", Kind::TextArray},
                                               {"conditionsOff", Kind::TextArray},
                                               {"actions", Kind::Array, "action"},
                                               {"active", Kind::Flag},
                                               {"triggered", Kind::Flag}};
    static const std::vector<Field> triple = {{"name", Kind::Text},
                                              {"png1", Kind::Text},
                                              {"png2", Kind::Text},
                                              {"png3", Kind::Text},
                                              {"conditions1", Kind::TextArray},
                                              {"conditions2", Kind::TextArray},
                                              {"conditions3", Kind::TextArray},
                                              {"position1", Kind::Vector},
                                              {"position2", Kind::Vector},
                                              {"position3", Kind::Vector},
                                              {"actions", Kind::Array, "action"},
                                              {"triggered1", Kind::Flag},
                                              {"triggered2", Kind::Flag},
                                              {"triggered3", Kind::Flag}};
    static const std::vector<Field> music = {
        {"name", Kind::Text},   {"conditions", Kind::TextArray}, {"actions", Kind::Array, "action"},
        {"posZ", Kind::Number}, {"posX", Kind::Number},          {"triggered", Kind::Flag}};
    static const std::vector<Field> zone = {{"name", Kind::Text},
                                            {"posZ", Kind::Number},
                                            {"posX", Kind::Number},
                                            {"audioClipKey", Kind::Text},
                                            {"audioLoop", Kind::Flag}};
    static const std::vector<Field> aro = {{"name", Kind::Text},
                                           {"actions", Kind::Array, "action"},
                                           {"isNormal", Kind::Flag},
                                           {"rot", Kind::Number},
                                           {"inactive", Kind::Flag}};
    static const std::vector<Field> loop = {{"name", Kind::Text},           {"inactive", Kind::Flag},
                                            {"ballsPicked", Kind::Integer}, {"fragmentsPicked", Kind::Integer},
                                            {"bola1", Kind::Flag},          {"bola2", Kind::Flag},
                                            {"bola3", Kind::Flag},          {"frag1", Kind::Flag},
                                            {"frag2", Kind::Flag},          {"frag3", Kind::Flag}};
    // The root table for a panel. From here CheckRecord goes down at most two more levels, for
    // example fondo, then objetos as boton, then actions as action. Note that puerta and loopData
    // are arrays too, despite their singular names.
    static const std::vector<Field> fondo = {{"id", Kind::Text},
                                             {"resonance", Kind::Integer},
                                             {"objetos", Kind::Array, "boton"},
                                             {"puerta", Kind::Array, "puerta"},
                                             {"limites", Kind::Array, "limite"},
                                             {"palos", Kind::Array, "palo"},
                                             {"rotation", Kind::Integer},
                                             {"triggers", Kind::Array, "trigger"},
                                             {"tripleTrigger", Kind::Array, "triple"},
                                             {"musicTrigger", Kind::Array, "music"},
                                             {"soundZones", Kind::Array, "zone"},
                                             {"aroDatas", Kind::Array, "aro"},
                                             {"loopData", Kind::Array, "loop"}};
    // The root table for the other document. It has no Array row, so a puzzle is checked flat.
    static const std::vector<Field> puzzle = {{"id", Kind::Text},
                                              {"type", Kind::Integer},
                                              {"requiredBalls", Kind::Integer},
                                              {"puertaAsociada", Kind::Text},
                                              {"solved", Kind::Flag},
                                              {"solved1", Kind::Flag},
                                              {"solved2", Kind::Flag},
                                              {"pos1Off", Kind::Text},
                                              {"pos1On", Kind::Text},
                                              {"pos2Off", Kind::Text},
                                              {"pos2On", Kind::Text},
                                              {"ballsPositioned", Kind::Integer}};
    // Ties the names used in the Array rows to their tables. A new table must be listed here as
    // well, or the lookup below falls through to the empty one.
    static const std::vector<std::pair<std::string, const std::vector<Field>*>> all = {
        {"action", &action},   {"boton", &boton},   {"puerta", &puerta}, {"limite", &limite}, {"palo", &palo},
        {"trigger", &trigger}, {"triple", &triple}, {"music", &music},   {"zone", &zone},     {"aro", &aro},
        {"loop", &loop},       {"fondo", &fondo},   {"puzzle", &puzzle}};
    for (const auto& [n, t] : all) {
        if (n == name) {
            return *t;
        }
    }
    // An unknown name gives an empty table instead of an error. CheckRecord would then know no
    // field and erase every key of the record, so a misspelt table name in an Array row empties
    // those records without a message.
    static const std::vector<Field> none;
    return none;
}

// Gives the value that replaces a field of the wrong type. Each default passes Fits for its own
// kind, so the repaired record keeps the promise of its table.
json DefaultOf(const Field& f) {
    switch (f.kind) {
        case Kind::Text:
            return "";
        case Kind::Number:
            return 0.0;
        case Kind::Integer:
            return 0;
        case Kind::Flag:
            return false;
        case Kind::Array:
        case Kind::TextArray:
            return json::array();
        case Kind::Vector:
            // The nested braces become an object, not an array, because nlohmann json treats a
            // list of pairs that each start with a string as keys and values.
            return json{{"x", 0.0}, {"y", 0.0}, {"z", 0.0}};
        case Kind::Object:
            return json::object();
    }
    return nullptr;
}

// The wording completes the sentence "should be ..." in CheckRecord's message, hence the articles.
const char* KindName(Kind k) {
    switch (k) {
        case Kind::Text:
            return "a text";
        case Kind::Number:
            return "a number";
        case Kind::Integer:
            return "an integer";
        case Kind::Flag:
            return "true or false";
        case Kind::Array:
            return "an array of records";
        case Kind::TextArray:
            return "an array of texts";
        case Kind::Vector:
            return "a vector {x, y, z}";
        case Kind::Object:
            return "an object";
    }
    return "?";
}

// Tells whether a value may stay as it is. It changes nothing, and a missing field never gets
// here.
bool Fits(const json& v, Kind k) {
    switch (k) {
        case Kind::Text:
            return v.is_string();
        // Whole numbers count as well, so a position written as 3 is as good as 3.0.
        case Kind::Number:
            return v.is_number();
        case Kind::Integer:
            // A float passes when it has no fraction: 3.0 survives the cast to 3 and back, while
            // 3.5 comes back as 3.0 and is refused. The range test has to stand before the cast,
            // since && stops there for a value such as 3e9.
            return v.is_number_integer() ||
                   (v.is_number_float() && std::fabs(v.get<double>()) <= 2147483647.0 &&  // int32 fields; casting more is undefined
                    v.get<double>() == static_cast<double>(static_cast<long long>(v.get<double>())));
        case Kind::Flag:
            return v.is_boolean();
        case Kind::Array:
            // Only the container is judged here. CheckRecord looks at the elements one by one, so
            // one bad record does not cost the whole array.
            return v.is_array();
        case Kind::TextArray:
            if (!v.is_array()) {
                return false;
            }
            // One element that is no string rejects the whole list: ["a", 3] is reported and
            // becomes [].
            for (const auto& e : v) {
                if (!e.is_string()) {
                    return false;
                }
            }
            return true;
        case Kind::Vector:
            // The object test comes first because value() throws on anything else. A missing
            // coordinate yields null, which is not a number, so all three must be present.
            return v.is_object() && v.value("x", json()).is_number() && v.value("y", json()).is_number() &&
                   v.value("z", json()).is_number();
        case Kind::Object:
            return v.is_object();
    }
    return false;
}

// Checks one record against its table; `where` names it for the messages.
void CheckRecord(json& record, const std::string& table, const std::string& where, Problems& problems) {
    if (!record.is_object()) {
        problems.Add(where, "is not a JSON object; the record is skipped");
        // The element is emptied, not removed, so the ones after it keep their index and messages
        // still match the document. It also leaves an object on which later calls of value() do
        // not throw.
        record = json::object();
        return;
    }
    for (const auto& f : Table(table)) {
        auto it = record.find(f.name);
        if (it == record.end()) {
            continue;  // missing fields take their defaults
        }
        if (!Fits(*it, f.kind)) {
            // The message is built before the default is stored, because dump() must show the
            // value found in the document. Missing fields are not filled in above, so code that
            // reads the record still has to supply its own default for them.
            problems.Add(where, fmt::format("field \"{}\" should be {}, found {}; its default is used", f.name,
                                            KindName(f.kind), it->dump()));
            *it = DefaultOf(f);
            // An Array field that was just replaced is empty, so there is nothing to go down into.
            continue;
        }
        if (f.kind == Kind::Array) {
            for (std::size_t j = 0; j < it->size(); ++j) {
                auto& element = (*it)[j];
                // Places grow with the depth, as in "dataf.json: panel 3 (p3) objetos[0] lever
                // actions[1]". These indexes count from 0, while the panel number counts from 1.
                std::string place = fmt::format("{} {}[{}]", where, f.name, j);
                // The element has not been checked yet, so its name may be absent or of another
                // type. Both tests are needed before it is read as a string.
                if (element.is_object() && element.contains("name") && element["name"].is_string()) {
                    place += " " + element["name"].get<std::string>();
                }
                CheckRecord(element, f.array, place, problems);
            }
        }
    }
    // The game ignores keys that are no field of the record, and so do the checks that read it.
    const auto& fields = Table(table);
    // The loop header has no increment because erase() already returns the next element. Keys are
    // dropped without a problem being added, and the comparison is exact: a misspelt "posx"
    // vanishes and the record simply counts as having no posX.
    for (auto it = record.begin(); it != record.end();) {
        const std::string key = it.key();
        const bool known = std::any_of(fields.begin(), fields.end(), [&](const Field& f) { return key == f.name; });
        it = known ? std::next(it) : record.erase(it);
    }
}

}  // namespace

// Binary mode keeps the bytes as they are on disk, so the offsets of the parser fit the text. An
// empty file is no failure here: it gives an empty string, which ReadDocument then reports as
// invalid JSON at 1:1.
std::optional<std::string> LevelReader::ReadFile(const std::filesystem::path& path, Problems& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.Add(path.string(), "cannot be read");
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns the records inside the wrapper, or nothing after adding exactly one problem that says
// why. An empty array is a valid result.
std::optional<nlohmann::json> LevelReader::ReadDocument(const std::string& text, const std::string& file,
                                                        Problems& problems) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        // Turn the byte offset into a line and column a person can find.
        std::size_t line = 1;
        std::size_t column = 1;
        const std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        // The library's text starts with its own error code and position. Cutting it at "syntax
        // error" avoids giving the place twice; without that phrase the full text is kept.
        std::string reason = e.what();
        const auto pos = reason.find("syntax error");
        if (pos != std::string::npos) {
            reason = reason.substr(pos);
        }
        problems.Add(fmt::format("{}:{}:{}", file, line, column), "not valid JSON: " + reason);
        return std::nullopt;
    } catch (const json::exception& e) {  // a number beyond double's range, say 1E999
        // parse_error derives from json::exception, so its handler must stay first. The other
        // exceptions carry no byte offset, so only the file can be named.
        problems.Add(file, std::string("not valid JSON: ") + e.what());
        return std::nullopt;
    }
    if (!doc.is_object()) {
        problems.Add(file, "the document is not a JSON object with the key \"array\"");
        return std::nullopt;
    }
    const auto it = doc.find("array");
    if (it == doc.end()) {
        problems.Add(file, "the document has no key \"array\" (the wrapper of the records)");
        return std::nullopt;
    }
    if (!it->is_array()) {
        problems.Add(file, "the key \"array\" does not hold an array");
        return std::nullopt;
    }
    // This copies the array out, since doc is destroyed on return.
    return *it;
}

// Builds the place for messages, counting from 1: index 0 gives "panel 1". It is called before a
// panel is checked, so it must cope with any JSON value.
std::string LevelReader::PanelPlace(const std::string& file, const json& panels, std::size_t index) {
    std::string id;
    // The id is fetched as plain JSON first, because asking value() for a string throws when the
    // id has another type. Such an id is shown as "no id".
    if (index < panels.size() && panels[index].is_object() && panels[index].value("id", json()).is_string()) {
        id = panels[index].value("id", std::string());
    }
    return fmt::format("{}: panel {} ({})", file, index + 1, id.empty() ? "no id" : id);
}

void LevelReader::CheckPanelFields(json& panels, const std::string& file, Problems& problems) {
    for (std::size_t i = 0; i < panels.size(); ++i) {
        // The place is made before CheckRecord runs and is a string of its own, so edits to the
        // record do not alter it.
        CheckRecord(panels[i], "fondo", PanelPlace(file, panels, i), problems);
    }
}

void LevelReader::CheckPanels(json& panels, const std::string& file, Problems& problems) {
    CheckPanelFields(panels, file, problems);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        // Relies on the pass above: by now each panel is an object and its id is a string or
        // missing, so value() cannot throw. A numeric id is therefore reported twice, first for
        // its type and then as an empty id.
        if (panels[i].value("id", std::string()).empty()) {
            problems.Add(PanelPlace(file, panels, i), "has no id, so it has no picture and no name");
        }
    }
}

// Puzzles are numbered from 0 in messages, unlike panels, and an empty id is not reported here.
void LevelReader::CheckPuzzles(json& puzzles, const std::string& file, Problems& problems) {
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        CheckRecord(puzzles[i], "puzzle", fmt::format("{}: puzzle {}", file, i), problems);
    }
}

}  // namespace inward::levellint
