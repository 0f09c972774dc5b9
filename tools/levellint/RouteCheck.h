// RouteCheck: the level guide (docs/LEVEL_JOURNEY.md) and the playthrough scripts (tests/playthrough)
// tell the same route. The guide's numbered sections ("## 4. Lights, panels 12-20") tell the route; a
// script plays the sections its comments' depths lie in (a number with decimals that is no duration),
// and every such depth appears in its section's text; every level name it cites (a word with an
// underscore) appears in one of those sections. A script that cites no depth plays section NN of its
// name NN_name.script (00 is the title, before any section). Scripts are numbered in route order, not
// by section: one section may take several stretches.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Problems.h"

namespace inward::levellint {

class RouteCheck {
public:
    struct Section {
        int number = 0;
        int firstPanel = 0;
        int lastPanel = 0;
        std::string text;  // heading and body
    };
    struct Script {
        std::string name;  // file name
        int number = 0;
        std::string text;
    };

    // Sections of a guide's text; those without panels in their heading are left out.
    static std::vector<Section> ReadSections(const std::string& guide);
    // Scripts of a folder, in file name order; names that do not start with two digits are left out.
    static std::vector<Script> ReadScripts(const std::filesystem::path& folder);

    void Check(const std::vector<Section>& sections, const std::vector<Script>& scripts, Problems& problems) const;
};

}  // namespace inward::levellint
