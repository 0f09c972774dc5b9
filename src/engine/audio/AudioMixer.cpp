/*
 * Keeps a fixed table of named decibel parameters and turns them into linear gains and send
 * amounts. Values change through SetFloat or a tween, and both raise revision_ only when the value
 * really differs, so a reader can compare revisions to learn whether gains need applying again.
 * Unknown names are refused without any change.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The order must match enum Index, which the gain functions use to index the table. Groups start
// at 0 dB, a gain of 1, and both sends start off.
AudioMixer::AudioMixer()
    : parameters_{{{"MasterVolume", 0.0f},
                   {"effectsVolume", 0.0f},
                   {"vocesVolume", 0.0f},
                   {"musicVolume", 0.0f},
                   {"SFX1", kSilenceDb},
                   {"LOWPASS", kSilenceDb}}} {}

int AudioMixer::IndexOf(const std::string& name) const {
    for (int i = 0; i < kCount; ++i)
        if (name == parameters_[std::size_t(i)].name) return i;
    return -1;
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
    const int i = IndexOf(name);
    if (i < 0 || !std::isfinite(value)) return false;
    auto& p = parameters_[std::size_t(i)];
    if (p.value != value) {
        p.value = value;
        ++revision_;
    }
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
    const int i = IndexOf(name);
    if (i < 0) return false;
    value = parameters_[std::size_t(i)].value;
    return true;
}

const void* AudioMixer::ParameterKey(const std::string& name) const {
    const int i = IndexOf(name);
    // The same address TweenFloat uses as its target, so it finds exactly that parameter's tweens.
    return i < 0 ? nullptr : &parameters_[std::size_t(i)];
}

TweenHandle AudioMixer::TweenFloat(Tweener& tweener, const std::string& name, float value, float duration) {
    const int i = IndexOf(name);
    if (i < 0) return {};
    Parameter* p = &parameters_[std::size_t(i)];
    return tweener.Value<float>(
        p, Ref<Object>(), [p] { return p->value; },
        [this, p](const float& v) {
            if (p->value == v) return;
            p->value = v;
            ++revision_;
        },
        value, duration);
}

float AudioMixer::DecibelsToLinear(float db) {
    // The formula would give 0.0001 at -80 dB; the cut makes it true silence. Above it, -20 dB
    // gives 0.1.
    if (db <= kSilenceDb) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

// Linear over 81 steps: -80 gives 0, -39.5 gives 0.5 and 1 gives 1.
float AudioMixer::SendAmount(float value) { return std::clamp((value - kSilenceDb) / (1.0f - kSilenceDb), 0.0f, 1.0f); }

float AudioMixer::GroupGain(AudioGroup group) const {
    const float master = DecibelsToLinear(parameters_[kMaster].value);
    switch (group) {
        case AudioGroup::Master: return master;
        case AudioGroup::Music: return master * DecibelsToLinear(parameters_[kMusic].value);
        case AudioGroup::Effects: return master * DecibelsToLinear(parameters_[kEffects].value);
        case AudioGroup::Voices: return master * DecibelsToLinear(parameters_[kVoices].value);
    }
    return master;
}

}  // namespace engine
