/*
 * Answers questions about numbered actions: what a type is called, whether a given kind of record
 * runs it, and what kind of thing its target has to name. The type number links everything here,
 * so a new or renumbered type has to be carried through the name table, the sets in Runs, the
 * switch in TargetOf and the list in NeverRuns together. The functions hold no changing state and
 * can be called in any order. Unknown numbers are answered too, with a fallback name, false or
 * Target::None.
 */
#include "ActionRules.h"

#include <array>
#include <set>

namespace inward::levellint {
namespace {

// Values of a button's tipo that Runs treats apart from the plain kinds. They are a separate
// numbering from action types: tipo 7 is a fragment button, while type 7 is CHANGE_STATE.
constexpr int kNotaMusica = 4;
constexpr int kInterruptorLuz = 2;
constexpr int kEntrada = 5;
constexpr int kSalida = 6;
constexpr int kFragmento = 7;

}  // namespace

std::string ActionRules::TypeName(int type) {
    // The position in this list is the type number, so inserting a name in the middle shifts the
    // ones after it. A surplus name does not compile, but a missing one leaves a null pointer at
    // the end, which must not reach the std::string conversion below.
    static const std::array<const char*, kTypeCount> names = {"TURN_ON",
                                                              "TURN_OFF",
                                                              "CAN_MOVE_SIDES",
                                                              "TRIGGER_PUERTA",
                                                              "CAN_ROTATE_LEFT",
                                                              "CAN_ROTATE_RIGHT",
                                                              "CAN_ROTATE_BOTH",
                                                              "CHANGE_STATE",
                                                              "CAN_MOVE_LEFT",
                                                              "CAN_MOVE_RIGHT",
                                                              "PICK_BALL",
                                                              "START_PUZZLE",
                                                              "CHECK_TUTORIAL",
                                                              "TRIGGER_GROUP",
                                                              "TURN_SCENERY",
                                                              "TRIGGER_TRIPLE",
                                                              "TRIGGER_MUSIC",
                                                              "PLAY_TRIGGER_MUSIC",
                                                              "TRIGGER",
                                                              "SET_INACTIVE",
                                                              "PLAY_OFF_VOICE",
                                                              "TRIGGER_GOTO_PALO",
                                                              "TURN_ARO",
                                                              "ENABLE_TRIGGER",
                                                              "TRIGGER_PUERTA_CARA",
                                                              "PICK_FRAGMENT",
                                                              "ENTER_LOOP",
                                                              "END_LOOP",
                                                              "EXIT_LOOP",
                                                              "RESET_SUBSCREEN_CLONES",
                                                              "PICK_BALL_CLONES",
                                                              "PICK_FRAGMENTO_CLONES",
                                                              "PALOBOLA_ENABLED_CLONES",
                                                              "END_LETHE",
                                                              "END_MNEMOSYNE"};
    // The range test has to come before the cast to an unsigned index. A type of 35 comes back as
    // "type 35" and -1 as "type -1".
    if (type < 0 || type >= kTypeCount) {
        return "type " + std::to_string(type);
    }
    return names[static_cast<std::size_t>(type)];
}

std::string ActionRules::OwnerName(Owner owner) {
    switch (owner) {
        case Owner::Button:
            return "button";
        case Owner::Limit:
            return "limit";
        case Owner::Trigger:
            return "trigger";
        case Owner::MusicTrigger:
            return "music trigger";
        case Owner::TripleTrigger:
            return "triple trigger";
        case Owner::Ring:
            return "ring";
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets the
    // compiler warn when a new Owner has no name.
    return "?";
}

bool ActionRules::NeverRuns(int type) {
    // These are exactly the types below kTypeCount that Runs refuses for each owner and tipo.
    // Adding one of them to a set in Runs means taking it out here.
    return type == 23 || type == 29 || type == 30;
}

// The tipo argument matters for Owner::Button alone. A type may belong to several owners: 20 is
// run by buttons and by limits, and 0 by buttons, triggers, music triggers and triple triggers.
bool ActionRules::Runs(Owner owner, int tipo, int type) {
    // Press and release of the plain button kinds (the light switch presses through them too).
    static const std::set<int> press = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14, 15, 16, 17, 18, 20, 22, 31, 32};
    static const std::set<int> limit = {10, 11, 12, 20, 26, 27, 28, 33, 34};
    static const std::set<int> trigger = {0, 1, 19, 21, 24};
    static const std::set<int> music = {0, 1, 18, 19};
    switch (owner) {
        case Owner::Button:
            // The special kinds are settled before the general set is consulted. A fragment button
            // therefore refuses type 0, although press contains it.
            if (tipo == kFragmento) {
                return type == 25;
            }
            if (tipo == kEntrada || tipo == kSalida) {
                return false;  // entrances and exits never walk their actions
            }
            // Type 13 is absent from press, so this branch is what lets a light switch run it; the
            // switch's other types go on to the set below.
            if (tipo == kInterruptorLuz && type == 13) {
                return true;  // run when another object toggles the switch
            }
            return press.count(type) != 0 && !(tipo == kNotaMusica && type == 13);
        case Owner::Limit:
            return limit.count(type) != 0;
        case Owner::Trigger:
            return trigger.count(type) != 0;
        case Owner::MusicTrigger:
            return music.count(type) != 0;
        case Owner::TripleTrigger:
            return type == 0;
        case Owner::Ring:
            return type == 18;
    }
    return false;
}

// Types that share a target kind share a case: 10 and 21 both name a post. A new type left out of
// this switch silently gets None.
ActionRules::Target ActionRules::TargetOf(int type) {
    switch (type) {
        case 0:
        case 1:
            return Target::Object;
        case 3:
            return Target::Door;
        case 7:
            return Target::LightSwitch;
        case 10:
        case 21:
            return Target::Post;
        case 11:
            return Target::Puzzle;
        case 12:
            return Target::Tutorial;
        case 14:
            return Target::Panel;
        case 15:
            return Target::Triple;
        case 16:
        case 17:
            return Target::Music;
        case 18:
            return Target::Trigger;
        case 19:
            return Target::Button;
        case 20:
            return Target::Voice;
        case 22:
            return Target::Ring;
        // Covers types without a target kind here, such as 13 or 33, as well as numbers outside
        // the table.
        default:
            return Target::None;
    }
}

}  // namespace inward::levellint
