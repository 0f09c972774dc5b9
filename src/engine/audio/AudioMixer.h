// Mixer groups (master, music, effects, voices) and the named parameters that drive them, in
// decibels. -80 dB or less is silence. "LOWPASS" and "SFX1" are effect sends: -80 is off, 1 is
// fully on, values between blend.
#pragma once

#include <array>
#include <string>

#include "engine/tween/Tweener.h"

namespace engine {

enum class AudioGroup { Master, Music, Effects, Voices };

class AudioMixer {
public:
    static constexpr float kSilenceDb = -80.0f;

    AudioMixer();

    // False (and nothing changes) for a name the mixer does not expose.
    bool SetFloat(const std::string& name, float value);
    bool GetFloat(const std::string& name, float& value) const;
    // Tweens a parameter from its current value; the tween's target key is the parameter.
    TweenHandle TweenFloat(Tweener& tweener, const std::string& name, float value, float duration);
    // Key of a parameter's tweens (for Tweener::Kill), null for an unknown name.
    const void* ParameterKey(const std::string& name) const;

    // Linear gain of a group, the master included.
    float GroupGain(AudioGroup group) const;
    // 0 to 1: how much of the low-pass lies on music and effects, and of the voice effect on voices.
    float lowPassAmount() const { return SendAmount(parameters_[kLowPass].value); }
    float voiceEffectAmount() const { return SendAmount(parameters_[kVoiceEffect].value); }
    // Changes whenever any parameter changes (sources re-apply their gains then).
    unsigned revision() const { return revision_; }

    static float DecibelsToLinear(float db);

private:
    enum Index { kMaster, kEffects, kVoices, kMusic, kVoiceEffect, kLowPass, kCount };
    struct Parameter {
        const char* name;
        float value;
    };
    int IndexOf(const std::string& name) const;
    static float SendAmount(float value);

    std::array<Parameter, kCount> parameters_;
    unsigned revision_ = 0;
};

}  // namespace engine
