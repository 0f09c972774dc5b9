#include "engine/render/Animator.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

bool Animator::Play(const std::string& state) {
    const SpriteSheet::Clip* clip = sheet_ ? sheet_->FindClip(state) : nullptr;
    if (!clip || clip->frames.empty()) {
        spdlog::warn("Animator of {} has no state {}", gameObject().name(), state);
        return false;
    }
    clip_ = clip;
    state_ = state;
    time_ = 0.0f;
    lastFrame_ = -1;
    Advance(0.0f);
    return true;
}

float Animator::normalizedTime() const { return clip_ ? time_ / clip_->length() : 0.0f; }

bool Animator::finished() const { return clip_ && !clip_->loop && time_ >= clip_->length(); }

void Animator::Update() { Advance(scene().engine().time().deltaTime * speed); }

void Animator::Advance(float dt) {
    if (!clip_) return;
    time_ += std::max(0.0f, dt);
    const int count = int(clip_->frames.size());
    int reached = int(std::floor(time_ / clip_->frameDuration + 1e-4f));
    if (!clip_->loop) reached = std::min(reached, count - 1);
    // Every frame passed since the last call raises its events, in order, loops included.
    const SpriteSheet::Clip* clip = clip_;
    while (lastFrame_ < reached && clip_ == clip) {
        ++lastFrame_;
        const int inClip = lastFrame_ % count;
        for (const auto& e : clip->events)
            if (e.frame == inClip && onEvent) onEvent(e.function, e.intParameter);
    }
    if (clip_ == clip) Show();
}

void Animator::Show() {
    auto* renderer = gameObject().GetComponent<SpriteRenderer>();
    if (!renderer || !clip_ || lastFrame_ < 0) return;
    const int index = clip_->frames[std::size_t(lastFrame_ % int(clip_->frames.size()))];
    renderer->setSprite(sheet_->sprites()[std::size_t(index)]);
}

}  // namespace engine
