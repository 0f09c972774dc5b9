/*
 * Turns elapsed time into clip frames, frame events and sprites. Play picks a clip and rewinds it;
 * Update feeds scaled time to Advance, which raises the events of the frames reached and lets Show
 * set the sprite. SetBool stores a parameter and may start another state through Play. Event
 * callbacks can call Play too, so Advance has to cope with the clip changing under it.
 */
#include "engine/render/Animator.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// On failure the clip already playing is left untouched.
bool Animator::Play(const std::string& state) {
    const SpriteSheet::Clip* clip = sheet_ ? sheet_->FindClip(state) : nullptr;
    if (!clip || clip->frames.empty()) {
        spdlog::warn("Animator of {} has no state {}", gameObject().name(), state);
        return false;
    }
    clip_ = clip;
    state_ = state;
    time_ = 0.0f;
    // With -1, the Advance(0) below finds frame 0 newly reached, so its events and sprite come out
    // before Play returns.
    lastFrame_ = -1;
    Advance(0.0f);
    return true;
}

void Animator::AddTransition(const std::string& from, const std::string& to, const std::string& parameter, bool value) {
    transitions_.push_back({from, to, parameter, value});
}

void Animator::SetBool(const std::string& parameter, bool value) {
    bool found = false;
    for (auto& [name, v] : bools_)
        if (name == parameter) {
            v = value;
            found = true;
        }
    if (!found) bools_.emplace_back(parameter, value);
    // Conditions are tested only here, even if the value did not change; the first match in order
    // of adding wins.
    for (const Transition& t : transitions_)
        if (t.parameter == parameter && t.value == value && (t.from.empty() || t.from == state_) && t.to != state_) {
            // Play may raise events whose callback adds transitions, so the loop must not go on
            // after it.
            Play(t.to);
            break;
        }
}

bool Animator::GetBool(const std::string& parameter) const {
    for (const auto& [name, v] : bools_)
        if (name == parameter) return v;
    return false;
}

float Animator::normalizedTime() const { return clip_ ? time_ / clip_->length() : 0.0f; }

bool Animator::finished() const { return clip_ && !clip_->loop && time_ >= clip_->length(); }

void Animator::Update() { Advance(scene().engine().time().deltaTime * speed); }

void Animator::Advance(float dt) {
    if (!clip_) return;
    time_ += std::max(0.0f, dt);
    const int count = int(clip_->frames.size());
    // The small addition absorbs rounding: at 0.1 s a frame, 0.299995 s gives 2.99995, which still
    // counts as frame 3.
    int reached = int(std::floor(time_ / clip_->frameDuration + 1e-4f));
    if (!clip_->loop) reached = std::min(reached, count - 1);
    // Every frame passed since the last call raises its events, in order, loops included.
    const SpriteSheet::Clip* clip = clip_;
    // Both counters run on through loops: with 4 frames, going from 3 to 5 plays clip frames 0 and
    // 1.
    while (lastFrame_ < reached && clip_ == clip) {
        ++lastFrame_;
        const int inClip = lastFrame_ % count;
        for (const auto& e : clip->events)
            if (e.frame == inClip && onEvent) onEvent(e.function, e.intParameter);
    }
    // If a callback switched clips, its Play has already shown the new one.
    if (clip_ == clip) Show();
}

void Animator::Show() {
    auto* renderer = gameObject().GetComponent<SpriteRenderer>();
    if (!renderer || !clip_ || lastFrame_ < 0) return;
    const int index = clip_->frames[std::size_t(lastFrame_ % int(clip_->frames.size()))];
    renderer->setSprite(sheet_->sprites()[std::size_t(index)]);
}

}  // namespace engine
