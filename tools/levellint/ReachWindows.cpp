/*
 * Works out the span of depth in which each button, limit and door acts, and looks for spans a
 * walking player would miss or that conflict. The constructor does the geometry once: it turns
 * index entries into rows, leaves a button's window unknown when no usable sprite size is at hand,
 * and sorts the rows. Check then reads them and counts on their order when it compares grants.
 * Rows keep pointers to the index entries, so those must outlive this object.
 */
#include "ReachWindows.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace inward::levellint {
namespace {

using nlohmann::json;
using What = LevelIndex::What;

// kNota is compared with a button's tipo and kEndLoop with an action's type. The two numberings
// are separate: the 4 here has nothing to do with action type 4 in Grants.
constexpr int kNota = 4;
constexpr int kEndLoop = 27;

bool HasAction(const json& record, int type) {
    for (const auto& a : record.value("actions", json::array()))
        if (a.value("type", -1) == type) return true;
    return false;
}

// Orders count from 1 and the panel array from 0, so order 1 reads element 0; at() throws for an
// order outside the array. A negative rotation is taken as 0.
int PanelRotation(const LevelIndex& index, int order) {
    const auto& panel = index.Panels().at(static_cast<std::size_t>(order - 1));
    const int r = panel.value("rotation", 0);
    return r < 0 ? 0 : r;
}

std::string Sign(double x) { return x < 0 ? "-1" : (x > 0 ? "+1" : "+0"); }

std::string Actions(const json& actions) {
    std::string out;
    for (const auto& a : actions) {
        if (!out.empty()) out += ',';
        out += fmt::format("{}:{}", a.value("type", -1), a.value("target", std::string()));
    }
    return out;
}

}  // namespace

// A button with tipo kNota takes its sprite from the nota in its extraData, a JSON text inside the
// record: {"nota":"do"} gives Escenarios/elementos/btnotas/do_off. Parsing runs with exceptions
// off, so malformed text yields a discarded value that is no object, and nota stays empty.
std::string ReachWindows::SpriteResource(const json& button) {
    if (button.value("tipo", 0) == kNota) {
        const auto extra = json::parse(button.value("extraData", std::string()), nullptr, false);
        const auto nota = extra.is_object() ? extra.value("nota", std::string()) : std::string();
        return "Escenarios/elementos/btnotas/" + nota + "_off";
    }
    return "Escenarios/elementos/" + button.value("spriteNormal", std::string());
}

// Left, right and both-ways variants share one word, so types 2 and 8 together give "side step",
// and 2 with 4 gives "side step+turn". Types outside the switch add nothing.
std::string ReachWindows::Grants(const json& actions) {
    std::string grants;
    for (const auto& a : actions) {
        const char* what = "";
        switch (a.value("type", -1)) {
            case 2:  // CAN_MOVE_SIDES
            case 8:  // CAN_MOVE_LEFT
            case 9:  // CAN_MOVE_RIGHT
                what = "side step";
                break;
            case 4:  // CAN_ROTATE_LEFT
            case 5:  // CAN_ROTATE_RIGHT
            case 6:  // CAN_ROTATE_BOTH
                what = "turn";
                break;
            case 14:  // TURN_SCENERY
                what = "panel turn";
                break;
            case 22:  // TURN_ARO
                what = "ring turn";
                break;
            default:
                continue;
        }
        if (grants.find(what) == std::string::npos) grants += grants.empty() ? what : std::string("+") + what;
    }
    return grants;
}

ReachWindows::ReachWindows(const LevelIndex& index, SpriteLookup sprites) : _spritesKnown(bool(sprites)) {
    for (const auto& e : index.Entries()) {
        const auto& r = *e.record;
        Row row;
        row.order = e.order;
        row.entry = &e;
        row.name = r.value("name", std::string());
        const double posZ = r.value("posZ", 0.0);
        switch (e.what) {
            case What::Button: {
                row.kind = "obj";
                // The button's angle is taken relative to its panel's rotation; the added 360
                // keeps the result from going negative for angles from 0 to 360. Rotation 90 with
                // baseRotationZ 0 gives 270, with baseRotationZ 90 it gives 0. Check compares this
                // with a limit's rotacion, which is used as it stands.
                row.edge = ((360 - PanelRotation(index, e.order)) + r.value("baseRotationZ", 0)) % 360;
                row.grants = Grants(r.value("actions", json::array()));
                row.details = fmt::format("tipo={} edge={} x={}", r.value("tipo", 0), r.value("baseRotationZ", 0),
                                          Sign(r.value("posX", 0.0)));
                if (!row.grants.empty()) row.details += " (" + row.grants + ")";
                if (sprites) {
                    if (const auto sprite = sprites(SpriteResource(r))) {
                        LevelGeometry::ButtonBox box;
                        box.sprite = *sprite;
                        box.heightMultiplier = r.value("heightMultiplier", 1.0);
                        box.hitOffsetY = r.value("hitOffsetY", 0.0);
                        const auto w = LevelGeometry::ButtonWindow(e.order, posZ, box);
                        row.lo = w.lo;
                        row.hi = w.hi;
                        // An empty window, with lo above hi, counts as unknown, so Check does not
                        // measure it and Print shows question marks.
                        row.known = w.lo <= w.hi;
                    }
                }
                break;
            }
            case What::Limit: {
                row.kind = "limit";
                row.edge = r.value("rotacion", 0);
                const int sentido = r.value("sentido", 0);
                const auto w = LevelGeometry::LimitRange(e.order, posZ, sentido);
                row.lo = w.lo;
                row.hi = w.hi;
                row.known = true;
                row.details = fmt::format("s={} rot={} {}", sentido, row.edge, Actions(r.value("actions", json::array())));
                break;
            }
            case What::Door:
                row.kind = "door";
                row.lo = row.hi = LevelGeometry::DoorZ(e.order, posZ);
                row.known = true;
                row.details = "stops the walk while closed";
                break;
            default:
                continue;
        }
        // Without a name, the last word of place stands in. If place has no space, find_last_of
        // returns npos, and npos + 1 wraps to 0, which takes the whole text.
        if (row.name.empty()) row.name = e.place.substr(e.place.find_last_of(' ') + 1);
        _rows.push_back(std::move(row));
    }
    // Known windows come first, by start; the sort is stable, so known rows with equal starts stay
    // in index order.
    std::stable_sort(_rows.begin(), _rows.end(), [](const Row& a, const Row& b) {
        if (a.known != b.known) return a.known;
        return a.lo < b.lo;
    });
}

void ReachWindows::Check(Problems& problems) const {
    if (!_spritesKnown) {
        problems.Note("the windows of buttons and tiles were not checked: they need the sprites' sizes (--manifest)");
        return;
    }
    std::vector<const Row*> grants;
    for (const Row& row : _rows) {
        if (row.grants.empty()) continue;
        if (!row.known) {
            problems.Add(row.entry->place,
                         fmt::format("grants a {}, but the size of its sprite {} is unknown: its window cannot be "
                                     "checked",
                                     row.grants, SpriteResource(*row.entry->record)));
            continue;
        }
        problems.Note(fmt::format("window {:<26} panel {:>3}: z {:.2f} .. {:.2f} ({:.2f} deep, {})", row.name,
                                  row.order, row.lo, row.hi, row.Depth(), row.grants));
        // The tolerance absorbs rounding: a window from 4.0 to 4.6 comes out a hair under 0.6 in
        // doubles and must still pass. A window found too shallow still joins the overlap
        // comparison.
        if (row.Depth() < kMinGrantWindow - 1e-9) {
            problems.Add(row.entry->place,
                         fmt::format("grants a {} but reacts only from z {:.3f} to {:.3f} ({:.2f} deep); a person "
                                     "who walks and stops needs at least {:.1f}: raise its heightMultiplier",
                                     row.grants, row.lo, row.hi, row.Depth(), kMinGrantWindow));
        }
        grants.push_back(&row);
    }
    // END_LOOP sends the character back from the start of its window: an object of its panel and edge
    // that starts reacting only there is never reached walking forward.
    for (const Row& stop : _rows) {
        if (stop.kind != "limit" || !HasAction(*stop.entry->record, kEndLoop)) continue;
        for (const Row& row : _rows) {
            if (row.kind != "obj" || !row.known || row.order != stop.order || row.edge != stop.edge) continue;
            // Starting exactly where the limit starts is already too late: with a limit from 10.0,
            // a button from 9.9 passes and one from 10.0 is reported. Buttons that grant nothing
            // are tested as well.
            if (row.lo < stop.lo) continue;
            problems.Add(row.entry->place,
                         fmt::format("reacts only from z {:.2f}, where {} (END_LOOP, from z {:.2f}) already sends the "
                                     "character back: it is never reached",
                                     row.lo, stop.name, stop.lo));
        }
    }
    // Leaving one of two overlapping grants takes back what the other just gave.
    for (std::size_t i = 0; i < grants.size(); ++i) {
        for (std::size_t j = i + 1; j < grants.size(); ++j) {
            const Row& a = *grants[i];
            const Row& b = *grants[j];
            // Bounds are inclusive, so windows 1.0 to 2.0 and 2.0 to 3.0 on one edge overlap.
            // Panels are not compared, only edge and depth. As grants keeps the sorted order, b
            // never starts before a, and the problem is put on b.
            if (a.edge != b.edge || b.lo > a.hi || a.lo > b.hi) continue;
            problems.Add(b.entry->place,
                         fmt::format("its window z {:.2f} .. {:.2f} overlaps that of {} ({:.2f} .. {:.2f}) on the same "
                                     "edge: stepping off one takes back what the other grants",
                                     b.lo, b.hi, a.name, a.lo, a.hi));
        }
    }
}

void ReachWindows::Print(const std::vector<Row>& rows, std::ostream& out) {
    out << fmt::format("{:>8} {:>8} {:>8} {:>5}  {:<5} {:<28} {}\n", "from", "to", "middle", "order", "kind", "name",
                       "details");
    for (const Row& row : rows) {
        if (!row.known) {
            out << fmt::format("{:>8} {:>8} {:>8} {:>5}  {:<5} {:<28} {} (sprite size unknown)\n", "?", "?", "?",
                               row.order, row.kind, row.name, row.details);
        } else if (row.lo == row.hi) {
            out << fmt::format("{:>8.2f} {:>8} {:>8} {:>5}  {:<5} {:<28} {}\n", row.lo, "", "", row.order, row.kind,
                               row.name, row.details);
        } else if (std::isinf(row.hi)) {
            // An open end has no finite middle either, so "on" replaces the end and the middle
            // stays blank.
            out << fmt::format("{:>8.2f} {:>8} {:>8} {:>5}  {:<5} {:<28} {}\n", row.lo, "on", "", row.order, row.kind,
                               row.name, row.details);
        } else {
            out << fmt::format("{:>8.2f} {:>8.2f} {:>8.2f} {:>5}  {:<5} {:<28} {}\n", row.lo, row.hi, row.Mid(),
                               row.order, row.kind, row.name, row.details);
        }
    }
}

}  // namespace inward::levellint
