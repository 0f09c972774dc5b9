// Plays a video file's pictures into a texture in step with real time (the intro), and reports its
// end once. A missing or broken file logs and reports the end at once.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

class VideoPlayer : public Behaviour {
public:
    static inline const std::vector<std::string> kExtensions = {".mp4", ".mkv", ".webm", ".ogv", ".avi", ".nut"};

    explicit VideoPlayer(GameObject& owner);

    // A resource path ("Videos/intro") or a file. onEnd may run inside this call.
    void Play(const std::string& path);
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds of the video shown so far.
    double time() const { return clock_; }

    // The current picture, and a sprite of it (for an Image or a SpriteRenderer).
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    std::function<void()> onEnd;

    void Update() override;

private:
    void Finish();

    VideoDecoder decoder_;
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Texture> pending_;  // the next decoded picture, not yet due
    double pendingTime_ = 0.0;
    bool pendingValid_ = false;
    double clock_ = 0.0;
    double endTime_ = 0.0;
    bool playing_ = false;
    bool ended_ = false;
};

}  // namespace engine
