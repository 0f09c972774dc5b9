// A GL 3.3 core context without any window or display (EGL on Mesa's surfaceless platform), for
// tests, benchmarks and screenshots of headless runs. Draw into a RenderTarget.
#pragma once

#include <string>

namespace engine {

class OffscreenContext {
public:
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    // Why there is no context, when there is none.
    const std::string& error() const { return error_; }
    void MakeCurrent();

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    std::string error_;
};

}  // namespace engine
