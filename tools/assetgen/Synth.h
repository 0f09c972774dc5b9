// Synth: the sound toolkit of the asset build: a sample buffer, voices (pad, pluck, bell, bass,
// noise hits), filters and a reverb. Buffers marked as loops are rendered circularly (notes and
// reverb tails that run past the end wrap to the start), so they repeat without a click.
#pragma once

#include "Rng.h"

#include <cstdint>
#include <vector>

namespace inward::assetgen {

constexpr int kSampleRate = 44100;

struct Audio {
    int channels = 1;
    int rate = kSampleRate;
    bool loop = false;
    std::vector<float> samples;  // interleaved

    Audio() = default;
    Audio(double seconds, int channelCount, bool isLoop);
    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double Seconds() const { return static_cast<double>(Frames()) / kSampleRate; }
    // Adds v at frame f (wrapping for loops, dropped past the end otherwise), panned -1..1.
    void Add(int64_t frame, float v, float pan = 0);
    void Normalize(double peak);
    // Short fades at both ends of one-shots, so they never start or stop on a step.
    void FadeEdges(double seconds);
    float Peak() const;
};

enum class Wave { Sine, Saw, Square, Triangle };

class Synth {
public:
    static double Osc(Wave w, double phase);  // phase in cycles

    // Instruments: write into out starting at time t (seconds) with the given length and level.
    static void Pad(Audio& out, double t, double freq, double length, double level, double pan, double brightness);
    static void Pluck(Audio& out, double t, double freq, double length, double level, double pan, uint64_t seed);
    // FM bell; a whole-number ratio keeps the partials harmonic (a clear pitch), 3.5 rings like metal.
    static void Bell(Audio& out, double t, double freq, double length, double level, double pan, double ratio = 3.5);
    static void Bass(Audio& out, double t, double freq, double length, double level);
    static void Kick(Audio& out, double t, double level);
    static void Hat(Audio& out, double t, double level, uint64_t seed);
    static void Thump(Audio& out, double t, double freq, double length, double level);
    // Filtered noise with a band centre sweeping from f0 to f1 and an envelope shape.
    static void NoiseSweep(Audio& out, double t, double length, double f0, double f1, double q, double level,
                           double attack, uint64_t seed, double pan = 0);
    static void Tone(Audio& out, double t, double length, double f0, double f1, Wave w, double level, double attack,
                     double release, double pan = 0);

    // Effects in place.
    static void LowPass(Audio& a, double cutoff);
    static void HighPass(Audio& a, double cutoff);
    // Room reverb (Schroeder): size 0..1 (closed hall to open hall), wet 0..1.
    static void Reverb(Audio& a, double size, double wet);

    static double MidiToHz(double midi);
};

}  // namespace inward::assetgen
