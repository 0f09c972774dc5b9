// Collects what the default logger writes while it lives, for tests that check a log line.
#pragma once

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>

// Swaps spdlog's process-wide default logger, so nested captures must end in reverse order for the
// right one to come back.
class LogCapture {
public:
    LogCapture() : previous_(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_);
        // Only the message itself is written, without time or level, so text() can be compared
        // directly.
        sink->set_pattern("%v");
        auto logger = std::make_shared<spdlog::logger>("capture", sink);
        // Lets even the lowest level through.
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    // A copy would restore the logger a second time.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return stream_.str(); }
    bool Contains(const std::string& line) const { return stream_.str().find(line) != std::string::npos; }

private:
    // The sink keeps a reference to this stream; the destructor takes the logger out of use before
    // the stream goes.
    std::ostringstream stream_;
    std::shared_ptr<spdlog::logger> previous_;
};
