/*
 * Process-wide support for the fuzz targets, which call it again for every input. Logging set-up
 * and the scratch folder sit in function-local statics, so their cost is paid once. A broken check
 * ends in abort(), which raises SIGABRT and leaves static destructors unrun.
 */
#include "FuzzSupport.h"

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>

namespace inward::fuzz {

namespace {

class Scratch {
public:
    Scratch() {
        path_ = std::filesystem::temp_directory_path() / ("inward_fuzz_" + std::to_string(::getpid()));
        std::error_code ignored;
        // An aborted run skips the destructor, so a folder left under a reused process id is
        // cleared first.
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_, ignored);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

void QuietLogs() {
    static const bool done = [] {
        const char* keep = std::getenv("INWARD_FUZZ_LOG");
        // Unset, or any value but "1", silences the log.
        if (!keep || std::string_view(keep) != "1")
            spdlog::set_default_logger(std::make_shared<spdlog::logger>("fuzz", std::make_shared<spdlog::sinks::null_sink_mt>()));
        return true;
    }();
    (void)done;
}

const std::filesystem::path& ScratchFolder() {
    static const Scratch scratch;
    return scratch.path();
}

bool WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ignored;
    // The error can be ignored: without the folder the open fails, and the stream then reports
    // false.
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void Fail(std::string_view what) {
    std::fprintf(stderr, "fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace inward::fuzz
