// levellint: checks the shipped level, its texts and (with a manifest) its resources.
// Exit status 0 when no problem is found, 1 otherwise, 2 on bad usage.
#include <fstream>
#include <iostream>
#include <sstream>
#include <map>
#include <string>

#include "LevelLint.h"
#include "RouteCheck.h"

namespace {

const char* const kUsage =
    "usage: levellint [--assets DIR] [--dataf FILE] [--datap FILE] [--texts DIR] [--manifest FILE] [--windows]\n"
    "  --assets    folder holding Levels/ and Textos/ (default: the repository's assets)\n"
    "  --dataf     panel document (default <assets>/Levels/dataf.json)\n"
    "  --datap     puzzle document (default <assets>/Levels/datap.json)\n"
    "  --texts     folder of the textos-<code>.xml files (default <assets>/Textos)\n"
    "  --manifest  the asset build's manifest.json; without it resources and the windows of buttons\n"
    "              are not checked\n"
    "  --windows   also print the depth window of every button, limit and door (the level guide's table)\n"
    "  --guide     the level guide (docs/LEVEL_JOURNEY.md) and\n"
    "  --playthrough  the folder of the playthrough scripts: both tell the same route\n";

}  // namespace

// Reads the options, runs the level checks, prints the windows if asked, then compares guide and
// scripts when both are given. All checks report into one Problems, which is printed at the end
// and decides the exit status.
int main(int argc, char** argv) {
    using inward::levellint::LevelLint;
    // A handful of options with values; a small loop says more than a parser would.
    std::map<std::string, std::string> options = {{"--assets", INWARD_LEVELLINT_ASSETS}};
    bool windows = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help ends the run at once, so arguments after it are not looked at.
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--windows") {
            windows = true;
            continue;
        }
        // The next argument is taken as the value whatever it looks like: "--dataf --windows"
        // names a file "--windows". An option standing last has no value and is refused.
        const bool known =
            arg == "--assets" || arg == "--dataf" || arg == "--datap" || arg == "--texts" || arg == "--manifest" ||
            arg == "--guide" || arg == "--playthrough";
        if (!known || i + 1 >= argc) {
            std::cerr << "levellint: " << (known ? "missing value for " : "unknown option ") << arg << '\n' << kUsage;
            return 2;
        }
        // Steps over the value as well; when an option is repeated, the last value wins.
        options[arg] = argv[++i];
    }
    // The defaults are derived only after all arguments are read, so a single path given before
    // --assets still overrides the one taken from that folder.
    auto inputs = LevelLint::FromAssets(options["--assets"]);
    if (options.count("--dataf")) {
        inputs.dataf = options["--dataf"];
    }
    if (options.count("--datap")) {
        inputs.datap = options["--datap"];
    }
    if (options.count("--texts")) {
        inputs.texts = options["--texts"];
    }
    if (options.count("--manifest")) {
        inputs.manifest = options["--manifest"];
    }
    inward::levellint::Problems problems;
    LevelLint lint;
    lint.Run(inputs, problems);
    // The windows are read from lint after Run, and are printed whether or not it found problems.
    if (windows) inward::levellint::ReachWindows::Print(lint.Windows(), std::cout);
    // Each count is 0 or 1, so they differ exactly when one option is given without the other.
    // This return comes before the problems are printed.
    if (options.count("--guide") != options.count("--playthrough")) {
        std::cerr << "levellint: --guide and --playthrough go together\n" << kUsage;
        return 2;
    }
    if (options.count("--guide")) {
        std::ifstream guide(options["--guide"], std::ios::binary);
        std::stringstream text;
        text << guide.rdbuf();
        // A guide that cannot be opened leaves the text empty. The check still runs, so each
        // script numbered above 00 then adds problems of its own for want of sections.
        if (!guide) problems.Add(options["--guide"], "cannot be read");
        using inward::levellint::RouteCheck;
        RouteCheck().Check(RouteCheck::ReadSections(text.str()), RouteCheck::ReadScripts(options["--playthrough"]),
                           problems);
    }
    problems.Print(std::cout);
    return problems.Empty() ? 0 : 1;
}
