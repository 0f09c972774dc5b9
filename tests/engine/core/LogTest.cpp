#include <gtest/gtest.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A process killed after a warning must leave it in the file: the line is on disk at once, with
// no shutdown and no later flush.
TEST(Log, WarningsAndWorseReachTheFileAtOnce) {
    const auto folder = std::filesystem::temp_directory_path() / ("inward_log_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    engine::Log::Init(folder, "info");
    spdlog::info("an ordinary line");
    spdlog::warn("the line before the crash");
    EXPECT_NE(Read(folder / "inward.log").find("the line before the crash"), std::string::npos);
    spdlog::error("an error line");
    EXPECT_NE(Read(folder / "inward.log").find("an error line"), std::string::npos);
    engine::Log::Shutdown();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("after_log_test"));
    std::filesystem::remove_all(folder);
}

}  // namespace
