/*
 * Plays a video against a clock that advances by unscaled frame time. Play finds and opens the
 * file and shows its first picture; Update then decodes one picture ahead into pending_ and swaps
 * it into texture_ when it is due. Failures in Play and the normal end both go through Finish,
 * which calls onEnd once per Play, while Stop ends playback without calling it.
 */
#include "engine/video/VideoPlayer.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"

namespace engine {

VideoPlayer::VideoPlayer(GameObject& owner)
    : Behaviour(owner), texture_(std::make_shared<Texture>(1, 1)), sprite_(std::make_shared<Sprite>()), pending_(std::make_shared<Texture>()) {
    sprite_->texture = texture_;
    sprite_->rect = glm::vec4(0, 0, 1, 1);
}

void VideoPlayer::Play(const std::string& path) {
    Stop();
    ended_ = false;
    clock_ = 0.0;
    std::filesystem::path file = path;
    std::error_code ec;
    // A path that names an existing file is used directly, before the resource lookup. The
    // error_code overload reports a failed check as false instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        Resources* resources = scene().engine().Find<Resources>();
        auto found = resources ? resources->Resolve(path, kExtensions) : std::nullopt;
        if (!found) {
            spdlog::warn("Video {} not found; skipping it", path);
            Finish();
            return;
        }
        file = *found;
    }
    if (!decoder_.Open(file)) {
        spdlog::warn("Video {} cannot be played ({}); skipping it", file.string(), decoder_.error());
        Finish();
        return;
    }
    auto first = decoder_.Next(*texture_);
    if (!first) {
        spdlog::warn("Video {} has no pictures; skipping it", file.string());
        Finish();
        return;
    }
    // Timestamps may not start at zero: the first picture shows at once.
    clock_ = *first;
    endTime_ = *first + decoder_.frameDuration();
    sprite_->rect = glm::vec4(0, 0, texture_->width(), texture_->height());
    // A picture 1080 pixels high gets 108 pixels per unit.
    sprite_->pixelsPerUnit = float(texture_->height()) / 10.0f;  // ten units tall: a camera of size 5
    pendingValid_ = false;
    playing_ = true;
}

void VideoPlayer::Stop() {
    playing_ = false;
    pendingValid_ = false;
    decoder_.Close();
}

void VideoPlayer::Finish() {
    playing_ = false;
    decoder_.Close();
    if (ended_) return;
    // Set before onEnd, because the callback may call Play, which clears the flag for the new
    // video.
    ended_ = true;
    if (onEnd) onEnd();
}

void VideoPlayer::Update() {
    if (!playing_) return;
    clock_ += scene().engine().time().unscaledDeltaTime;
    // Show the latest picture that is due; skip those a slow frame missed.
    for (;;) {
        // With pictures at 0.04, 0.08 and 0.12 s and the clock at 0.10, the first two are swapped
        // in, the second staying visible, and the third waits in pending_ for a later update.
        if (!pendingValid_) {
            auto t = decoder_.Next(*pending_);
            if (!t) break;
            pendingTime_ = *t;
            pendingValid_ = true;
        }
        if (pendingTime_ > clock_ + 1e-6) break;
        // Swaps the contents, not the pointers, so the sprite and others holding texture_ see the
        // new picture, and the old one becomes the next decode target.
        std::swap(*texture_, *pending_);
        texture_->pixels();  // a new revision: the renderer uploads it again
        endTime_ = pendingTime_ + decoder_.frameDuration();
        pendingValid_ = false;
    }
    // Nothing pending here means the decoder has run out. The last picture still gets its full
    // duration: shown at 0.08 s with 0.04 s per frame, it ends at 0.12.
    if (!pendingValid_ && clock_ + 1e-6 >= endTime_) Finish();
}

}  // namespace engine
