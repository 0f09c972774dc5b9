/*
 * Gives tests a private folder that lives as long as its object, swaps spdlog's default logger for
 * an in-memory one in the same scoped way, and moves whole files to and from strings. Destructors
 * undo what constructors set up, so cleanup also runs when a test returns early. The file helpers
 * throw when a file cannot be opened, which stops a test at the broken step.
 */
#include "StorageTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <algorithm>

namespace storage_test {

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "inward-app-XXXXXX").string();
    // mkdtemp fills in the X's inside the buffer itself, so pattern holds the real folder name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // Full owner access comes back first, because remove_all fails on a folder a test made
    // read-only.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> ScratchDir::Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Holds the latest 512 messages; older ones drop out of Lines and Contains.
LogCapture::LogCapture()
    : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512)), previous_(spdlog::default_logger()) {
    auto logger = std::make_shared<spdlog::logger>("capture", sink_);
    logger->set_pattern("%v");
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
}

// Nested captures must end in reverse order, or an outdated logger becomes the default again.
LogCapture::~LogCapture() { spdlog::set_default_logger(previous_); }

std::vector<std::string> LogCapture::Lines() const { return sink_->last_formatted(); }

bool LogCapture::Contains(const std::string& fragment) const {
    for (const auto& line : Lines()) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

std::string LogCapture::All() const {
    std::string all;
    for (const auto& line : Lines()) all += line;
    return all;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    in.seekg(0, std::ios::end);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string FixturePath(const std::string& name) { return std::string(INWARD_TEST_FIXTURES) + "/" + name; }

}  // namespace storage_test
