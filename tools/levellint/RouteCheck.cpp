/*
 * Compares the level guide with the playthrough scripts and reports where they disagree.
 * ReadSections cuts the guide's text into sections with a panel range, ReadScripts loads the
 * script files, and Check works on those two lists without touching the disk. Check looks only at
 * a script's comments: the depths cited there choose the sections it plays, and the level names
 * cited are then searched for in those sections. Sections that no script played are noted at the
 * end.
 */
#include "RouteCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace inward::levellint {

namespace {

// A depth met on panel order k lies in [2(k-1), 2k); buttons and limits are met a little before
// their panel (levellint's depth formulas), so the range opens this much earlier.
constexpr double kMetBefore = 4.0;

// Keeps what follows the first '#' of each line, so numbers and names in the commands themselves
// do not count as citations: "wait 2.5 # door at 19.5" leaves " door at 19.5".
std::string Comments(const std::string& script) {
    std::string out;
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line))
        if (const auto hash = line.find('#'); hash != std::string::npos) out += line.substr(hash + 1) + "\n";
    return out;
}

}  // namespace

std::vector<RouteCheck::Section> RouteCheck::ReadSections(const std::string& guide) {
    static const std::regex heading(R"(^## (\d+)\. (.*)$)");
    static const std::regex panels(R"(panels? (\d+)(?:-(\d+))?)");
    std::vector<Section> sections;
    std::istringstream lines(guide);
    std::string line;
    // The section now taking body lines, or null. It points into the vector, whose elements may
    // move on push_back, so it is set again after each push.
    Section* open = nullptr;
    while (std::getline(lines, line)) {
        std::smatch m;
        // Each "## " heading closes the open section, even one without number or panels, so its
        // lines do not run into the section before. A "### " line does not match and stays in the
        // body.
        if (line.rfind("## ", 0) == 0) open = nullptr;
        if (std::regex_match(line, m, heading)) {
            Section s;
            s.number = std::stoi(m[1].str());
            const std::string title = m[2].str();
            for (auto it = std::sregex_iterator(title.begin(), title.end(), panels); it != std::sregex_iterator();
                 ++it) {
                const int a = std::stoi((*it)[1].str());
                const int b = (*it)[2].matched ? std::stoi((*it)[2].str()) : a;
                // Here 0 means no panel seen yet. Several mentions widen one range: "panels 12-20,
                // panel 25" gives 12 to 25, the gap included.
                s.firstPanel = s.firstPanel == 0 ? a : std::min(s.firstPanel, a);
                s.lastPanel = std::max(s.lastPanel, b);
            }
            if (s.firstPanel == 0) continue;
            sections.push_back(s);
            open = &sections.back();
        }
        if (open) open->text += line + "\n";
    }
    return sections;
}

std::vector<RouteCheck::Script> RouteCheck::ReadScripts(const std::filesystem::path& folder) {
    std::vector<Script> scripts;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".script" || name.size() < 3 ||
            !std::isdigit(static_cast<unsigned char>(name[0])) || !std::isdigit(static_cast<unsigned char>(name[1])))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        scripts.push_back({name, std::stoi(name.substr(0, 2)), text.str()});
    }
    // Directory iteration has no specified order; sorting makes the problems come out in the same
    // order on every run.
    std::sort(scripts.begin(), scripts.end(), [](const Script& a, const Script& b) { return a.name < b.name; });
    return scripts;
}

void RouteCheck::Check(const std::vector<Section>& sections, const std::vector<Script>& scripts,
                       Problems& problems) const {
    // A depth: digits, a point, digits; one followed by "s" is a duration.
    static const std::regex depth(R"((\d+\.\d+)(\s*s\b)?)");
    // A match must begin with a letter, so a script's own name such as 04_lights is not taken for
    // a level name.
    static const std::regex levelName(R"(\b[A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_]*\b)");
    std::set<int> played;
    for (const Script& script : scripts) {
        const std::string place = "tests/playthrough/" + script.name;
        if (script.number == 0) continue;  // the intro and the title come before any section
        const std::string comments = Comments(script.text);
        // The sections the script plays: those its depths lie in (a stretch may walk on into the next).
        std::vector<const Section*> own;
        for (auto it = std::sregex_iterator(comments.begin(), comments.end(), depth); it != std::sregex_iterator();
             ++it) {
            if ((*it)[2].matched) continue;
            const std::string cited = (*it)[1].str();
            const double z = std::stod(cited);
            const Section* holding = nullptr;
            const Section* telling = nullptr;
            for (const Section& s : sections) {
                // Panels 12-20 cover 2 * 11 - 4 = 18 up to, but not including, 40. As ranges open
                // early, neighbours overlap: panels 1-11 end at 22, so depth 19.5 lies in both
                // sections.
                if (z < 2.0 * (s.firstPanel - 1) - kMetBefore || z >= 2.0 * s.lastPanel) continue;
                if (!holding) holding = &s;
                // The depth is searched as written, so "19.50" is not found where the guide says
                // "19.5". In an overlap, the section that cites the depth is preferred to the
                // first that merely holds it.
                if (!telling && s.text.find(cited) != std::string::npos) telling = &s;
            }
            if (!holding)
                problems.Add(place, fmt::format("depth {} is in no section of the guide", cited));
            else if (!telling)
                problems.Add(place, fmt::format("depth {} is not in the guide's section {}", cited, holding->number));
            // A depth missing from the text still counts its section as played, so one slip does
            // not also bring on the fallback by script number.
            if (const Section* s = telling ? telling : holding)
                if (std::find(own.begin(), own.end(), s) == own.end()) own.push_back(s);
        }
        // A script that cites no depth plays the section of its number.
        if (own.empty()) {
            const auto section = std::find_if(sections.begin(), sections.end(),
                                              [&](const Section& s) { return s.number == script.number; });
            if (section == sections.end()) {
                problems.Add(place, fmt::format("the guide has no section {}", script.number));
                // With no section to search, the script's level names are left unchecked.
                continue;
            }
            own.push_back(&*section);
        }
        for (const Section* s : own) played.insert(s->number);
        // The set reports a name once per script, however often the comments repeat it.
        std::set<std::string> names;
        for (auto it = std::sregex_iterator(comments.begin(), comments.end(), levelName); it != std::sregex_iterator();
             ++it)
            names.insert((*it)[0].str());
        for (const std::string& name : names)
            if (std::none_of(own.begin(), own.end(),
                             [&](const Section* s) { return s->text.find(name) != std::string::npos; }))
                problems.Add(place, fmt::format("{} is not in the guide's section {}", name, own.front()->number));
    }
    for (const Section& s : sections)
        if (!played.count(s.number)) problems.Note(fmt::format("section {} of the guide has no script yet", s.number));
}

}  // namespace inward::levellint
