// Screenshots of a headless run: on the first request it makes a window-less GL context and a
// renderer that draws only when asked, then draws the current scene into a picture and saves it.
// Until then the run uses no GL at all.
#pragma once

#include <filesystem>
#include <memory>

namespace engine {

class Engine;
class OffscreenContext;
class RenderSystem;

class OffscreenCapture {
public:
    OffscreenCapture(Engine& engine, int width = 1920, int height = 1080);
    ~OffscreenCapture();
    OffscreenCapture(const OffscreenCapture&) = delete;
    OffscreenCapture& operator=(const OffscreenCapture&) = delete;

    // False (and a log line) when there is no GL or the file cannot be written.
    bool Save(const std::filesystem::path& file);

private:
    Engine& engine_;
    int width_, height_;
    std::unique_ptr<OffscreenContext> context_;
    RenderSystem* renderer_ = nullptr;
    bool failed_ = false;
};

}  // namespace engine
