// What the game asks of the application as a whole: frame pacing, the per-user data folder, the system
// language, focus changes. The host fills it in and acts on it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/SystemLanguage.h"

namespace engine {

class Application : public EngineSystem {
public:
    explicit Application(Engine& engine) : EngineSystem(engine) {}

    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // 0: no vertical sync.
    int vSyncCount() const { return vSyncCount_; }
    void setVSyncCount(int count) { vSyncCount_ = count; }

    // The per-user folder for saved data (no trailing slash).
    const std::string& persistentDataPath() const { return persistentDataPath_; }
    void setPersistentDataPath(std::string path) { persistentDataPath_ = std::move(path); }

    SystemLanguage systemLanguage() const { return systemLanguage_; }
    void setSystemLanguage(SystemLanguage language) { systemLanguage_ = language; }

    bool isFocused() const { return focused_; }
    // Called by the host; listeners hear every change.
    void SetFocus(bool focused);
    void AddFocusListener(std::function<void(bool)> listener) { focusListeners_.push_back(std::move(listener)); }

private:
    int targetFrameRate_ = -1;
    int vSyncCount_ = 1;
    std::string persistentDataPath_;
    SystemLanguage systemLanguage_ = SystemLanguage::Unknown;
    bool focused_ = true;
    std::vector<std::function<void(bool)>> focusListeners_;
};

}  // namespace engine
