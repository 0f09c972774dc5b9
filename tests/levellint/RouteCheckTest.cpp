// The level guide's sections against the playthrough scripts: what a script's comments cite must be
// in the sections its depths lie in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RouteCheck.h"

namespace inward::levellint {
namespace {

// Adjacent literals join into one string. The headings without a number must not become sections,
// and the jump from 2 to 12 keeps a section's number apart from its place in the list.
const char* const kGuide =
    "# The journey\n\n"
    "## Reading the numbers\n\nDepth 0.2 is the start.\n\n"
    "## 1. Awakening, panels 1-6 (closed halls)\n\n"
    "| 3.54 | `pulsador_palo_salto` |\n| 6.05 | `palo_salto_5` picked |\n\n"
    "## 2. First door, panel 7\n\n| 9.21 | `interruptor_7` opens `PUERTA_7` |\n\n"
    "## 12. Threshold, panels 159-160; the loop room, panel 161\n\n| 316.70 | `ENTER_LOOP` |\n\n"
    "## Lines at a glance\n\n- 8.67 line 3\n";

std::string Dump(const Problems& problems) {
    std::ostringstream s;
    problems.Print(s);
    return s.str();
}

TEST(RouteCheck, ReadsTheNumberedSectionsAndTheirPanels) {
    const auto sections = RouteCheck::ReadSections(kGuide);
    // Three, not five: the first and last headings have no number. The checks below index the
    // result, so a wrong count stops the test.
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].number, 1);
    EXPECT_EQ(sections[0].firstPanel, 1);
    EXPECT_EQ(sections[0].lastPanel, 6);
    // A heading with a single panel gives a range that starts and ends on it.
    EXPECT_EQ(sections[1].firstPanel, 7);
    EXPECT_EQ(sections[1].lastPanel, 7);
    // Both panel ranges of the heading count.
    EXPECT_EQ(sections[2].firstPanel, 159);
    // "panels 159-160" and "panel 161" merge into one range, 159 to 161.
    EXPECT_EQ(sections[2].lastPanel, 161);
    EXPECT_NE(sections[0].text.find("palo_salto_5"), std::string::npos);
    EXPECT_EQ(sections[1].text.find("line 3"), std::string::npos) << "a section ends at the next heading";
}

TEST(RouteCheck, AScriptCitesOnlyWhatItsSectionTells) {
    struct Case {
        const char* what;
        const char* file;
        const char* script;
        const char* problem;  // empty: none
    };
    // The depths in a script's comments choose its sections: 07_door_again has no section 7, yet
    // 9.21 places it in section 2, where interruptor_7 is found and palo_salto_5 is not. A script
    // that cites no depth falls back on the number in its file name, so 05_lights asks for a
    // section 5. Only comments count, so `wait 12.75` is ignored, and so is "1.5 s" in a comment.
    const Case cases[] = {
        {"the section's depths and names", "01_awakening.script",
         "# over pulsador_palo_salto (3.54) to the post at 6.05\nkey down Up\nwait 4.5\n", ""},
        {"durations are no depths", "02_first_door.script", "# the camera shakes for 1.5 s, then 9.21\nwait 1.5\n", ""},
        {"the waits are not read", "02_first_door.script", "wait 12.75\n", ""},
        {"a depth past every section", "02_first_door.script", "# on to 400.50\n",
         "depth 400.50 is in no section of the guide"},
        {"a stretch numbered past its section", "07_door_again.script", "# back over interruptor_7 (9.21)\n", ""},
        {"a name of a section the script does not play", "07_door_again.script", "# at 9.21 over palo_salto_5\n",
         "palo_salto_5 is not in the guide's section 2"},
        {"a depth the section does not tell", "01_awakening.script", "# stop at 5.20\n",
         "depth 5.20 is not in the guide's section 1"},
        {"a name the section does not tell", "02_first_door.script", "# over interruptor_9\n",
         "interruptor_9 is not in the guide's section 2"},
        {"a section the guide lacks", "05_lights.script", "wait 1\n", "the guide has no section 5"},
        {"the title comes before any section", "00_title.script", "# the intro at 17.25\nwait 18\n", ""},
    };
    const auto sections = RouteCheck::ReadSections(kGuide);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The process id keeps test runs side by side out of each other's folder. All cases of one
        // run share the name, so the folder is emptied before each.
        const auto dir = std::filesystem::temp_directory_path() / ("inward_route_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before ReadScripts looks for it.
        std::ofstream(dir / c.file) << c.script;
        // A decoy: it cites a depth behind a # just as a script does, and ReadScripts has to pass
        // over it.
        std::ofstream(dir / "README.md") << "# 3.54 is no script\n";
        Problems problems;
        RouteCheck().Check(sections, RouteCheck::ReadScripts(dir), problems);
        // The first character is zero for an empty string, which marks a case that must give no
        // problem at all.
        if (*c.problem)
            EXPECT_TRUE(problems.Mentions(c.problem)) << Dump(problems);
        else
            EXPECT_TRUE(problems.Empty()) << Dump(problems);
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace inward::levellint
