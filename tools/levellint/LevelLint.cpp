/*
 * Checks a level's panel, puzzle and text files against each other and against the names and
 * positions the game code relies on, adding each finding to a Problems list. Run loads the files,
 * hands panels and puzzles to CheckLevel, then checks the texts, and the resources if a manifest
 * was loaded. CheckLevel stores both documents in members and builds the index over them, and the
 * later checks read only those members. The order therefore matters: the index comes before the
 * checks that look up names, and CheckLevel comes before CheckResources. The checks report and
 * carry on, so one run can list many problems.
 */
#include "LevelLint.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "ActionRules.h"
#include "JourneyCheck.h"
#include "LevelGeometry.h"
#include "LevelReader.h"

namespace inward::levellint {
namespace {

using nlohmann::json;
using What = LevelIndex::What;

// Values of a button record's tipo field. CheckCoverage lists the kind names in the same order, so
// a new kind must be added in both places.
constexpr int kPulsador = 0, kInterruptor = 1, kLuz = 2, kLoseta = 3, kNota = 4, kEntrada = 5, kSalida = 6,
              kFragmento = 7;

// Endings that CheckTriggers strips from a condition to get back to the name of the ring that sent
// it.
const char* const kRotSuffixes[] = {"NORMAL", "IZQUIERDA", "DERECHA", "BOCABAJO"};

// Angles are not normalised, so 360 and -90 are refused although they point the same way as 0 and
// 270.
bool ValidEdge(int e) {
    return e == 0 || e == 90 || e == 180 || e == 270;
}

// An empty string passes, because all_of is true on an empty range; callers that need a name test
// for emptiness themselves. The parameter is unsigned char because islower and isdigit are
// undefined for negative values.
bool PlainName(const std::string& s) {
    return std::all_of(s.begin(), s.end(),
                       [](unsigned char c) { return std::islower(c) || std::isdigit(c) || c == '_' || c == '/'; });
}

// Accepts a string only if the number uses all of it: "12" gives 12, while "12a" stops after two
// of three characters and gives nothing. Text without digits and numbers too large for int make
// stoi throw, which also ends as nothing. Leading spaces are accepted, since stoi skips them and
// counts them as used.
std::optional<int> ParseInt(const std::string& s) {
    if (s.empty()) {
        return std::nullopt;
    }
    std::size_t used = 0;
    try {
        const int v = std::stoi(s, &used);
        if (used == s.size()) {
            return v;
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Builds the location shown in messages; k is the zero-based position in the action list.
std::string ActionPlace(const LevelIndex::ActionList& list, std::size_t k) {
    return fmt::format("{} actions[{}]", list.entry->place, k);
}

}  // namespace

// The narrator lines that the level itself has to play. CheckFixedNames expects a PLAY_OFF_VOICE
// action for each of them.
const std::vector<int>& LevelLint::LevelVoiceLines() {
    static const std::vector<int> lines = {3, 4, 5, 10, 14, 17, 18, 22, 23, 29, 37, 39};
    return lines;
}

// Keys that every loaded language must have with a non-empty text. CheckTexts adds the forty
// subtitle keys to a copy of this list.
const std::vector<std::string>& LevelLint::RequiredTextKeys() {
    static const std::vector<std::string> keys = {
        "Ok", "Cancel", "txtNewGameMessage", "txtExitGameMessage", "txtPulsaMobile", "txtEndLethe", "creditos", "en",
        "de", "es", "it", "fr", "zh", "ja", "ru",
        // labels of the menus, keyed by their UI object names
        "txtJugar", "txtContinuar", "txtNuevaPartida", "txtOpciones", "txtCreditos", "txtSalir", "txtPausa",
        "txtIdioma", "txtResolucion", "txtVolumen", "txtVolver", "txtControlCorrer", "txtControlEspecial",
        "txtControlSaltar", "txtControlRecuerdos", "txtTamanoSubtitulos", "txtBandaSubtitulos", "txtReducirDestellos",
        "txtTemblorCamara", "txtTeclaAdelante", "txtTeclaAtras", "txtTeclaIzquierda", "txtTeclaDerecha", "txtTeclaSalto",
        "txtTeclaPausa",
        // labels the code fills in, which the refresh of the texts still looks up by their names: the
        // end line, the title's small line, the settings' language and resolution, the credits roll
        "textEnd", "txtDemo", "txtLang", "txtRes", "textoScroll",
        // the pause menu's list of achievements
        "txtLogros", "txtLogroBloqueado", "logro_0", "logro_1", "logro_2", "logro_3", "logro_4", "logro_5", "logro_7",
        "logro_8", "logro_9", "logro_10", "logro_11",
        // the settings' value labels, and the values they show
        "txtValor", "txtTamanoPequeno", "txtTamanoNormal", "txtTamanoGrande", "txtActivado", "txtDesactivado",
        "txtPulsaTecla",
        // the notice when saving fails, and when it works again
        "aviso_guardar_falla", "aviso_guardar_vuelve",
        // the tutorials' line for a pad, which the code fills in, and the pad's names in it
        "txtTutoMando", "txtMandoCruceta", "txtMandoCrucetaLados", "txtMandoCrucetaNintendo",
        "txtMandoCrucetaNintendoLados", "txtMandoCruz"};
    return keys;
}

// Leaves the manifest unset, so Run skips the resource checks unless the caller fills in that path
// afterwards.
LevelLint::Inputs LevelLint::FromAssets(const std::filesystem::path& assets) {
    return {assets / "Levels" / "dataf.json", assets / "Levels" / "datap.json", assets / "Textos", std::nullopt};
}

// The result tells whether both level documents could be read, not whether the level is free of
// problems; those are found only in the Problems list.
bool LevelLint::Run(const Inputs& inputs, Problems& problems) {
    _datafName = inputs.dataf.filename().string();
    _datapName = inputs.datap.filename().string();
    bool ok = true;
    json panels = json::array();
    json puzzles = json::array();
    if (const auto text = LevelReader::ReadFile(inputs.dataf, problems)) {
        if (auto doc = LevelReader::ReadDocument(*text, _datafName, problems)) {
            panels = std::move(*doc);
        } else {
            ok = false;
        }
    } else {
        ok = false;
    }
    // Tried even when the first document failed, so that a single run can report on both.
    if (const auto text = LevelReader::ReadFile(inputs.datap, problems)) {
        if (auto doc = LevelReader::ReadDocument(*text, _datapName, problems)) {
            puzzles = std::move(*doc);
        } else {
            ok = false;
        }
    } else {
        ok = false;
    }
    ResourceManifest manifest;
    const bool haveManifest = inputs.manifest && manifest.Load(*inputs.manifest, problems);
    if (haveManifest)
        SetSprites([&manifest](const std::string& resource) { return manifest.Sprite(resource); });
    // The checks cross between the documents, since actions name puzzles and puzzles name doors.
    // With one of them missing, nearly every such reference would be reported as broken.
    if (ok) {
        CheckLevel(panels, puzzles, problems);
    } else {
        problems.Note("the level checks need both documents; they were skipped");
    }
    // The texts do not depend on the level documents, so they are checked even if those could not
    // be read.
    TextCatalog texts;
    texts.Load(inputs.texts, problems);
    CheckTexts(texts, problems);
    // CheckResources reads the panels, puzzles and index that CheckLevel stored, hence the test of
    // ok as well as of the manifest.
    if (haveManifest && ok) {
        CheckResources(manifest, problems);
        problems.Note(fmt::format("resources checked against {} ({} entries)", inputs.manifest->string(), manifest.Size()));
    } else if (!inputs.manifest) {
        problems.Note("resource checks skipped: no --manifest given");
    }
    // The lookup reads the manifest of this call only.
    _sprites = nullptr;
    return ok;
}

// Runs every check that needs only the two documents. Each one adds to the same Problems list, and
// none stops the ones after it.
void LevelLint::CheckLevel(const json& panels, const json& puzzles, Problems& problems) {
    _panels = panels;
    _puzzles = puzzles;
    LevelReader::CheckPanels(_panels, _datafName, problems);
    LevelReader::CheckPuzzles(_puzzles, _datapName, problems);
    // Built over the member and not the parameter, because the entries keep pointers into the
    // array they were built from. Changing _panels after this point would leave those pointers
    // dangling.
    _index.Build(_panels, _datafName);
    CheckNames(problems);
    CheckObjects(problems);
    CheckActions(problems);
    CheckTeleports(problems);
    CheckTriggers(problems);
    CheckPuzzles(problems);
    CheckFixedNames(problems);
    CheckCoverage(problems);
    // The temporary holds references to the index and the puzzles, which is fine because it lives
    // only for this statement.
    JourneyCheck(_index, _puzzles, _datapName).Run(problems);
    // Uses the sprite lookup that Run sets before this call and clears afterwards; without a
    // manifest in Run none is set there.
    const ReachWindows reach(_index, _sprites);
    reach.Check(problems);
    _windows = reach.Rows();
}

// Limits do not count, because their names come from their position in the file and not from the
// record. CheckTeleports uses this for the conditions of a destination.
bool LevelLint::ObjectExists(const std::string& name) const {
    for (const auto* e : _index.Find(name)) {
        if (e->what != What::Limit) {
            return true;
        }
    }
    return false;
}

// Names must be unique across all kinds of record, not just within one kind, because Find looks
// them up in a single map.
void LevelLint::CheckNames(Problems& problems) const {
    std::map<std::string, const LevelIndex::Entry*> seen;
    for (const auto& e : _index.Entries()) {
        if (e.what == What::Limit) {
            continue;
        }
        const auto name = e.record->value("name", std::string());
        if (name.empty()) {
            problems.Add(e.place, "has no name, so no action can address it");
            continue;
        }
        // emplace leaves the first holder in place, so a third use of a name is also reported
        // against the first and not against the second.
        const auto [it, fresh] = seen.emplace(name, &e);
        if (!fresh) {
            problems.Add(e.place, fmt::format("the name \"{}\" is already used by {}; lookups by name find "
                                              "only one of them",
                                              name, it->second->place));
        }
    }
}

// Checks each record's own fields, without following references to other records, and then the
// fields of the panels themselves.
void LevelLint::CheckObjects(Problems& problems) const {
    for (const auto& e : _index.Entries()) {
        const auto& r = *e.record;
        const double posZ = r.value("posZ", 0.0);
        // Rings, triggers and triple triggers are exempt from the range. Both ends are allowed, so
        // 0 and 2 pass and 2.1 is reported.
        if (e.what != What::Ring && e.what != What::Trigger && e.what != What::Triple && (posZ < 0 || posZ > 2)) {
            problems.Add(e.place, fmt::format("posZ {} lies outside its panel (0 to 2)", posZ));
        }
        switch (e.what) {
            case What::Button: {
                const int tipo = r.value("tipo", 0);
                if (tipo < 0 || tipo > 7) {
                    problems.Add(e.place, fmt::format("tipo {} is no object kind; the panel builds nothing", tipo));
                }
                if (!ValidEdge(r.value("baseRotationZ", 0))) {
                    problems.Add(e.place,
                                 fmt::format("baseRotationZ {} is no panel edge", r.value("baseRotationZ", 0)));
                }
                if (tipo == kNota) {
                    // With exceptions turned off, parse returns a discarded value for bad text,
                    // and that is not an object. Missing, malformed and non-object extraData
                    // therefore all reach the same message about an empty note.
                    const auto extra = json::parse(r.value("extraData", std::string()), nullptr, false);
                    const auto nota = extra.is_object() ? extra.value("nota", std::string()) : std::string();
                    if (nota.empty()) {
                        problems.Add(e.place, "a note button needs extraData {\"nota\": \"...\"}");
                    } else if (!PlainName(nota)) {
                        problems.Add(e.place, "note \"" + nota + "\" is not a plain lower-case name");
                    }
                } else if (tipo != kEntrada && tipo != kSalida && tipo != kFragmento &&
                           r.value("spriteNormal", std::string()).empty()) {
                    // Teleport entrances, exits and fragments may go without this sprite, and note
                    // buttons take their pictures from the note's name instead.
                    problems.Add(e.place, "has no spriteNormal");
                }
                for (const char* key : {"spriteNormal", "spritePulsado"}) {
                    const auto s = r.value(key, std::string());
                    // An empty name passes PlainName, so a missing sprite is not reported a second
                    // time here.
                    if (!PlainName(s)) {
                        problems.Add(e.place, fmt::format("{} \"{}\" is not a plain lower-case name", key, s));
                    }
                }
                // A missing groupId matters only if the switch's own list holds a type 13 action,
                // TRIGGER_GROUP, which needs a group to work on. Other light switches may stay
                // without one.
                if (tipo == kLuz && r.value("groupId", std::string()).empty()) {
                    bool grouped = false;
                    for (const auto& a : r.value("actions", json::array())) {
                        grouped = grouped || a.value("type", 0) == 13;
                    }
                    if (grouped) {
                        problems.Add(e.place, "TRIGGER_GROUP on a light switch without groupId");
                    }
                }
                break;
            }
            case What::Door: {
                const int cierre = r.value("cierre", 0);
                if (cierre != 0 && cierre != 4 && cierre != 5) {
                    problems.Add(e.place, fmt::format("cierre {} has no opening motion", cierre));
                }
                // LevelGeometry puts a door's stop at posZ + 2 * (order - 1) - 1.5. For order 10,
                // posZ 1.4 gives depth 17.9, still in panel 9, while posZ 1.5 gives 18, which is
                // already the start of the door's own panel.
                if (posZ >= 1.5) {
                    problems.Add(e.place, fmt::format("door posZ {} must lie below 1.5, or its stop never happens "
                                                      "while its panel is next to the character",
                                                      posZ));
                }
                // Closure 5 is the LADOS door, which has two leaves and so needs a second sprite.
                if (cierre == 5 && r.value("spriteNormalDos", std::string()).empty()) {
                    problems.Add(e.place, "a LADOS door needs spriteNormalDos for its left leaf");
                }
                break;
            }
            case What::Post:
                if (!ValidEdge(r.value("rotation", 0))) {
                    problems.Add(e.place, fmt::format("rotation {} is no panel edge", r.value("rotation", 0)));
                }
                break;
            case What::Limit: {
                if (!ValidEdge(r.value("rotacion", 0))) {
                    problems.Add(e.place, fmt::format("rotacion {} is no panel edge", r.value("rotacion", 0)));
                }
                const int s = r.value("sentido", 0);
                if (s < -1 || s > 1) {
                    problems.Add(e.place, fmt::format("sentido {} is none of NONE, DELANTE, DETRAS", s));
                }
                break;
            }
            case What::Ring: {
                // An absent rot counts as 180. The value is read as a double and compared exactly,
                // so 90.5 is reported and not rounded.
                const double rot = r.value("rot", 180.0);
                if (rot != 0 && rot != 90 && rot != 180 && rot != 270) {
                    problems.Add(e.place, fmt::format("rot {} is not a quarter turn", rot));
                }
                break;
            }
            default:
                break;
        }
    }
    // Panel fields have no entry in the index, so they are read straight from the array.
    for (std::size_t i = 0; i < _panels.size(); ++i) {
        const auto& p = _panels[i];
        const auto place = LevelReader::PanelPlace(_datafName, _panels, i);
        if (p.value("puerta", json::array()).size() > 1) {
            problems.Add(place, "has more than one door; only the first is built");
        }
        // No entry at all is the normal case and passes. The other checks treat a panel as a loop
        // room only if the list has exactly one entry.
        if (p.value("loopData", json::array()).size() > 1) {
            problems.Add(place, "has several loopData entries; exactly one makes a loop room");
        }
        const int rot = p.value("rotation", 0);
        if (!ValidEdge(rot)) {
            problems.Add(place, fmt::format("rotation {} is no quarter turn", rot));
        }
        // An empty id passes this test, since PlainName accepts the empty string.
        if (!PlainName(p.value("id", std::string()))) {
            problems.Add(place, "the id is not a plain lower-case name (it is also the picture's name)");
        }
    }
}

// Filters each action in steps: the type must exist, must be run by some executor, and must be run
// by this owner. An action that fails a step gets that one message and no check of its target,
// which would only add noise.
void LevelLint::CheckActions(Problems& problems) const {
    for (const auto& list : _index.ActionLists()) {
        for (std::size_t k = 0; k < list.actions->size(); ++k) {
            const auto& a = (*list.actions)[k];
            const int type = a.value("type", 0);
            const auto place = ActionPlace(list, k);
            // Must stay first, so that the ActionRules calls below see only types from 0 to
            // kTypeCount - 1.
            if (type < 0 || type >= ActionRules::kTypeCount) {
                problems.Add(place, fmt::format("action type {} does not exist", type));
                continue;
            }
            if (ActionRules::NeverRuns(type)) {
                problems.Add(place,
                             ActionRules::TypeName(type) + " is run by no executor; the level must not rely on it");
                continue;
            }
            // The button kind is part of the question, because a type may run on one kind and not
            // on another. Owners that are not buttons carry tipo -1, and the message then leaves
            // the kind out.
            if (!ActionRules::Runs(list.owner, list.tipo, type)) {
                problems.Add(
                    place,
                    fmt::format("{} is never run on a {}{}", ActionRules::TypeName(type),
                                ActionRules::OwnerName(list.owner),
                                list.owner == ActionRules::Owner::Button ? fmt::format(" of tipo {}", list.tipo) : ""));
                continue;
            }
            const int repeat = a.value("repeat", 0);
            if (repeat != 0 && repeat != 1) {
                problems.Add(place, fmt::format("repeat {} is neither ALWAYS nor ONCE", repeat));
            }
            CheckTargets(list, a, k, problems);
        }
    }
}

// Expects an action that CheckActions has already accepted. The first half checks that the target
// exists as the kind the type calls for; the second half checks where the action stands, which
// depends on the executor's panel and not on the target.
void LevelLint::CheckTargets(const LevelIndex::ActionList& list, const json& a, std::size_t k,
                             Problems& problems) const {
    using T = ActionRules::Target;
    const int type = a.value("type", 0);
    const auto target = a.value("target", std::string());
    const auto place = ActionPlace(list, k);
    const auto name = ActionRules::TypeName(type);
    auto missing = [&](const std::string& what) {
        problems.Add(place, fmt::format("{} names no {} \"{}\"", name, what, target));
    };
    switch (ActionRules::TargetOf(type)) {
        // Rings are accepted only for type 1. Triggers, sound zones and limits never satisfy this
        // kind of target, even if the name matches.
        case T::Object: {
            bool found = false;
            for (const auto* e : _index.Find(target)) {
                found = found || e->what == What::Button || e->what == What::Door || e->what == What::Post ||
                        (type == 1 && e->what == What::Ring);
            }
            if (!found) {
                missing("object, door or post");
            }
            break;
        }
        case T::Door:
            if (!_index.First(target, What::Door)) {
                missing("door");
            }
            break;
        case T::LightSwitch: {
            // Looks at the first button of that name only, so a light switch hidden behind an
            // earlier button with the same name is reported as missing.
            const auto* e = _index.First(target, What::Button);
            if (!e || e->record->value("tipo", 0) != kLuz) {
                missing("light switch");
            }
            break;
        }
        case T::Post:
            if (!_index.First(target, What::Post)) {
                missing("post");
            }
            break;
        // Puzzles are not part of the index, so their ids are searched one by one.
        case T::Puzzle: {
            bool found = false;
            for (const auto& p : _puzzles) {
                found = found || p.value("id", std::string()) == target;
            }
            if (!found) {
                missing("puzzle");
            }
            break;
        }
        case T::Tutorial: {
            const auto n = ParseInt(target);
            if (!n || *n < 1 || *n > 4) {
                problems.Add(place, fmt::format("CHECK_TUTORIAL needs a tutorial number 1 to 4, found \"{}\"", target));
            }
            break;
        }
        case T::Panel:
            if (!_index.HasPanelId(target)) {
                missing("panel id");
            }
            break;
        case T::Triple:
            if (!_index.First(target, What::Triple)) {
                missing("triple trigger");
            }
            break;
        case T::Music:
            if (!_index.First(target, What::Music)) {
                missing("music trigger");
            }
            break;
        case T::Trigger:
            if (!_index.First(target, What::Trigger)) {
                missing("trigger");
            }
            break;
        case T::Button:
            if (!_index.First(target, What::Button)) {
                missing("object");
            }
            break;
        case T::Voice: {
            // The same range of 1 to 40 is used for the subtitle keys in CheckTexts and the voice
            // files in CheckResources; the three must change together.
            const auto n = ParseInt(target);
            if (!n || *n < 1 || *n > 40) {
                problems.Add(place, fmt::format("PLAY_OFF_VOICE names no voice line 1 to 40: \"{}\"", target));
            }
            break;
        }
        case T::Ring:
            if (!_index.First(target, What::Ring)) {
                missing("ring");
            }
            break;
        case T::None:
            break;
    }
    // Orders start at 1 and the array at 0, hence the subtraction.
    const auto& panel = _panels[static_cast<std::size_t>(list.entry->order - 1)];
    const bool loopRoom = panel.value("loopData", json::array()).size() == 1;
    // Types 26, 27 and 28 are ENTER_LOOP, END_LOOP and EXIT_LOOP. The test concerns the panel that
    // holds the action, so a target inside the loop room does not help.
    if ((type == 26 || type == 27 || type == 28 || type == 31 || type == 32) && !loopRoom) {
        problems.Add(place, name + " only acts inside a loop room, and this panel is none");
    }
    if (type == 26) {
        const auto data = a.value("data", std::string());
        // The value is compared as text. An absent data field reads as an empty string and is
        // reported too.
        if (data != "0" && data != "1") {
            problems.Add(place, fmt::format("ENTER_LOOP needs data \"0\" (walking in) or \"1\" (walking back), "
                                            "found \"{}\"",
                                            data));
        }
    }
    if ((type == 33 || type == 34) && panel.value("id", std::string()).find("game_end_") == std::string::npos) {
        problems.Add(place, name + " should stand on an ending panel (id with \"game_end_\")");
    }
    // rfind with position 0 tests only the start of the name. The prefix is enough here;
    // CheckFixedNames looks for the four full names.
    if (type == 24 && list.entry->record->value("name", std::string()).rfind("trigger_CarasPerro_", 0) != 0) {
        problems.Add(place, "TRIGGER_PUERTA_CARA is only followed for the triggers trigger_CarasPerro_1..4");
    }
}

// Collects all exits before it looks at any entrance, so an entrance may lead to an exit that
// stands later in the level.
void LevelLint::CheckTeleports(Problems& problems) const {
    std::map<int, const LevelIndex::Entry*> exits;
    for (const auto& e : _index.Entries()) {
        if (e.what != What::Button || e.record->value("tipo", 0) != kSalida) {
            continue;
        }
        // An exit stores its number as plain text in extraData, while an entrance stores a JSON
        // object in the same field.
        const auto n = ParseInt(e.record->value("extraData", std::string()));
        if (!n || *n < 1) {
            problems.Add(e.place, "a teleport exit needs its number (1 or more) as extraData");
            continue;
        }
        // emplace keeps the first exit with a number, so the message can name that one and later
        // entrances are matched against it.
        if (!exits.emplace(*n, &e).second) {
            problems.Add(e.place, fmt::format("exit number {} is already used by {}; teleports find the first", *n,
                                              exits[*n]->place));
        }
    }
    // Checks one exit number for both forms of entrance. The where text goes in front of the
    // message and is empty for the single-exit form.
    auto exitFor = [&](const LevelIndex::Entry& e, const json& id, const std::string& where) {
        // An absent id_salida arrives as a null value, fails this test and gets the same message
        // as a wrong type.
        if (!id.is_number_integer()) {
            problems.Add(e.place, where + "\"id_salida\" is missing or no integer");
            return;
        }
        const int n = id.get<int>();
        if (n == 0) {
            return;  // 0 means "stay": control comes back at once
        }
        if (!exits.count(n)) {
            problems.Add(e.place, fmt::format("{}names exit {}, which no teleport exit carries", where, n));
        }
    };
    for (const auto& e : _index.Entries()) {
        if (e.what != What::Button || e.record->value("tipo", 0) != kEntrada) {
            continue;
        }
        // Parsing without exceptions turns empty or malformed text into a value that is no object,
        // which the next test reports.
        const auto extra = json::parse(e.record->value("extraData", std::string()), nullptr, false);
        if (!extra.is_object() || !extra.contains("tipo") || !extra["tipo"].is_string()) {
            problems.Add(e.place, "a teleport entrance needs extraData with \"tipo\"");
            continue;
        }
        // Only "sencillo" selects the single exit. Any other string in tipo falls through and is
        // checked as a list of destinations.
        if (extra["tipo"] == "sencillo") {
            exitFor(e, extra.value("id_salida", json()), "");
            if (extra.contains("lento") && !extra["lento"].is_boolean()) {
                problems.Add(e.place, "\"lento\" must be true or false");
            }
            continue;
        }
        const auto destinos = extra.value("destinos", json());
        if (!destinos.is_array() || destinos.empty()) {
            problems.Add(e.place, "a \"destinos\" entrance needs a non-empty array \"destinos\"");
            continue;
        }
        for (std::size_t j = 0; j < destinos.size(); ++j) {
            const auto& d = destinos[j];
            const auto where = fmt::format("destinos[{}] ", j);
            if (!d.is_object()) {
                problems.Add(e.place, where + "is no object");
                continue;
            }
            // Both arrays must be present, but either may be empty. A missing one is reported, and
            // the other one is still checked.
            for (const char* key : {"condicionesOn", "condicionesOff"}) {
                const auto list = d.value(key, json());
                if (!list.is_array()) {
                    problems.Add(e.place, fmt::format("{}has no array \"{}\", so it never qualifies", where, key));
                    continue;
                }
                for (const auto& c : list) {
                    if (!c.is_string() || !ObjectExists(c.get<std::string>())) {
                        problems.Add(e.place, fmt::format("{}{} names no object {}", where, key, c.dump()));
                    }
                }
            }
            // Reached even when the conditions had problems, so a bad exit number is not hidden
            // behind them.
            exitFor(e, d.value("id_salida", json()), where);
        }
    }
}

// Compares both ends of each report: the receivers list the names they wait for, and the action
// lists show who really sends. The first loop gathers all senders, and the second tests every
// receiver against them, so the order of records in the level does not matter.
void LevelLint::CheckTriggers(Problems& problems) const {
    // Who sends what: senders of TRIGGER, TRIGGER_MUSIC, TRIGGER_TRIPLE and door reports.
    std::multimap<std::string, std::string> sent;  // target -> sender
    std::set<std::string> changed;                 // light switches toggled by CHANGE_STATE
    for (const auto& list : _index.ActionLists()) {
        // A limit record without a name field sends under the empty string. It still counts as
        // something that fires a trigger, but it cannot match a condition that names a sender.
        const auto sender = list.entry->record->value("name", std::string());
        for (const auto& a : *list.actions) {
            const int type = a.value("type", 0);
            const auto target = a.value("target", std::string());
            // The type is part of the key so that different kinds of report to one name stay
            // apart. A button b1 with a type 18 action on t1 is stored as "t1#18" with sender b1;
            // 16, 15 and 3 stand for music, triple and door reports.
            if (type == 18 || type == 16 || type == 15 || type == 3) {
                sent.emplace(target + "#" + std::to_string(type), sender);
            }
            if (type == 7) {
                changed.insert(target);
            }
        }
    }
    // Tells whether this sender has an action of this type on the target. The multimap may hold
    // several senders for one key, so all of them are compared.
    auto sends = [&](const std::string& target, int type, const std::string& sender) {
        const auto [lo, hi] = sent.equal_range(target + "#" + std::to_string(type));
        for (auto it = lo; it != hi; ++it) {
            if (it->second == sender) {
                return true;
            }
        }
        return false;
    };
    for (const auto& e : _index.Entries()) {
        const auto& r = *e.record;
        const auto name = r.value("name", std::string());
        if (e.what == What::Trigger) {
            for (const char* key : {"conditions", "conditionsOff"}) {
                for (const auto& c : r.value(key, json::array())) {
                    // Condition lists must hold strings, because get throws on any other type.
                    auto sender = c.get<std::string>();
                    // a ring that is not normal reports as its name followed by its orientation
                    for (const char* suffix : kRotSuffixes) {
                        const std::string s(suffix);
                        // The name must be longer than the suffix, so that something is left as
                        // the ring's name. For example "aro_1DERECHA" loses 7 of its 12 characters
                        // and leaves "aro_1".
                        if (sender.size() > s.size() && sender.compare(sender.size() - s.size(), s.size(), s) == 0) {
                            const auto base = sender.substr(0, sender.size() - s.size());
                            // The suffix is removed only if a ring has the remaining name. Another
                            // object whose name happens to end in the same letters keeps its full
                            // name for the test below.
                            if (const auto* ring = _index.First(base, What::Ring)) {
                                if (ring->record->value("isNormal", true)) {
                                    problems.Add(e.place, fmt::format("{} waits for \"{}\", but ring \"{}\" is normal "
                                                                      "and reports its plain name",
                                                                      key, sender, base));
                                }
                                sender = base;
                            }
                        }
                    }
                    // Uses the stripped name, since a ring's action is stored under its plain
                    // name, but the message shows the condition as written in the file.
                    if (!sends(name, 18, sender)) {
                        problems.Add(e.place, fmt::format("{} names \"{}\", which never fires this trigger", key,
                                                          c.get<std::string>()));
                    }
                }
            }
            // Looks for any sender at all, even one that no condition names. Triggers with the
            // trigger_CarasPerro_ prefix are exempt from this test only; their conditions are
            // still checked above.
            if (!sent.count(name + "#18") && name.rfind("trigger_CarasPerro_", 0) != 0) {
                problems.Add(e.place, "no object fires this trigger");
            }
        }
        if (e.what == What::Music) {
            for (const auto& c : r.value("conditions", json::array())) {
                const auto* b = _index.First(c.get<std::string>(), What::Button);
                // A note must pass three tests: the name is a button, that button is a note, and
                // it sends a type 16 action to this very trigger.
                if (!b || b->record->value("tipo", 0) != kNota || !sends(name, 16, c.get<std::string>())) {
                    problems.Add(e.place, fmt::format("melody note \"{}\" is no note button that reports to this "
                                                      "music trigger",
                                                      c.get<std::string>()));
                }
            }
            if (r.value("conditions", json::array()).empty()) {
                problems.Add(e.place, "a music trigger needs a melody");
            }
        }
        if (e.what == What::Triple) {
            // Each of the three sets is checked alone, so one sender may appear in several of
            // them.
            for (const char* key : {"conditions1", "conditions2", "conditions3"}) {
                const auto set = r.value(key, json::array());
                if (set.empty()) {
                    problems.Add(e.place, fmt::format("{} is empty, so that sequence can never complete", key));
                }
                for (const auto& c : set) {
                    if (!sends(name, 15, c.get<std::string>())) {
                        problems.Add(e.place, fmt::format("{} names \"{}\", which never reports to this triple "
                                                          "trigger",
                                                          key, c.get<std::string>()));
                    }
                }
            }
        }
        if (e.what == What::Door) {
            // Empty or absent lists pass here, because a door need not wait for any report.
            for (const char* key : {"triggerOn", "triggerOff"}) {
                for (const auto& c : r.value(key, json::array())) {
                    if (!sends(name, 3, c.get<std::string>())) {
                        problems.Add(e.place, fmt::format("{} names \"{}\", which never reports to this door", key,
                                                          c.get<std::string>()));
                    }
                }
            }
        }
        // Only light switches with a group are concerned. A type 7 action, CHANGE_STATE, from any
        // list in the level is enough.
        if (e.what == What::Button && r.value("tipo", 0) == kLuz && !r.value("groupId", std::string()).empty() &&
            !changed.count(name)) {
            problems.Add(e.place, "no CHANGE_STATE toggles this light switch, so its group check never runs");
        }
    }
}

// Checks each puzzle record and then that the level has every kind from 0 to 5. A record with an
// unknown type is left out of that count.
void LevelLint::CheckPuzzles(Problems& problems) const {
    // Number of ball slots, indexed by puzzle type: type 2 needs 2 and type 3 needs 3. It may be
    // read only after the range test on type.
    static const int slots[] = {2, 2, 2, 3, 3, 3};
    std::set<int> types;
    std::set<std::string> ids;
    for (std::size_t i = 0; i < _puzzles.size(); ++i) {
        const auto& p = _puzzles[i];
        const auto id = p.value("id", std::string());
        const auto place = fmt::format("{}: puzzle {} ({})", _datapName, i, id);
        const int type = p.value("type", 0);
        if (id.empty()) {
            problems.Add(place, "has no id");
        } else if (!ids.insert(id).second) {
            problems.Add(place, "the id is used twice; the first record wins every lookup");
        }
        if (type < 0 || type > 5) {
            problems.Add(place, fmt::format("type {} is no puzzle kind", type));
            // Leaves the record before slots is indexed; the associated door is not checked in
            // this case.
            continue;
        }
        types.insert(type);
        if (p.value("requiredBalls", 0) != slots[type]) {
            problems.Add(place, fmt::format("requiredBalls {} differs from the {} slots of its kind",
                                            p.value("requiredBalls", 0), slots[type]));
        }
        const auto door = p.value("puertaAsociada", std::string());
        if (!_index.First(door, What::Door)) {
            problems.Add(place, fmt::format("puertaAsociada names no door \"{}\"", door));
        }
        // Type 0 is the rotation puzzle, the only kind that must fill in these four pictures.
        if (type == 0) {
            for (const char* key : {"pos1Off", "pos1On", "pos2Off", "pos2On"}) {
                if (p.value(key, std::string()).empty()) {
                    problems.Add(place, fmt::format("a rotation puzzle's door shows {}; it is empty", key));
                }
            }
        }
    }
    for (int t = 0; t < 6; ++t) {
        if (!types.count(t)) {
            problems.Add(_datapName, fmt::format("no puzzle of type {}: the level has one of each kind", t));
        }
    }
}

// Holds the level to the names, orders and counts that the game code expects literally, so
// renaming or moving one of these records breaks the match. The checks at the end depend on the
// number of panels, and a level that is too short ends the function early.
void LevelLint::CheckFixedNames(Problems& problems) const {
    const int n = _index.PanelCount();
    // The kind must match as well as the name: a post called PUERTA_7 does not satisfy the need
    // for a door.
    auto need = [&](const std::string& name, What what, const std::string& why) {
        if (!_index.First(name, what)) {
            problems.Add(_datafName, fmt::format("no {} \"{}\" ({})", LevelIndex::WhatName(what), name, why));
        }
    };
    for (const char* d : {"PUERTA_7", "Puerta_Ojo", "PuertaPulpo", "PUERTA_PUZZLE_PULPO", "PUERTA_86"}) {
        need(d, What::Door, "a door the code names");
    }
    for (const char* p : {"PALO_39", "PALO_r106", "PALO_r110", "PALO_r119", "PALO_PUZZLE_TELE"}) {
        need(p, What::Post, "a post the code names");
    }
    need("caras_23_murmullo", What::Zone, "the sound zone heard from far");
    // the face door and its rings
    if (const auto* pulpo = _index.First("PuertaPulpo", What::Door)) {
        for (int i = 1; i <= 4; ++i) {
            const auto ring = fmt::format("aros_cara/aro_cara{}", i);
            const auto* r = _index.First(ring, What::Ring);
            if (!r) {
                problems.Add(pulpo->place, "no face ring \"" + ring + "\"");
            } else if (r->record->value("isNormal", true)) {
                problems.Add(r->place, "a face ring reports its orientation, so it must not be normal");
            }
            const auto trig = fmt::format("trigger_CarasPerro_{}", i);
            const auto* t = _index.First(trig, What::Trigger);
            bool cara = false;
            if (t) {
                for (const auto& a : t->record->value("actions", json::array())) {
                    // Type 24 is TRIGGER_PUERTA_CARA. A trigger with the right name but without
                    // this action gets the same message as a missing trigger.
                    cara = cara || a.value("type", 0) == 24;
                }
            }
            if (!cara) {
                problems.Add(pulpo->place, "no trigger \"" + trig + "\" with TRIGGER_PUERTA_CARA");
            }
        }
    }
    if (const auto* d = _index.First("PUERTA_PUZZLE_PULPO", What::Door)) {
        if (d->record->value("cierre", 0) != 5) {
            problems.Add(d->place, "PUERTA_PUZZLE_PULPO opens sideways (LADOS)");
        }
        const auto puzzle = d->record->value("puzzleAsociado", std::string());
        bool rotation = false;
        for (const auto& p : _puzzles) {
            // Id and type must match on the same record; a rotation puzzle under another id does
            // not count.
            rotation = rotation || (p.value("id", std::string()) == puzzle && p.value("type", 0) == 0);
        }
        if (!rotation) {
            problems.Add(d->place,
                         "PUERTA_PUZZLE_PULPO shows the marks of a ROTATION puzzle; puzzleAsociado names none");
        }
    }
    if (const auto* d = _index.First("PUERTA_86", What::Door)) {
        int lights = 0;
        for (const char* key : {"triggerOn", "triggerOff"}) {
            for (const auto& c : d->record->value(key, json::array())) {
                auto s = c.get<std::string>();
                const auto pos = s.find("_TRIANG");
                // Removes the 7 characters of "_TRIANG" and reads the rest as a number, so
                // "3_TRIANG" gives 3. erase changes the local copy s, which is why the message
                // reads the original name again.
                const auto num = pos == std::string::npos ? std::nullopt : ParseInt(s.erase(pos, 7));
                if (!num || *num < 1 || *num > 6) {
                    problems.Add(d->place, fmt::format("{} \"{}\" is no switch NUMBER_TRIANG with a number 1 to 6", key,
                                                       c.get<std::string>()));
                }
                // Malformed names are counted too, so the message about missing switches appears
                // only if both lists are empty.
                ++lights;
            }
        }
        if (lights == 0) {
            problems.Add(d->place, "PUERTA_86 needs _TRIANG switches in triggerOn / triggerOff");
        }
    }
    // a wheel panel, turned without shake
    bool wheel = false;
    // Type 14 is TURN_SCENERY. One action whose target contains "rued" anywhere is enough.
    for (const auto& list : _index.ActionLists()) {
        for (const auto& a : *list.actions) {
            wheel = wheel ||
                    (a.value("type", 0) == 14 && a.value("target", std::string()).find("rued") != std::string::npos);
        }
    }
    if (!wheel) {
        problems.Add(_datafName, "no TURN_SCENERY turns a panel whose id contains \"rued\"");
    }
    // memories
    int fragments = 0;
    for (const auto& e : _index.Entries()) {
        fragments += e.what == What::Button && e.record->value("tipo", 0) == kFragmento ? 1 : 0;
    }
    // The count must be exact: an eighth fragment is reported just like a missing one.
    if (fragments != 7) {
        problems.Add(_datafName, fmt::format("{} memory fragments; the interface and the Mnemosyne ending count "
                                             "seven",
                                             fragments));
    }
    // light groups
    for (const char* g : {"LUCES_1", "LUCES_2"}) {
        bool found = false;
        for (const auto& e : _index.Entries()) {
            found = found || (e.what == What::Button && e.record->value("groupId", std::string()) == g);
        }
        if (!found) {
            problems.Add(_datafName, fmt::format("no light switch of group \"{}\" (the music's second layer)", g));
        }
    }
    // voices the level places
    std::set<int> placed;
    // Type 20 is PLAY_OFF_VOICE. Targets that are no number are skipped here, because CheckTargets
    // reports them.
    for (const auto& list : _index.ActionLists()) {
        for (const auto& a : *list.actions) {
            if (a.value("type", 0) == 20) {
                if (const auto v = ParseInt(a.value("target", std::string()))) {
                    placed.insert(*v);
                }
            }
        }
    }
    for (const int line : LevelVoiceLines()) {
        if (!placed.count(line)) {
            problems.Add(_datafName, fmt::format("narrator line {} is played by no PLAY_OFF_VOICE", line));
        }
    }
    // the loop room
    if (n < 161) {
        problems.Add(_datafName, fmt::format("{} panels: the loop room needs order 161", n));
        // Everything below indexes fixed panels, so a short level has to stop here. The checks of
        // the ending panels are skipped with it.
        return;
    }
    // Index 160 is the panel at order 161.
    const auto& room = _panels[160];
    const auto roomPlace = LevelReader::PanelPlace(_datafName, _panels, 160);
    if (room.value("loopData", json::array()).size() != 1) {
        problems.Add(roomPlace, "the loop room at order 161 needs exactly one loopData entry");
    }
    const auto limits = room.value("limites", json::array());
    for (int i = 1; i <= 3; ++i) {
        const auto post = fmt::format("PALO_LOOP_{}", i);
        const auto* e = _index.First(post, What::Post);
        if (!e || e->order != 161) {
            problems.Add(roomPlace, "no post \"" + post + "\" in the loop room");
        }
        // Ties post to limit by position: PALO_LOOP_1 belongs to limit 9, PALO_LOOP_2 to 10 and
        // PALO_LOOP_3 to 11. Inserting a limit earlier in the list shifts these positions and
        // breaks the pairing.
        const std::size_t j = static_cast<std::size_t>(8 + i);
        bool picks = false;
        if (j < limits.size()) {
            for (const auto& a : limits[j].value("actions", json::array())) {
                // Type 10 is the action that picks a ball, and its target has to be this very
                // post.
                picks = picks || (a.value("type", 0) == 10 && a.value("target", std::string()) == post);
            }
        }
        if (!picks) {
            problems.Add(roomPlace, fmt::format("Limite_160_{} must pick the ball of {}", j, post));
        }
    }
    // First returns the earliest button of that name, so a copy on an earlier panel makes this
    // fail even if the loop room has its own.
    const auto named = [&](const std::string& name) {
        const auto* e = _index.First(name, What::Button);
        if (!e || e->order != 161) {
            problems.Add(roomPlace, "no object \"" + name + "\" in the loop room");
        }
    };
    for (int i = 1; i <= 3; ++i) {
        named(fmt::format("PulsadorLoopBola{}", i));
        named(fmt::format("FragmentoLoop{}", i));
    }
    for (int i = 1; i <= 4; ++i) {
        named(fmt::format("Girar_lados_{}", i));
    }
    bool enter = false, end = false, exit = false;
    for (std::size_t j = 0; j < limits.size(); ++j) {
        for (const auto& a : limits[j].value("actions", json::array())) {
            const int t = a.value("type", 0);
            if (t == 26 && a.value("data", std::string()) == "0") {
                const auto r =
                    LevelGeometry::LimitRange(161, limits[j].value("posZ", 0.0), limits[j].value("sentido", 0));
                // Accepts a limit whose range overlaps the interval, even in part. With sentido 0,
                // posZ 0 gives about 316.80 to 317.23, which lies inside; posZ 2 gives about
                // 318.53 to 318.97, which starts inside and also passes.
                enter = enter || (r.hi >= 316.76 && r.lo <= 318.74);
            }
            // For END_LOOP and EXIT_LOOP only their presence in the room's limits is checked, not
            // the depth.
            end = end || t == 27;
            exit = exit || t == 28;
        }
    }
    if (!enter) {
        problems.Add(roomPlace, "no ENTER_LOOP limit (data \"0\") touched within depths 316.76 to 318.74");
    }
    if (!end || !exit) {
        problems.Add(roomPlace, "the loop room needs END_LOOP and EXIT_LOOP limits");
    }
    // the endings
    if (n < 166) {
        problems.Add(_datafName, "the ending panels need orders 164 to 166");
        // Returns before the ending panels are indexed, since index 163 must exist for the lines
        // below.
        return;
    }
    const auto& end1 = _panels[163];
    const auto endPlace = LevelReader::PanelPlace(_datafName, _panels, 163);
    if (end1.value("id", std::string()) != "game_end_1") {
        problems.Add(endPlace, "order 164 is the first ending panel, id \"game_end_1\"");
    }
    const auto endLimits = end1.value("limites", json::array());
    bool lethe = false;
    // Limite_163_1 is the second limit of the panel at index 163, so the list needs at least two
    // entries. A type 33 action on another limit does not count.
    if (endLimits.size() > 1) {
        for (const auto& a : endLimits[1].value("actions", json::array())) {
            lethe = lethe || a.value("type", 0) == 33;
        }
    }
    if (!lethe) {
        problems.Add(endPlace, "Limite_163_1 must end the game as Lethe (END_LETHE)");
    }
    bool mnemosyne = false;
    for (const auto& list : _index.ActionLists()) {
        for (const auto& a : *list.actions) {
            if (a.value("type", 0) == 34) {
                // Found through the id of the panel that holds the action, so game_end_2 may stand
                // at any order, unlike game_end_1.
                mnemosyne = mnemosyne || _panels[static_cast<std::size_t>(list.entry->order - 1)].value(
                                             "id", std::string()) == "game_end_2";
            }
        }
    }
    if (!mnemosyne) {
        problems.Add(_datafName, "no END_MNEMOSYNE limit on the panel game_end_2");
    }
}

// Makes sure the level uses every kind of object and every action type that can run at least once.
// It collects what occurs and then reports the gaps against the full ranges.
void LevelLint::CheckCoverage(Problems& problems) const {
    std::set<int> kinds;
    std::set<int> types;
    for (const auto& e : _index.Entries()) {
        if (e.what == What::Button) {
            kinds.insert(e.record->value("tipo", 0));
        }
    }
    for (const auto& list : _index.ActionLists()) {
        for (const auto& a : *list.actions) {
            const int t = a.value("type", 0);
            // An action counts only if its owner would run it. A type that appears solely on the
            // wrong kind of object is still reported as not executed.
            if (ActionRules::Runs(list.owner, list.tipo, t)) {
                types.insert(t);
            }
        }
    }
    // Indexed by tipo from 0 to 7, so the order must follow the constants at the top of the file.
    static const char* const kindNames[] = {"PULSADOR",
                                            "INTERRUPTOR",
                                            "INTERRUPTOR_LUZ",
                                            "LOSETA",
                                            "NOTA_MUSICA",
                                            "ENTRADA_TELETRANSPORTE",
                                            "SALIDA_TELETRANSPORTE",
                                            "FRAGMENTO"};
    for (int k = 0; k <= 7; ++k) {
        if (!kinds.count(k)) {
            problems.Add(_datafName, fmt::format("no object of kind {}", kindNames[k]));
        }
    }
    for (int t = 0; t < ActionRules::kTypeCount; ++t) {
        if (!ActionRules::NeverRuns(t) && !types.count(t)) {
            problems.Add(_datafName, fmt::format("no executed action of type {}", ActionRules::TypeName(t)));
        }
    }
    std::set<What> whats;
    bool normalRing = false, turnedRing = false;
    for (const auto& e : _index.Entries()) {
        whats.insert(e.what);
        // The conditional picks which of the two flags to set. A ring without the isNormal field
        // counts as normal.
        if (e.what == What::Ring) {
            (e.record->value("isNormal", true) ? normalRing : turnedRing) = true;
        }
    }
    // Buttons and rings are left out on purpose: the loop over kinds covers the former and the
    // ring test below the latter.
    for (const What w : {What::Door, What::Post, What::Trigger, What::Triple, What::Music, What::Zone, What::Limit}) {
        if (!whats.count(w)) {
            problems.Add(_datafName, "no " + LevelIndex::WhatName(w));
        }
    }
    if (!normalRing || !turnedRing) {
        problems.Add(_datafName, "the level needs both a normal ring and a ring that is not normal");
    }
}

// Checks each language for the required keys, then for keys that other languages have, then for
// story texts left in English.
void LevelLint::CheckTexts(const TextCatalog& texts, Problems& problems) const {
    std::vector<std::string> required = RequiredTextKeys();
    for (int i = 1; i <= 40; ++i) {
        required.push_back(fmt::format("subtitle_{}", i));
    }
    for (const auto& lang : TextCatalog::Languages()) {
        // Skips a language that did not load, which would otherwise be reported as missing every
        // single key.
        if (!texts.Loaded(lang)) {
            continue;
        }
        const auto file = "textos-" + lang + ".xml";
        for (const auto& key : required) {
            const auto* t = texts.Find(lang, key);
            if (!t) {
                problems.Add(file, fmt::format("key \"{}\" is missing; the game looks it up", key));
            } else if (t->empty()) {
                problems.Add(file, fmt::format("key \"{}\" has an empty text", key));
            }
        }
        for (const auto& key : texts.AllKeys()) {
            if (!texts.Has(lang, key)) {
                // Required keys were already reported as missing in the loop above, so only the
                // others are named here.
                if (std::find(required.begin(), required.end(), key) == required.end()) {
                    problems.Add(file, fmt::format("key \"{}\" exists in another language but not here", key));
                }
            }
        }
        // English is the reference for the comparison below and would match itself on every key.
        if (lang == "en") {
            continue;
        }
        for (const auto& key : texts.AllKeys()) {
            // Only subtitles, the Lethe ending and the credits are compared. A short label such as
            // "Ok" may well be the same in two languages.
            const bool story = key.rfind("subtitle_", 0) == 0 || key == "txtEndLethe" || key == "creditos";
            const auto* mine = texts.Find(lang, key);
            const auto* english = texts.Find("en", key);
            if (story && mine && english && !mine->empty() && *mine == *english) {
                problems.Add(file, fmt::format("key \"{}\" is the English text, not a translation", key));
            }
        }
    }
}

// Looks up the pictures, sounds and voices the level refers to. It only asks whether the manifest
// has each one; whether a name had to be given at all is decided in CheckObjects.
void LevelLint::CheckResources(const ResourceManifest& manifest, Problems& problems) const {
    // Takes the name relative to Escenarios/elementos/ and ignores an empty one, so optional
    // sprites can be passed in without a test.
    auto sprite = [&](const std::string& place, const std::string& name) {
        if (!name.empty() && !manifest.Has("Escenarios/elementos/" + name)) {
            problems.Add(place, fmt::format("sprite \"Escenarios/elementos/{}\" is not in the manifest", name));
        }
    };
    auto sound = [&](const std::string& place, const std::string& key, const char* what) {
        if (!key.empty() && !manifest.HasSound(key)) {
            problems.Add(place, fmt::format("{} \"{}\" has no sound in the manifest", what, key));
        }
    };
    for (std::size_t i = 0; i < _panels.size(); ++i) {
        const auto id = _panels[i].value("id", std::string());
        const auto place = LevelReader::PanelPlace(_datafName, _panels, i);
        std::vector<std::string> pictures = {id};
        // Ending panels need two pictures: game_end_1 asks for "game_end_1" and "game_end_1_M".
        if (id.find("game_end_") != std::string::npos) {
            pictures.push_back(id + "_M");
        }
        for (const auto& pic : pictures) {
            if (!pic.empty() && !manifest.Has("Escenarios/" + pic)) {
                problems.Add(place, fmt::format("picture \"Escenarios/{}\" is not in the manifest", pic));
            }
        }
        if (_panels[i].value("loopData", json::array()).size() == 1) {
            for (const char* pic : {"escenario_final", "escenario_final_oscuro"}) {
                if (!manifest.Has(std::string("Escenarios/") + pic)) {
                    problems.Add(place, fmt::format("the loop room needs the picture \"Escenarios/{}\"", pic));
                }
            }
        }
    }
    bool posts = false;
    for (const auto& e : _index.Entries()) {
        const auto& r = *e.record;
        switch (e.what) {
            case What::Button:
                if (r.value("tipo", 0) == kNota) {
                    const auto extra = json::parse(r.value("extraData", std::string()), nullptr, false);
                    const auto nota = extra.is_object() ? extra.value("nota", std::string()) : std::string();
                    // A missing note name is skipped, because without it the composed sprite names
                    // would be meaningless, and CheckObjects reports that case.
                    if (!nota.empty()) {
                        sprite(e.place, "btnotas/" + nota + "_on");
                        sprite(e.place, "btnotas/" + nota + "_off");
                        sound(e.place, nota, "note");
                    }
                } else {
                    sprite(e.place, r.value("spriteNormal", std::string()));
                    sprite(e.place, r.value("spritePulsado", std::string()));
                }
                sound(e.place, r.value("audioClipKey", std::string()), "clip key");
                break;
            case What::Door:
                sprite(e.place, r.value("spriteNormal", std::string()));
                sprite(e.place, r.value("spriteNormalDos", std::string()));
                sound(e.place, r.value("audioClipKey", std::string()), "clip key");
                // The next two names get extra sprites that no field of the door record mentions,
                // so they are listed here by hand.
                if (r.value("name", std::string()) == "PUERTA_86") {
                    sprite(e.place, "bolaluz");
                }
                if (r.value("name", std::string()) == "PuertaPulpo") {
                    for (const char* s : {"circulo", "cuadrado", "rombo", "triangulo"}) {
                        sprite(e.place, std::string("aros/simbolos/simbolo_") + s);
                    }
                }
                break;
            case What::Post:
                posts = true;
                sprite(e.place, r.value("spriteBasePalo", std::string()));
                sound(e.place, r.value("audioClipKey", std::string()), "clip key");
                break;
            case What::Ring:
                // A ring has no sprite field; its name is the path. The ring aros_cara/aro_cara1
                // needs Escenarios/elementos/aros/aros_cara/aro_cara1.
                sprite(e.place, "aros/" + r.value("name", std::string()));
                break;
            case What::Triple:
                for (const char* key : {"png1", "png2", "png3"}) {
                    sprite(e.place, r.value(key, std::string()));
                }
                break;
            case What::Zone:
                sound(e.place, r.value("audioClipKey", std::string()), "clip key");
                break;
            default:
                break;
        }
    }
    // All posts share the two ball sprites, so these are checked once for the level and not once
    // per post.
    if (posts) {
        sprite(_datafName, "palo_bola");
        sprite(_datafName, "palo_bola2");
    }
    for (std::size_t i = 0; i < _puzzles.size(); ++i) {
        // Read for every type of puzzle, although only rotation puzzles must have them; empty
        // fields pass.
        for (const char* key : {"pos1Off", "pos1On", "pos2Off", "pos2On"}) {
            sprite(fmt::format("{}: puzzle {}", _datapName, i), _puzzles[i].value(key, std::string()));
        }
    }
    // two takes of lines 5 to 9 and 26, one of every other line
    for (int line = 1; line <= 40; ++line) {
        const int takes = (line >= 5 && line <= 9) || line == 26 ? 2 : 1;
        for (int t = 1; t <= takes; ++t) {
            const auto voice = fmt::format("Voces/{}_{}", line, t);
            if (!manifest.Has(voice)) {
                problems.Add("voices", fmt::format("\"{}\" is not in the manifest", voice));
            }
        }
    }
}

}  // namespace inward::levellint
