// inward_assetgen: builds every resource of the game into the asset folder.
#include "Generator.h"

#include <sched.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Cores this process may use (the build may be pinned with taskset).
int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Counting the affinity mask makes a process pinned to two cores get 2, whatever the machine
    // has. If the call fails, the hardware count takes over; that may be 0, so it is raised to at
    // least 1.
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void Usage() {
    std::fprintf(stderr,
                 "usage: inward_assetgen --source DIR --out DIR [--cache DIR] [--jobs N] [--panel-size PX]\n"
                 "                       [--only GROUP]... [--no-contact-sheet]\n");
}

}  // namespace

// Plain argument parsing: CLI11's headers trip g++ 12's null-dereference warning under -Werror.
int main(int argc, char** argv) {
    inward::assetgen::GeneratorOptions opt;
    std::string source, out, cache;
    int jobs = 0;
    bool noSheet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Advancing i here makes the loop step over the value it has just consumed. With nothing
        // left on the line it returns false and leaves dst alone. The next word is taken as it
        // stands, even if it begins with dashes.
        const auto value = [&](std::string& dst) {
            if (i + 1 >= argc) {
                return false;
            }
            dst = argv[++i];
            return true;
        };
        std::string v;
        bool ok = true;
        if (a == "--source") ok = value(source);
        else if (a == "--out") ok = value(out);
        else if (a == "--cache") ok = value(cache);
        else if (a == "--jobs") { ok = value(v); jobs = ok ? std::atoi(v.c_str()) : 0; }
        else if (a == "--panel-size") { ok = value(v); opt.panelSize = ok ? std::max(64, std::atoi(v.c_str())) : 0; }
        else if (a == "--only") { ok = value(v); opt.only.insert(v); }
        else if (a == "--no-contact-sheet") noSheet = true;
        else ok = false;
        if (!ok) {
            Usage();
            return 2;
        }
    }
    if (source.empty() || out.empty()) {
        Usage();
        return 2;
    }
    opt.source = source;
    opt.out = out;
    // The default cache sits beside the output folder: --out build/assets gives
    // build/assetgen-cache.
    opt.cache = cache.empty() ? std::filesystem::path(out).parent_path() / "assetgen-cache" : std::filesystem::path(cache);
    // Text that atoi cannot read gives 0, so a bad or negative --jobs ends up with the usable core
    // count.
    opt.jobs = jobs > 0 ? jobs : UsableCores();
    opt.contactSheet = !noSheet;
    spdlog::set_pattern("%v");
    inward::assetgen::Generator generator(opt);
    const int failures = generator.Run();
    // Status 1 means some resource failed, while 2 is kept for a wrong command line.
    return failures == 0 ? 0 : 1;
}
