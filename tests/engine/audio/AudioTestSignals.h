// Small signals and measurements for the audio tests.
#pragma once

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

constexpr int kRate = 44100;

inline std::shared_ptr<engine::AudioClip> Tone(float hz, float seconds, float amplitude = 0.5f, int channels = 1) {
    const auto frames = std::size_t(seconds * kRate);
    std::vector<float> s(frames * std::size_t(channels));
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[i * std::size_t(channels) + std::size_t(c)] =
                amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hz * float(i) / float(kRate));
    return std::make_shared<engine::AudioClip>("tone", channels, kRate, std::move(s));
}

// Silence for `quiet` seconds, then a tone for `loud` seconds: played backwards the tone comes first.
inline std::shared_ptr<engine::AudioClip> QuietThenTone(float quiet, float loud, float hz = 440.0f) {
    const std::vector<float> tone = Tone(hz, loud)->samples();
    std::vector<float> s(std::size_t(quiet * kRate), 0.0f);
    s.insert(s.end(), tone.begin(), tone.end());
    return std::make_shared<engine::AudioClip>("quiet-then-tone", 1, kRate, std::move(s));
}

// Root mean square of one channel (0 left, 1 right) of interleaved stereo, over frames [from, to).
inline double Rms(const std::vector<float>& stereo, int channel, std::size_t from = 0, std::size_t to = ~std::size_t(0)) {
    const std::size_t frames = stereo.size() / 2;
    to = std::min(to, frames);
    if (to <= from) return 0.0;
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += double(stereo[i * 2 + std::size_t(channel)]) * stereo[i * 2 + std::size_t(channel)];
    return std::sqrt(sum / double(to - from));
}

// Amplitude of one frequency in the left channel (Goertzel).
inline double ToneLevel(const std::vector<float>& stereo, float hz) {
    const std::size_t n = stereo.size() / 2;
    const double w = 2.0 * std::numbers::pi * hz / kRate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double s0 = stereo[i * 2] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / double(n);
}

}  // namespace audiotest
