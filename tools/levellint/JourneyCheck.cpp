/*
 * Works out how far along the walk each object first takes effect, and reports levels whose doors,
 * balls, puzzles or edges cannot work out in that order. The depth functions call each other
 * recursively: an entry's depth comes from its position, from the senders it waits for, or from
 * the actions aimed at it. Alternatives take the smallest depth and joint conditions the largest,
 * with kNever standing for something that does not happen. The checks read these depths and add
 * their findings to the shared Problems list. They share a recursion counter, which each depth
 * function must leave as it found it.
 */
#include "JourneyCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <vector>

#include "LevelGeometry.h"
#include "LevelReader.h"

namespace inward::levellint {
namespace {

using nlohmann::json;
using What = LevelIndex::What;

constexpr int kLuz = 2;
constexpr int kSalida = 6;
// Endings a sender name may carry after a ring's name; SenderDepth removes them to find the ring
// itself.
const char* const kRotSuffixes[] = {"NORMAL", "IZQUIERDA", "DERECHA", "BOCABAJO"};

}  // namespace

JourneyCheck::JourneyCheck(const LevelIndex& index, const json& puzzles, std::string datapName)
    : _index(index), _puzzles(puzzles), _datapName(std::move(datapName)) {
    // The far end of the walk depends on the panel count alone, so it is worked out once and
    // shared by the checks.
    _maxZ = LevelGeometry::MaxWalkZ(index.PanelCount());
}

// No check uses another's result, so the order here decides only the order in which problems are
// listed.
void JourneyCheck::Run(Problems& problems) {
    CheckReach(problems);
    CheckDoors(problems);
    CheckBalls(problems);
    CheckWindow(problems);
    CheckEdges(problems);
    CheckLightGroups(problems);
}

// Gives the smallest depth at which an entry can take effect. Buttons and limits have a place of
// their own; triggers, music, triples and rings borrow the depth of whatever sets them off. Other
// kinds give kNever.
double JourneyCheck::EntryDepth(const LevelIndex::Entry& e) {
    const auto& r = *e.record;
    switch (e.what) {
        case What::Button:
            return LevelGeometry::ButtonZ(e.order, r.value("posZ", 0.0));
        case What::Limit:
            // A limit is touched over a range of depths, and its near end counts as the moment it
            // acts.
            return LevelGeometry::LimitRange(e.order, r.value("posZ", 0.0), r.value("sentido", 0)).lo;
        case What::Trigger:
            return TriggerDepth(e);
        case What::Music: {
            // Starting at -kNever lets the first real depth win the max. Senders at 4 and 9.5 give
            // 9.5, the point where the last condition is met, and one sender at kNever makes the
            // whole result kNever.
            double z = -kNever;
            for (const auto& c : r.value("conditions", json::array())) {
                z = std::max(z, SenderDepth(c.get<std::string>()));
            }
            return r.value("conditions", json::array()).empty() ? kNever : z;
        }
        case What::Triple: {
            double z = -kNever;
            // Without this flag, three empty lists would return -kNever, which would read as
            // something that happened before the walk began.
            bool any = false;
            for (const char* key : {"conditions1", "conditions2", "conditions3"}) {
                // The three lists are pooled, so the depth is that of the latest sender in any of
                // them.
                for (const auto& c : r.value(key, json::array())) {
                    z = std::max(z, SenderDepth(c.get<std::string>()));
                    any = true;
                }
            }
            return any ? z : kNever;
        }
        case What::Ring:
            // A ring has no depth of its own: it counts from the earliest type 22 action that
            // names it.
            return ActionDepth(22, r.value("name", std::string()));
        default:
            return kNever;
    }
}

// A sender can be a plain name or a ring's name with a rotation ending. For example "aroDERECHA"
// is looked up as "aro" if a ring of that name exists.
double JourneyCheck::SenderDepth(const std::string& sender) {
    std::string name = sender;
    for (const char* suffix : kRotSuffixes) {
        const std::string s(suffix);
        // The size test keeps a name that is nothing but a suffix from becoming empty. The ring
        // lookup protects other objects whose names merely happen to end in one of these words.
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0 &&
            _index.First(name.substr(0, name.size() - s.size()), What::Ring)) {
            name = name.substr(0, name.size() - s.size());
        }
    }
    return DepthOf(name);
}

// A trigger with conditions fires when the last of them is met. One without conditions waits for a
// type 18 action that names it.
double JourneyCheck::TriggerDepth(const LevelIndex::Entry& e) {
    const auto conditions = e.record->value("conditions", json::array());
    if (conditions.empty()) {
        return ActionDepth(18, e.record->value("name", std::string()));
    }
    double z = -kNever;
    for (const auto& c : conditions) {
        z = std::max(z, SenderDepth(c.get<std::string>()));
    }
    return z;
}

// Several entries may share a name, and the earliest one counts. Limits are passed over, so a name
// held only by a limit gives kNever, as does an unknown name.
double JourneyCheck::DepthOf(const std::string& name) {
    // Two triggers that wait for each other would recurse for ever. Past 64 nested steps the chain
    // is treated as never happening. The counter is taken back on this exit too, or later lookups
    // would start with less room.
    if (++_depthGuard > 64) {
        --_depthGuard;
        return kNever;
    }
    double z = kNever;
    for (const auto* e : _index.Find(name)) {
        if (e->what != What::Limit) {
            z = std::min(z, EntryDepth(*e));
        }
    }
    --_depthGuard;
    return z;
}

// Finds the earliest place where an action of this type aims at this target. With lists at depths
// 12 and 7 the answer is 7, and with none it is kNever. A missing target reads as an empty string,
// so it matches an empty name.
double JourneyCheck::ActionDepth(int type, const std::string& target) {
    double z = kNever;
    for (const auto& list : _index.ActionLists()) {
        for (const auto& a : *list.actions) {
            if (a.value("type", -1) == type && a.value("target", std::string()) == target) {
                // The increment happens inside the test, so it takes place even when the limit is
                // exceeded. That is why the decrement stands outside the block.
                if (++_depthGuard <= 64) {
                    z = std::min(z, EntryDepth(*list.entry));
                }
                --_depthGuard;
            }
        }
    }
    return z;
}

void JourneyCheck::CheckReach(Problems& problems) {
    for (const auto& e : _index.Entries()) {
        const auto& r = *e.record;
        if (e.what == What::Button) {
            const double z = LevelGeometry::ButtonZ(e.order, r.value("posZ", 0.0));
            // A button is met at a single depth, so it must lie within the walk; the two ends
            // themselves are allowed.
            if (z < LevelGeometry::kMinZ || z > _maxZ) {
                problems.Add(e.place, fmt::format("is under the feet at depth {:.2f}, outside the walkable {:.1f} "
                                                  "to {:.1f}: it can never be reached",
                                                  z, LevelGeometry::kMinZ, _maxZ));
            }
        } else if (e.what == What::Limit) {
            const auto range = LevelGeometry::LimitRange(e.order, r.value("posZ", 0.0), r.value("sentido", 0));
            // A limit needs only part of its range inside the walk. With a walk starting at 1, a
            // range of 0 to 2 would pass.
            if (range.hi < LevelGeometry::kMinZ || range.lo > _maxZ) {
                problems.Add(e.place, fmt::format("is touched only at depths {:.2f} to {:.2f}, outside the walkable "
                                                  "{:.1f} to {:.1f}: it can never be reached",
                                                  range.lo, range.hi, LevelGeometry::kMinZ, _maxZ));
            }
        }
    }
}

void JourneyCheck::CheckDoors(Problems& problems) {
    // Puzzle doors: the START_PUZZLE limit must come before the door it opens.
    std::map<std::string, double> puzzleStart;
    for (const auto& list : _index.ActionLists()) {
        for (const auto& a : *list.actions) {
            if (a.value("type", -1) == 11) {
                const auto id = a.value("target", std::string());
                const double z = EntryDepth(*list.entry);
                // A puzzle may be started from several places; the earliest is kept. The count
                // test must come first, because reading a missing key through [] would insert a
                // depth of 0.
                if (!puzzleStart.count(id) || z < puzzleStart[id]) {
                    puzzleStart[id] = z;
                }
            }
        }
    }
    std::map<std::string, std::string> puzzleOfDoor;
    for (const auto& p : _puzzles) {
        // If two puzzles name the same door, the later one in the list replaces the earlier.
        puzzleOfDoor[p.value("puertaAsociada", std::string())] = p.value("id", std::string());
    }
    for (const auto& e : _index.Entries()) {
        if (e.what != What::Door) {
            continue;
        }
        const auto& r = *e.record;
        const auto name = r.value("name", std::string());
        const double stop = LevelGeometry::DoorZ(e.order, r.value("posZ", 0.0));
        if (stop < LevelGeometry::kMinZ || stop > _maxZ) {
            problems.Add(e.place, fmt::format("stops the character at depth {:.2f}, which is never walked", stop));
        }
        // kNever here means no opener has been found yet. The branches below lower it, and how
        // records the source for the message.
        double opener = kNever;
        std::string how;
        if (name == "PuertaPulpo") {
            // the face-door controller opens it after the third face
            for (int i = 1; i <= 3; ++i) {
                if (const auto* t = _index.First(fmt::format("trigger_CarasPerro_{}", i), What::Trigger)) {
                    // While nothing has been found, kNever is swapped for -kNever, since max would
                    // otherwise stay at kNever. Triggers at 10, 14 and 12 give 14, the moment the
                    // last of the three has fired.
                    opener = std::max(opener == kNever ? -kNever : opener, EntryDepth(*t));
                }
            }
            how = "the third face";
        } else if (puzzleOfDoor.count(name)) {
            const auto id = puzzleOfDoor[name];
            opener = puzzleStart.count(id) ? puzzleStart[id] : kNever;
            how = "the START_PUZZLE limit of \"" + id + "\"";
            if (opener != kNever) {
                const int at = LevelGeometry::OrderAt(opener);
                // The window holds eight panels, from the one at the opener's depth to seven
                // further on. An opener on order 3 can open a door on orders 3 to 10.
                if (e.order < at || e.order > at + 7) {
                    problems.Add(e.place, fmt::format("is not in the panel window when \"{}\" is solved at depth "
                                                      "{:.2f}, so it would never open",
                                                      id, opener));
                }
            }
        } else {
            const auto on = r.value("triggerOn", json::array());
            const auto off = r.value("triggerOff", json::array());
            if (!on.empty() || !off.empty()) {
                // Every triggerOn switch has to be met, so the latest one sets the depth.
                double z = -kNever;
                for (const auto& c : on) {
                    z = std::max(z, DepthOf(c.get<std::string>()));
                }
                // A door that lists only triggerOff has no switch depth to use, so it takes the
                // earliest type 3 action aimed at it. This also avoids passing on the -kNever left
                // by an empty list.
                opener = on.empty() ? ActionDepth(3, name) : z;
                how = "its triggerOn switches";
            }
            const double turnOn = ActionDepth(0, name);
            // A TURN_ON counts only when it comes before the switches. The window test then
            // applies to it, because that is the moment the door would open.
            if (turnOn < opener) {
                opener = turnOn;
                how = "a TURN_ON";
                const int at = LevelGeometry::OrderAt(turnOn);
                if (e.order < at || e.order > at + 7) {
                    problems.Add(e.place, fmt::format("is turned on at depth {:.2f}, when it is not in the panel "
                                                      "window: it would never open",
                                                      turnOn));
                }
            }
        }
        // The exact comparison works because min and max pass kNever through unchanged. Past this
        // point, an opener at the same depth as the stop already counts as too late: the character
        // is held before reaching it.
        if (opener == kNever) {
            problems.Add(e.place, "nothing ever opens this door");
        } else if (opener >= stop) {
            problems.Add(e.place, fmt::format("{} is only met at depth {:.2f}, past the door's stop at {:.2f}", how,
                                              opener, stop));
        }
    }
}

// Compares the balls collected along the walk with what the puzzles use up. Posts or puzzles that
// never take part are reported first and then left out of the sums.
void JourneyCheck::CheckBalls(Problems& problems) {
    // Each post gives one ball at the depth where it is both lit and picked.
    std::vector<double> balls;
    for (const auto& e : _index.Entries()) {
        if (e.what != What::Post) {
            continue;
        }
        const auto name = e.record->value("name", std::string());
        const double lit = ActionDepth(0, name);
        const double pick = ActionDepth(10, name);
        if (lit == kNever) {
            problems.Add(e.place, "no TURN_ON ever lights this post, so its ball never appears");
        }
        if (pick == kNever) {
            problems.Add(e.place, "no PICK_BALL limit ever picks this post's ball");
        }
        if (lit != kNever && pick != kNever) {
            // Both events are needed, so the later one decides: a post lit at 12 whose pick lies
            // at 9 yields its ball at 12.
            balls.push_back(std::max(lit, pick));
        }
    }
    std::sort(balls.begin(), balls.end());
    struct Need {
        double z;
        int balls;
        std::string id;
    };
    std::vector<Need> needs;
    for (std::size_t i = 0; i < _puzzles.size(); ++i) {
        const auto id = _puzzles[i].value("id", std::string());
        const double z = ActionDepth(11, id);
        if (z == kNever) {
            problems.Add(fmt::format("{}: puzzle {} ({})", _datapName, i, id), "no START_PUZZLE limit starts it");
            continue;
        }
        needs.push_back({z, _puzzles[i].value("requiredBalls", 0), id});
    }
    // Puzzles must be taken in walking order, because the running total below assumes that earlier
    // ones have already had their balls.
    std::sort(needs.begin(), needs.end(), [](const Need& a, const Need& b) { return a.z < b.z; });
    int needed = 0;
    for (const auto& n : needs) {
        // Balls are spent, so needs add up: a puzzle asking for 3 followed by one asking for 2
        // requires 5 by the second.
        needed += n.balls;
        // The strict comparison leaves out a ball that arrives at exactly the puzzle's own depth.
        const auto have = std::count_if(balls.begin(), balls.end(), [&](double b) { return b < n.z; });
        if (have < needed) {
            problems.Add(fmt::format("{}: puzzle {}", _datapName, n.id),
                         fmt::format("its limit at depth {:.2f} comes after only {} ball(s); the puzzles up to it "
                                     "need {}",
                                     n.z, have, needed));
        }
    }
}

void JourneyCheck::CheckWindow(Problems& problems) {
    // Progress is saved wherever free play can stop; an ending limit ends free play.
    const int n = _index.PanelCount();
    // -1 marks a level without an ending action; savable then falls back to the end of the walk.
    double last = -1;
    for (const auto& list : _index.ActionLists()) {
        for (const auto& a : *list.actions) {
            const int t = a.value("type", -1);
            if (t == 33 || t == 34) {
                // With several endings the furthest one counts, since play may continue up to it.
                // A depth of kNever does no harm, because the min below cuts it to _maxZ.
                last = std::max(last, EntryDepth(*list.entry));
            }
        }
    }
    const double savable = last < 0 ? _maxZ : std::min(_maxZ, last);
    const int first = LevelGeometry::WindowStart(savable);
    // The window covers eight orders counting from first, so a start at 5 needs a level of at
    // least 12 panels.
    if (first + 7 > n) {
        problems.Add(_index.File(), fmt::format("progress can be saved up to depth {:.2f}, where the initial window "
                                                "needs orders {} to {}, but the level has {} panels",
                                                savable, first, first + 7, n));
    }
    if (n < 8) {
        problems.Add(_index.File(), fmt::format("{} panels: the window needs at least eight", n));
    }
}

}  // namespace inward::levellint

namespace inward::levellint {

void JourneyCheck::CheckEdges(Problems& problems) {
    // An object on a wall or the ceiling acts only while that edge is down. The edge comes down by a
    // stage turn granted near it, by arriving on a teleport exit of that edge (until a wall of that edge
    // stops the walk), or by turning the object's own panel.
    const auto& panels = _index.Panels();
    // Gives the stage angle at which the object's edge is down: its own angle less its panel's,
    // brought into 0 to 359. A panel at 90 with an object at 0 gives 270. The second modulo is
    // needed because % keeps the sign of a negative number. Orders count from 1, hence the minus
    // one, and e.order must name an existing panel.
    auto edgeOf = [&](const LevelIndex::Entry& e, const char* field) {
        const int panelRot = panels[static_cast<std::size_t>(e.order - 1)].value("rotation", 0);
        return ((360 - panelRot + e.record->value(field, 0)) % 360 + 360) % 360;
    };
    struct Gate {
        double z;
        int edge;
    };
    std::vector<Gate> turns;  // edges reachable by a turn granted at depth z
    std::vector<Gate> exits;
    std::vector<Gate> walls;  // blocking limits without actions, per edge
    std::vector<int> turnedPanels;
    for (const auto& list : _index.ActionLists()) {
        const auto& e = *list.entry;
        for (const auto& a : *list.actions) {
            const int t = a.value("type", -1);
            if (e.what == What::Button && (t == 4 || t == 5 || t == 6)) {
                const int from = edgeOf(e, "baseRotationZ");
                const double z = EntryDepth(e);
                // Type 4 turns one way, type 5 the other, and type 6 grants both. From edge 90,
                // type 4 brings down edge 0 and type 5 edge 180.
                if (t == 4 || t == 6) {
                    turns.push_back({z, (from + 270) % 360});
                }
                if (t == 5 || t == 6) {
                    turns.push_back({z, (from + 90) % 360});
                }
            }
            if (t == 14) {
                // Panel turns are collected from any kind of owner and without a depth, so a
                // turned panel counts for its objects wherever the turn is granted.
                turnedPanels.push_back(_index.OrderOfPanelId(a.value("target", std::string())));
            }
        }
    }
    for (const auto& e : _index.Entries()) {
        if (e.what == What::Button && e.record->value("tipo", 0) == kSalida) {
            exits.push_back({EntryDepth(e), edgeOf(e, "baseRotationZ")});
        }
        // Limits that carry actions, or have a nonzero sentido, are not taken as walls and so do
        // not end the stretch walked from an exit.
        if (e.what == What::Limit && e.record->value("sentido", 0) == 0 &&
            e.record->value("actions", json::array()).empty()) {
            walls.push_back({EntryDepth(e), edgeOf(e, "rotacion")});
        }
    }
    auto reachable = [&](int edge, double z, int order) {
        // Edge 0 needs no turn. For other edges a turn of the object's panel is enough, then a
        // nearby turn tile, then an exit with a clear path.
        if (edge == 0 || std::find(turnedPanels.begin(), turnedPanels.end(), order) != turnedPanels.end()) {
            return true;
        }
        for (const auto& t : turns) {
            // A turn helps on either side of its tile, up to 3 units away: one at depth 10 serves
            // objects from 7 to 13.
            if (t.edge == edge && std::abs(t.z - z) <= 3.0) {
                return true;
            }
        }
        for (const auto& x : exits) {
            // The exit must lie before the object, with half a unit of tolerance past it.
            if (x.edge != edge || x.z > z + 0.5) {
                continue;
            }
            bool blocked = false;
            for (const auto& w : walls) {
                // Only a wall strictly between exit and object blocks. With an exit at 10 and a
                // wall at 14, an object at 13 is reached and one at 18 is not. The 0.01 margins
                // keep a wall from blocking itself when it is the object being tested.
                blocked = blocked || (w.edge == edge && w.z > x.z + 0.01 && w.z < z - 0.01);
            }
            if (!blocked) {
                return true;
            }
        }
        return false;
    };
    for (const auto& e : _index.Entries()) {
        int edge = 0;
        if (e.what == What::Button) {
            const int tipo = e.record->value("tipo", 0);
            if (tipo == kSalida) {
                continue;  // the teleport itself turns the stage to an exit
            }
            const auto name = e.record->value("name", std::string());
            // A type 7 action aimed at the switch works without its edge being down; a light
            // switch without one is tested like any other button.
            if (tipo == kLuz && ActionDepth(7, name) != kNever) {
                continue;  // toggled from afar, never stepped on
            }
            edge = edgeOf(e, "baseRotationZ");
        } else if (e.what == What::Limit) {
            edge = edgeOf(e, "rotacion");
        } else {
            continue;
        }
        const double z = EntryDepth(e);
        if (!reachable(edge, z, e.order)) {
            problems.Add(e.place, fmt::format("acts only while edge {} is down, and nothing near depth {:.2f} brings "
                                              "that edge down (turn tile, teleport exit, panel turn)",
                                              edge, z));
        }
    }
}

void JourneyCheck::CheckLightGroups(Problems& problems) {
    // The music's second layer listens to the groups only once loop 1 plays (panel id 12 at depth 0.5,
    // half a second later): a group that fires earlier is lost to the music.
    constexpr double kLoopOneStarts = 21.1 + 0.55;
    for (const auto& e : _index.Entries()) {
        if (e.what != What::Button || e.record->value("tipo", 0) != kLuz) {
            continue;
        }
        const auto group = e.record->value("groupId", std::string());
        if (group != "LUCES_1" && group != "LUCES_2") {
            continue;
        }
        // The earliest toggle is what matters, since a later one does not bring back the one that
        // was missed. Switches that no type 7 action names give kNever and are left alone. The
        // threshold comes to 21.65, so a toggle at 21 is reported and one at 22 is not.
        const double z = ActionDepth(7, e.record->value("name", std::string()));
        if (z != kNever && z < kLoopOneStarts) {
            problems.Add(e.place, fmt::format("is toggled at depth {:.2f}, before music loop 1 starts (about {:.2f}); "
                                              "group {} would not reach the music",
                                              z, kLoopOneStarts, group));
        }
    }
}

}  // namespace inward::levellint
