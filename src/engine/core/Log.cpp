/*
 * Builds the process's default spdlog logger from a stderr sink and, given a folder, a rotating
 * file sink. If the file cannot be opened, logging goes on with stderr alone.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <system_error>
#include <vector>

namespace engine {

namespace {
std::filesystem::path g_file;
constexpr std::size_t kRunsKept = 5;
// Rotation also happens at this size, 8 MiB, so a long run can take up several of the kept files.
constexpr std::size_t kMaxBytes = 8u * 1024u * 1024u;
}  // namespace

void Log::Init(const std::filesystem::path& folder, const std::string& level) {
    std::vector<spdlog::sink_ptr> sinks;
    sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    // Cleared first, so currentFile() is empty unless the file sink opens.
    g_file.clear();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        try {
            // Rotating on open keeps one file per run: inward.log is this run, inward.1.log the one before.
            auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>((folder / "inward.log").string(),
                                                                               kMaxBytes, kRunsKept, true);
            sinks.push_back(file);
            g_file = folder / "inward.log";
        } catch (const spdlog::spdlog_ex& e) {
            fprintf(stderr, "Log file unavailable in %s: %s\n", folder.string().c_str(), e.what());
        }
    }
    auto logger = std::make_shared<spdlog::logger>("inward", sinks.begin(), sinks.end());
    logger->set_pattern("[%H:%M:%S.%e] %^%l%$ %v");
    // spdlog maps an unknown level name to off, which silences the logger.
    logger->set_level(spdlog::level::from_str(level));
    // Lower levels may stay buffered until a warning or Shutdown flushes them.
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(logger);
}

void Log::Shutdown() {
    if (auto logger = spdlog::default_logger()) logger->flush();
}

std::filesystem::path Log::currentFile() { return g_file; }

}  // namespace engine
