// Captures what the default logger writes while it lives, so that tests can see the log lines.
#pragma once

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>

namespace stage_test {

class LogCapture {
public:
    // Keeps the last 256 lines; older ones are overwritten. Level trace lets lines of every
    // severity through.
    LogCapture()
        : _sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)), _previous(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("capture", _sink);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    // Puts the earlier logger back, so nested captures must end in reverse order.
    ~LogCapture() { spdlog::set_default_logger(_previous); }
    // A copy would restore the earlier logger while the other still captures.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string All() const {
        std::string text;
        // Each formatted line already ends with its line break.
        for (const auto& line : _sink->last_formatted()) text += line;
        return text;
    }
    bool Contains(const std::string& fragment) const { return All().find(fragment) != std::string::npos; }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> _sink;
    std::shared_ptr<spdlog::logger> _previous;
};

}  // namespace stage_test
