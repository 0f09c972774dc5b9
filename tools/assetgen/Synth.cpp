/*
 * Renders sound into float buffers. A voice turns its start and length from seconds into frames,
 * computes one sample per frame and hands it to Audio::Add, which mixes it into what is there, so
 * voices may overlap and sums may pass 1 until Normalize scales them. Filters and the reverb
 * rewrite the whole buffer in place, so they belong after the voices they should colour. On looped
 * buffers they run twice and keep only the second pass, which starts from the state at the loop's
 * end.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace inward::assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Multiplies a linear rise by a linear fall, so ramps that overlap still meet without a jump: with
// length 1 and both ramps 0.6, t = 0.5 gives 0.833 * 0.833 = 0.694. A zero attack or release skips
// its ramp and its division.
double Env(double t, double length, double attack, double release) {
    if (t < 0 || t > length) {
        return 0;
    }
    double e = 1;
    if (attack > 0 && t < attack) {
        e = t / attack;
    }
    if (release > 0 && t > length - release) {
        e *= std::max(0.0, (length - t) / release);
    }
    return e;
}

int64_t FrameOf(double t) { return static_cast<int64_t>(std::llround(t * kSampleRate)); }

// Runs a per-channel filter over a buffer; loops are run twice so the state wraps round.
template <typename Step>
void Filter(Audio& a, Step step) {
    const size_t frames = a.Frames();
    for (int c = 0; c < a.channels; ++c) {
        double state[4] = {0, 0, 0, 0};
        const int passes = a.loop ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            // The first pass of a loop must leave the samples alone, or the second would filter an
            // already filtered signal.
            const bool write = pass == passes - 1;
            for (size_t i = 0; i < frames; ++i) {
                float& s = a.samples[i * static_cast<size_t>(a.channels) + static_cast<size_t>(c)];
                const double y = step(static_cast<double>(s), state);
                if (write) {
                    s = static_cast<float>(y);
                }
            }
        }
    }
}

}  // namespace

Audio::Audio(double seconds, int channelCount, bool isLoop) : channels(channelCount), loop(isLoop) {
    samples.assign(static_cast<size_t>(std::llround(seconds * kSampleRate)) * static_cast<size_t>(channelCount), 0.0f);
}

void Audio::Add(int64_t frame, float v, float pan) {
    const auto n = static_cast<int64_t>(Frames());
    if (n == 0) {
        return;
    }
    if (loop) {
        // The remainder keeps the sign of frame, hence the correction: in 100 frames, -1 stays -1
        // and becomes 99.
        frame %= n;
        if (frame < 0) {
            frame += n;
        }
    } else if (frame < 0 || frame >= n) {
        return;
    }
    const size_t base = static_cast<size_t>(frame) * static_cast<size_t>(channels);
    if (channels == 1) {
        samples[base] += v;
    } else {
        // Equal-power pan.
        const double a = (pan + 1) * kPi / 4;
        // Pan -1 gives angle 0 and sound on the left only, +1 the right only, and 0 gives both
        // sides about 0.707 of v, so the summed power stays v * v.
        samples[base] += static_cast<float>(v * std::cos(a));
        samples[base + 1] += static_cast<float>(v * std::sin(a));
    }
}

float Audio::Peak() const {
    float p = 0;
    for (float s : samples) {
        p = std::max(p, std::fabs(s));
    }
    return p;
}

// One gain for all samples keeps the stereo balance: a peak of 1.8 with a target of 0.9 halves
// everything. Near silence is left alone, since the gain would be huge or a division by zero.
void Audio::Normalize(double peak) {
    const float p = Peak();
    if (p <= 1e-9f) {
        return;
    }
    const auto k = static_cast<float>(peak / p);
    for (float& s : samples) {
        s *= k;
    }
}

void Audio::FadeEdges(double seconds) {
    // At most half the frames, so the two ramps never overlap; 0 skips the loop and the division
    // by n. Four frames with n = 2 get gains 0, 0.5, 0.5, 0.
    const size_t n = std::min(Frames() / 2, static_cast<size_t>(seconds * kSampleRate));
    for (size_t i = 0; i < n; ++i) {
        const auto k = static_cast<float>(static_cast<double>(i) / static_cast<double>(n));
        for (int c = 0; c < channels; ++c) {
            samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] *= k;
            samples[(Frames() - 1 - i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] *= k;
        }
    }
}

double Synth::MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// floor wraps negative phases upward, so -0.25 reads as 0.75. Triangle starts a cycle at its peak,
// 1, and reaches -1 halfway.
double Synth::Osc(Wave w, double phase) {
    const double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine: return std::sin(2 * kPi * p);
    case Wave::Saw: return 2 * p - 1;
    case Wave::Square: return p < 0.5 ? 1 : -1;
    case Wave::Triangle: return 4 * std::fabs(p - 0.5) - 1;
    }
    return 0;
}

void Synth::Pad(Audio& out, double t, double freq, double length, double level, double pan, double brightness) {
    const int64_t start = FrameOf(t);
    const int64_t n = FrameOf(length);
    // Shares of the length for short notes, capped for long ones: 2 s gives 0.7 and 0.9, 10 s
    // gives 1.2 and 1.6. Together they take at most 80% of the note.
    const double attack = std::min(length * 0.35, 1.2), release = std::min(length * 0.45, 1.6);
    const double detune[3] = {-0.006, 0.0, 0.0065};
    double lp = 0;
    const double cutoff = freq * (2 + 6 * brightness);
    const double k = 1 - std::exp(-2 * kPi * cutoff / kSampleRate);
    for (int64_t i = 0; i < n; ++i) {
        const double tt = static_cast<double>(i) / kSampleRate;
        double s = 0;
        for (double d : detune) {
            // The offset d * 13 spreads the starting phases of the detuned saws, so they do not
            // all jump at the same moment.
            s += Osc(Wave::Saw, freq * (1 + d) * tt + d * 13);
        }
        s = s / 3 + 0.5 * Osc(Wave::Sine, freq * 0.5 * tt);
        lp += k * (s - lp);
        const double e = Env(tt, length, attack, release);
        out.Add(start + i, static_cast<float>(lp * e * level), static_cast<float>(pan));
    }
}

void Synth::Pluck(Audio& out, double t, double freq, double length, double level, double pan, uint64_t seed) {
    Rng rng(seed);
    // The delay line holds one cycle, cut to whole samples: 440 Hz gives 100. At least 2, so idx
    // and next differ.
    const auto period = std::max<size_t>(2, static_cast<size_t>(kSampleRate / freq));
    std::vector<double> line(period);
    for (auto& v : line) {
        v = rng.Range(-1, 1);
    }
    // Soften the excitation so the pluck is warm rather than harsh.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 1; i < period; ++i) {
            line[i] = 0.5 * (line[i] + line[i - 1]);
        }
    }
    const int64_t start = FrameOf(t);
    const int64_t n = FrameOf(length);
    // Each cell is rewritten once per cycle, about length * freq times in all, and this factor
    // multiplied that often gives 0.001.
    const double decay = std::pow(0.001, 1.0 / (length * freq));  // about -60 dB at the end
    size_t idx = 0;
    for (int64_t i = 0; i < n; ++i) {
        const size_t next = (idx + 1) % period;
        const double v = line[idx];
        // Averaging with the sample due out next dulls the tone a little each round, so high
        // partials die first, as on a string (Karplus-Strong).
        line[idx] = decay * 0.5 * (line[idx] + line[next]);
        idx = next;
        const double tt = static_cast<double>(i) / kSampleRate;
        out.Add(start + i, static_cast<float>(v * level * Env(tt, length, 0.002, 0.05)), static_cast<float>(pan));
    }
}

void Synth::Bell(Audio& out, double t, double freq, double length, double level, double pan, double ratio) {
    const int64_t start = FrameOf(t);
    const int64_t n = FrameOf(length);
    for (int64_t i = 0; i < n; ++i) {
        const double tt = static_cast<double>(i) / kSampleRate;
        const double decay = std::exp(-tt * 4.5 / length);
        // The modulation fades faster than the loudness, so the strike is bright and the ring
        // turns purer.
        const double index = 2.2 * std::exp(-tt * 6 / length);
        const double mod = index * std::sin(2 * kPi * freq * ratio * tt);
        // The extra partial fades at twice the rate. The exact comparison works because 3.5 has an
        // exact binary form and is the default ratio.
        const double s = std::sin(2 * kPi * freq * tt + mod) * decay + 0.25 * std::sin(2 * kPi * freq * (ratio == 3.5 ? 2.01 : 2.0) * tt) * decay * decay;
        out.Add(start + i, static_cast<float>(s * level * Env(tt, length, 0.003, 0.05)), static_cast<float>(pan));
    }
}

void Synth::Bass(Audio& out, double t, double freq, double length, double level) {
    const int64_t start = FrameOf(t);
    const int64_t n = FrameOf(length);
    double lp = 0;
    const double k = 1 - std::exp(-2 * kPi * freq * 3 / kSampleRate);
    for (int64_t i = 0; i < n; ++i) {
        const double tt = static_cast<double>(i) / kSampleRate;
        const double s = 0.8 * std::sin(2 * kPi * freq * tt) + 0.35 * Osc(Wave::Saw, freq * tt);
        lp += k * (s - lp);
        out.Add(start + i, static_cast<float>(lp * level * Env(tt, length, 0.02, 0.2)), 0);
    }
}

void Synth::Kick(Audio& out, double t, double level) {
    const int64_t start = FrameOf(t);
    const int64_t n = FrameOf(0.35);
    double phase = 0;
    for (int64_t i = 0; i < n; ++i) {
        const double tt = static_cast<double>(i) / kSampleRate;
        const double f = 45 + 90 * std::exp(-tt * 25);
        // Summing the phase keeps the wave continuous while the pitch drops from 135 towards 45
        // Hz; multiplying f by tt would bend the pitch wrongly.
        phase += f / kSampleRate;
        out.Add(start + i, static_cast<float>(std::sin(2 * kPi * phase) * std::exp(-tt * 9) * level), 0);
    }
}

void Synth::Hat(Audio& out, double t, double level, uint64_t seed) {
    Rng rng(seed);
    const int64_t start = FrameOf(t);
    const int64_t n = FrameOf(0.08);
    double prev = 0;
    for (int64_t i = 0; i < n; ++i) {
        const double tt = static_cast<double>(i) / kSampleRate;
        const double w = rng.Range(-1, 1);
        const double hp = w - prev;
        prev = w;
        out.Add(start + i, static_cast<float>(hp * std::exp(-tt * 60) * level), 0.3f);
    }
}

void Synth::Thump(Audio& out, double t, double freq, double length, double level) {
    const int64_t start = FrameOf(t);
    const int64_t n = FrameOf(length);
    double phase = 0;
    for (int64_t i = 0; i < n; ++i) {
        const double tt = static_cast<double>(i) / kSampleRate;
        phase += freq * (1 + 0.6 * std::exp(-tt * 30)) / kSampleRate;
        // The first factor rises to 63% in 2.5 ms instead of starting with a step; the second has
        // fallen to 0.7% by the end.
        const double e = (1 - std::exp(-tt * 400)) * std::exp(-tt * 5.0 / length);
        out.Add(start + i, static_cast<float>(std::sin(2 * kPi * phase) * e * level), 0);
    }
}

void Synth::NoiseSweep(Audio& out, double t, double length, double f0, double f1, double q, double level, double attack,
                       uint64_t seed, double pan) {
    Rng rng(seed);
    const int64_t start = FrameOf(t);
    const int64_t n = FrameOf(length);
    double low = 0, band = 0;
    for (int64_t i = 0; i < n; ++i) {
        const double tt = static_cast<double>(i) / kSampleRate;
        const double x = tt / length;
        // Equal ratios in equal times: 200 to 800 Hz passes 400 halfway. f0 and f1 must both be
        // above zero, as in Tone.
        const double fc = f0 * std::pow(f1 / f0, x);
        // The cap holds f to about 1.08, because this state-variable filter becomes unstable when
        // its coefficient grows too large.
        const double f = 2 * std::sin(kPi * std::min(fc, 8000.0) / kSampleRate);
        const double in = rng.Range(-1, 1);
        low += f * band;
        const double high = in - low - band / q;
        band += f * high;
        // attack is a share of the length here, not seconds as in Tone; the tiny minimums guard
        // the divisions at 0 and 1.
        double e = x < attack ? x / std::max(attack, 1e-6) : std::pow(1 - (x - attack) / std::max(1 - attack, 1e-6), 1.5);
        e = std::clamp(e, 0.0, 1.0);
        out.Add(start + i, static_cast<float>(band * e * level), static_cast<float>(pan));
    }
}

void Synth::Tone(Audio& out, double t, double length, double f0, double f1, Wave w, double level, double attack,
                 double release, double pan) {
    const int64_t start = FrameOf(t);
    const int64_t n = FrameOf(length);
    double phase = 0;
    for (int64_t i = 0; i < n; ++i) {
        const double tt = static_cast<double>(i) / kSampleRate;
        const double f = f0 * std::pow(f1 / f0, tt / length);
        phase += f / kSampleRate;
        out.Add(start + i, static_cast<float>(Osc(w, phase) * level * Env(tt, length, attack, release)), static_cast<float>(pan));
    }
}

void Synth::LowPass(Audio& a, double cutoff) {
    const double k = 1 - std::exp(-2 * kPi * cutoff / kSampleRate);
    Filter(a, [k](double x, double* s) {
        // Two equal one-pole stages in a row, which cuts treble twice as steeply as one.
        s[0] += k * (x - s[0]);
        s[1] += k * (s[0] - s[1]);
        return s[1];
    });
}

void Synth::HighPass(Audio& a, double cutoff) {
    const double k = 1 - std::exp(-2 * kPi * cutoff / kSampleRate);
    Filter(a, [k](double x, double* s) {
        s[0] += k * (x - s[0]);
        return x - s[0];
    });
}

void Synth::Reverb(Audio& a, double size, double wet) {
    static constexpr std::array<int, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::array<int, 4> kAllpasses = {556, 441, 341, 225};
    // Runs from 0.70 to 0.97 for size 0 to 1; it must stay below 1 or the tail would never die
    // away.
    const double feedback = 0.70 + 0.27 * size;
    const double damp = 0.35 - 0.15 * size;
    const double scale = 0.7 + 0.8 * size;
    const size_t frames = a.Frames();
    if (frames == 0) {
        return;
    }
    for (int c = 0; c < a.channels; ++c) {
        // Longer delays on the second channel make its tail differ from the first, which widens
        // the sound.
        const int spread = c * 23;
        std::vector<std::vector<double>> combs, alls;
        std::vector<double> combLp(kCombs.size(), 0.0);
        for (int d : kCombs) {
            combs.emplace_back(static_cast<size_t>((d + spread) * scale), 0.0);
        }
        for (int d : kAllpasses) {
            alls.emplace_back(static_cast<size_t>((d + spread) * scale), 0.0);
        }
        std::vector<size_t> ci(combs.size(), 0), ai(alls.size(), 0);
        std::vector<float> dry(frames);
        for (size_t i = 0; i < frames; ++i) {
            dry[i] = a.samples[i * static_cast<size_t>(a.channels) + static_cast<size_t>(c)];
        }
        const int passes = a.loop ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            for (size_t i = 0; i < frames; ++i) {
                const double in = dry[i] * 0.015;
                double acc = 0;
                for (size_t k = 0; k < combs.size(); ++k) {
                    auto& line = combs[k];
                    const double y = line[ci[k]];
                    combLp[k] = y * (1 - damp) + combLp[k] * damp;
                    line[ci[k]] = in + combLp[k] * feedback;
                    ci[k] = (ci[k] + 1) % line.size();
                    acc += y;
                }
                for (size_t k = 0; k < alls.size(); ++k) {
                    auto& line = alls[k];
                    const double b = line[ai[k]];
                    line[ai[k]] = acc + b * 0.5;
                    acc = b - acc;
                    ai[k] = (ai[k] + 1) % line.size();
                }
                if (pass == passes - 1) {
                    // wet 0 returns the input unchanged; wet 1 gives half the input plus three
                    // times the tail.
                    a.samples[i * static_cast<size_t>(a.channels) + static_cast<size_t>(c)] =
                        static_cast<float>(dry[i] * (1 - wet * 0.5) + acc * wet * 3.0);
                }
            }
        }
    }
}

}  // namespace inward::assetgen
