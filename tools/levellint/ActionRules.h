// ActionRules: which executor runs which action type, and what each type's target must name.
#pragma once

#include <string>

namespace inward::levellint {

class ActionRules {
public:
    // The record kinds whose action lists some executor walks.
    enum class Owner { Button, Limit, Trigger, MusicTrigger, TripleTrigger, Ring };

    // What a target must name.
    enum class Target {
        None,
        Object,
        Door,
        LightSwitch,
        Post,
        Puzzle,
        Tutorial,
        Panel,
        Triple,
        Music,
        Trigger,
        Button,
        Voice,
        Ring
    };

    static constexpr int kTypeCount = 35;

    // True when the executor of `owner` (for buttons: of `tipo`) acts on `type`.
    static bool Runs(Owner owner, int tipo, int type);
    // True when no executor of the game acts on `type` at all.
    static bool NeverRuns(int type);
    static Target TargetOf(int type);
    static std::string TypeName(int type);
    static std::string OwnerName(Owner owner);
};

}  // namespace inward::levellint
