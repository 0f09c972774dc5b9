/*
 * Synthesises the program's sounds from recipes in code: effects, ambiences, heartbeats, single
 * notes and music loops. A recipe lays out a buffer of fixed length, mixes Synth voices into it,
 * may filter it and add reverb, and sets the peak last, because the earlier steps change the
 * level. ManagerClip and MusicLoop pick a recipe by exact name, while ObjectClip searches a key
 * for keywords. A name or key that matches nothing logs a warning and still returns a buffer, so
 * the caller can go on.
 */
#include "SoundBank.h"

#include "Rng.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace inward::assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::string Lower(std::string s) {
    // The unsigned char parameter matters: a byte above 127 could otherwise reach tolower as a
    // negative number, which is undefined.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool Has(const std::string& s, const char* w) { return s.find(w) != std::string::npos; }

double Hz(double midi) { return Synth::MidiToHz(midi); }

// A one-channel buffer that is not a loop, so Finish will fade its edges.
Audio Shot(double seconds) { return Audio(seconds, 1, false); }

// Last step of the recipes. Because the peak is set here, the levels given to the voices inside a
// recipe count only relative to each other; to make a whole clip louder, change the peak.
Audio Finish(Audio a, double peak = 0.8) {
    // A fade on a loop would leave a dip at the seam where the end meets the start.
    if (!a.loop) {
        a.FadeEdges(0.004);
    }
    a.Normalize(peak);
    return a;
}

// Footstep: heel thump and a scuff; open halls ring longer.
Audio Step(bool open) {
    // The open step gets the longer buffer so that its stronger reverb has room to die away.
    Audio a = Shot(open ? 1.2 : 0.5);
    Synth::Thump(a, 0.0, 70, 0.12, 0.9);
    Synth::NoiseSweep(a, 0.0, 0.09, 1800, 600, 0.8, 0.6, 0.05, open ? 11 : 12);
    Synth::Reverb(a, open ? 0.85 : 0.25, open ? 0.55 : 0.25);
    return Finish(a, 0.7);
}

// The order of the pitches gives the direction: 900 to 1400 rises, 1100 to 700 falls. The last
// argument works as a switch: anything above 0 adds a second tick at 0.09 s, and its size changes
// nothing.
Audio Click(double pitch0, double pitch1, double extra) {
    Audio a = Shot(0.35);
    // The start pitch doubles as the noise seed, so clicks that start on different pitches also
    // get different noise.
    Synth::NoiseSweep(a, 0, 0.02, 5000, 3000, 1.5, 0.9, 0.05, static_cast<uint64_t>(pitch0));
    Synth::Tone(a, 0.005, 0.09, pitch0, pitch1, Wave::Triangle, 0.45, 0.002, 0.06);
    if (extra > 0) {
        Synth::NoiseSweep(a, 0.09, 0.02, 4000, 2500, 1.5, 0.6, 0.05, 77);
    }
    Synth::Reverb(a, 0.3, 0.2);
    return Finish(a, 0.75);
}

Audio LightSwitch(bool on) {
    Audio a = Shot(0.9);
    Synth::NoiseSweep(a, 0, 0.025, 6000, 3500, 2, 0.8, 0.05, on ? 5 : 6);
    // Mains hum of the lamp, rising or dying.
    Synth::Tone(a, 0.02, 0.8, 100, 100, Wave::Saw, 0.12, on ? 0.25 : 0.0, on ? 0.3 : 0.7);
    // Same envelope as the 100 Hz layer, one octave up, so both parts of the hum rise or die
    // together.
    Synth::Tone(a, 0.02, 0.8, 200, 200, Wave::Sine, 0.1, on ? 0.25 : 0.0, on ? 0.3 : 0.7);
    Synth::Reverb(a, 0.3, 0.2);
    return Finish(a, 0.7);
}

Audio Chime(std::vector<double> midis, double spacing, double length, double level) {
    // Leaves time after the last bell. Four notes 0.07 s apart with a length of 1.0 give 2.08 s;
    // the last bell starts at 0.21 s and runs to 1.21 s, which leaves 0.87 s for the reverb.
    Audio a = Shot(spacing * static_cast<double>(midis.size()) + length + 0.8);
    for (size_t i = 0; i < midis.size(); ++i) {
        Synth::Bell(a, static_cast<double>(i) * spacing, Hz(midis[i]), length, level, 0);
    }
    Synth::Reverb(a, 0.6, 0.35);
    return Finish(a, 0.75);
}

Audio DoorWood(bool open) {
    Audio a = Shot(1.8);
    // Creak: a rough saw whose pitch wavers, through a band filter.
    Audio creak = Shot(1.8);
    Rng rng(open ? 31 : 32);
    double phase = 0;
    for (size_t i = 0; i < creak.Frames(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The two sines and the jitter move the pitch by at most 108 Hz, so opening stays between
        // 72 and 288 Hz and closing between 122 and 338 Hz.
        const double f = (open ? 180 : 230) + 60 * std::sin(t * 7) + 40 * std::sin(t * 23) + rng.Range(-8, 8);
        // The phase is summed step by step because the pitch keeps changing; computing it as f * t
        // would make it jump between samples.
        phase += f / kSampleRate;
        // Opening swells for 0.25 s, where it reaches 1 - 0.25 / 1.4 = 0.82, and is silent from
        // 1.4 s. Closing starts at full level and is silent from 0.6 s.
        const double env = open ? std::min(1.0, t * 4) * std::max(0.0, 1 - t / 1.4) : std::max(0.0, 1 - t / 0.6);
        creak.samples[i] = static_cast<float>(Synth::Osc(Wave::Saw, phase) * env * 0.25);
    }
    // The creak is filtered in its own buffer before the mix, so the 250 Hz high pass cannot strip
    // the 55 Hz thump added later.
    Synth::LowPass(creak, 1400);
    Synth::HighPass(creak, 250);
    // One index serves both buffers only because they have the same length and one channel each.
    // Change the two lengths together, or a shorter creak is read past its end.
    for (size_t i = 0; i < a.Frames(); ++i) {
        a.samples[i] += creak.samples[i];
    }
    // The thump lands just before the creak runs out, at 1.35 of 1.4 s or at 0.55 of 0.6 s.
    Synth::Thump(a, open ? 1.35 : 0.55, 55, 0.3, open ? 0.5 : 1.0);
    Synth::Reverb(a, 0.6, 0.35);
    return Finish(a, 0.8);
}

Audio DoorScale(bool open) {
    Audio a = Shot(2.0);
    // Closing is the opening sweep turned round, 2500 down to 200 Hz, and its bell rings an octave
    // lower, 67 instead of 79.
    Synth::NoiseSweep(a, 0, 1.4, open ? 200 : 2500, open ? 2500 : 200, 3, 0.8, 0.6, open ? 41 : 42);
    Synth::Bell(a, open ? 1.2 : 1.3, Hz(open ? 79 : 67), 0.7, 0.35, 0);
    Synth::Reverb(a, 0.7, 0.4);
    return Finish(a, 0.75);
}

Audio Whoosh(double length, double f0, double f1, uint64_t seed, double level = 0.9) {
    // The extra half second holds the reverb after the sweep has ended.
    Audio a = Shot(length + 0.5);
    Synth::NoiseSweep(a, 0, length, f0, f1, 1.2, level, 0.3, seed);
    Synth::Reverb(a, 0.5, 0.3);
    return Finish(a, 0.7);
}

Audio Rumble(double length, bool ring) {
    Audio a = Shot(length + 0.8);
    Synth::NoiseSweep(a, 0, length, 80, ring ? 220 : 140, 2, 1.0, 0.25, ring ? 51 : 52);
    Synth::Tone(a, 0, length, ring ? 90 : 55, ring ? 120 : 70, Wave::Sine, 0.5, 0.2, 0.4);
    if (ring) {
        // Eight ticks spread evenly over the turn: for a length of 1 s they fall every 0.125 s,
        // the last at 0.875 s. Each has its own seed, 60 to 67, so they do not sound like copies.
        for (int i = 0; i < 8; ++i) {
            Synth::NoiseSweep(a, i * length / 8, 0.03, 3000, 2000, 3, 0.5, 0.05, static_cast<uint64_t>(60 + i));
        }
    }
    Synth::Reverb(a, 0.7, 0.35);
    return Finish(a, 0.8);
}

Audio Teleport(bool enter) {
    Audio a = Shot(1.6);
    Synth::Tone(a, 0, 1.1, enter ? 220 : 1400, enter ? 1400 : 220, Wave::Sine, 0.4, 0.05, 0.3);
    // Slightly off the first tone so that the pair beats. On entering, the gap grows from 3 Hz
    // (220 against 223) to 11 Hz (1400 against 1411).
    Synth::Tone(a, 0, 1.1, enter ? 223 : 1407, enter ? 1411 : 223, Wave::Triangle, 0.25, 0.05, 0.3);
    Synth::NoiseSweep(a, 0, 1.0, enter ? 400 : 4000, enter ? 4000 : 400, 4, 0.4, 0.4, enter ? 71 : 72);
    // Leaving ends with a short rising blip, placed where the falling sweeps run out.
    if (!enter) {
        Synth::Tone(a, 1.0, 0.12, 500, 1200, Wave::Sine, 0.5, 0.005, 0.08);
    }
    Synth::Reverb(a, 0.7, 0.45);
    return Finish(a, 0.75);
}

Audio Neon(bool strong) {
    Audio a = Shot(strong ? 0.9 : 0.5);
    Rng rng(strong ? 81 : 82);
    double phase = 0;
    for (size_t i = 0; i < a.Frames(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        phase += 120.0 / kSampleRate;
        // On average one sample in 500 is zeroed. The gaps are single samples, heard as crackle
        // and not as pauses.
        const double flicker = rng.Uniform() < 0.002 ? 0 : 1;
        // The decay is matched to the buffer: the strong version falls to about 0.07 by 0.9 s and
        // the weak one to about 0.05 by 0.5 s.
        const double env = std::exp(-t * (strong ? 3.0 : 6.0));
        a.samples[i] = static_cast<float>((Synth::Osc(Wave::Square, phase) * 0.3 + rng.Range(-0.3, 0.3)) * env * flicker);
    }
    Synth::LowPass(a, 3000);
    // Added after the 3000 Hz low pass, so that the strike, which starts at 8000 Hz, keeps its
    // edge.
    Synth::NoiseSweep(a, 0, 0.04, 8000, 3000, 1, 0.8, 0.05, strong ? 83 : 84);
    Synth::Reverb(a, 0.4, 0.25);
    return Finish(a, 0.7);
}

// Breathing: two slow filtered noise swells, in and out, as a loop.
Audio Breathing() {
    Audio a(3.2, 1, true);
    // The first swell runs from 0.1 to 1.3 s and the second from 1.5 to 3.0 s. That leaves a pause
    // of 0.2 s between them and 0.3 s across the seam of the 3.2 s loop.
    Synth::NoiseSweep(a, 0.1, 1.2, 500, 900, 0.7, 0.6, 0.6, 91);
    Synth::NoiseSweep(a, 1.5, 1.5, 800, 400, 0.7, 0.5, 0.2, 92);
    Synth::LowPass(a, 2500);
    return Finish(a, 0.5);
}

// Shepard tone: octave-spaced partials under a bell-shaped spectrum, gliding up one octave per
// cycle, so the end meets the start and the rise seems endless.
Audio Shepard(double seconds, double level) {
    Audio a(seconds, 1, true);
    const int partials = 8;
    const double base = 40;
    const size_t n = a.Frames();
    // Phase advance of each partial over one cycle; partial k + 1 starts where partial k ends,
    // which makes the seam continuous.
    std::vector<double> delta(partials, 0.0), phase(partials, 0.0);
    // A dry run that adds up how far each partial will turn. It must use the same frequency
    // formula as the sounding pass below, or the phases no longer meet at the seam.
    for (size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        for (int k = 0; k < partials; ++k) {
            delta[static_cast<size_t>(k)] += base * std::pow(2.0, k + x) / kSampleRate;
        }
    }
    for (int k = 1; k < partials; ++k) {
        // Partial 0 starts at 0 and ends at delta[0], which is where partial 1 starts. When the
        // loop restarts, each partial thus takes over the pitch and the phase of the one below it.
        phase[static_cast<size_t>(k)] = phase[static_cast<size_t>(k - 1)] + delta[static_cast<size_t>(k - 1)];
    }
    for (size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        double s = 0;
        for (int k = 0; k < partials; ++k) {
            const double oct = k + x;
            // The bell peaks at octave 4, which is 40 x 16 = 640 Hz. At octaves 0 and 8 it is down
            // to exp(-6.25), about 0.002, so the lowest partial enters and the highest leaves, at
            // 10240 Hz, practically unheard.
            const double amp = std::exp(-std::pow((oct - partials / 2.0) / 1.6, 2));
            s += amp * std::sin(2 * kPi * phase[static_cast<size_t>(k)]);
            phase[static_cast<size_t>(k)] += base * std::pow(2.0, oct) / kSampleRate;
        }
        a.samples[i] = static_cast<float>(s * level);
    }
    Synth::Reverb(a, 0.6, 0.3);
    return Finish(a, 0.55);
}

// A sustained stereo loop around one note. The seed feeds only the shimmer bells, so without
// shimmer a different seed changes nothing.
Audio Drone(double seconds, double midi, double brightness, double level, uint64_t seed, bool shimmer) {
    Audio a(seconds, 2, true);
    const double f = Hz(midi);
    // Overlapping pads so the drone never breathes in step with the loop.
    for (int i = 0; i < 4; ++i) {
        // A pad starts every quarter of the loop and lasts three quarters, so three overlap at any
        // moment. In 12 s they start at 0, 3, 6 and 9 s, and the last runs 6 s past the seam. Odd
        // pads sound a fifth higher and sit on the other side.
        Synth::Pad(a, i * seconds / 4, f * (i % 2 ? 1.5 : 1.0), seconds * 0.75, level, (i % 2 ? 0.4 : -0.4), brightness);
    }
    if (shimmer) {
        Rng rng(seed);
        for (int i = 0; i < 10; ++i) {
            // The bells ring two octaves above the drone, or a fifth above that.
            Synth::Bell(a, rng.Range(0, seconds), f * 4 * (rng.Uniform() < 0.5 ? 1.0 : 1.5), 2.5, 0.08, rng.Range(-0.7, 0.7));
        }
    }
    Synth::Reverb(a, 0.8, 0.45);
    return Finish(a, 0.6);
}

Audio GroupTrigger() {
    Audio a(3.0, 2, false);
    for (double m : {60.0, 64.0, 67.0, 72.0}) {
        // The pan follows the pitch: 60 sits at -0.6, 64 at -0.2, 67 at 0.1 and 72 at 0.6, which
        // spreads the chord from left to right.
        Synth::Pad(a, 0, Hz(m), 2.6, 0.25, (m - 66) / 10, 0.6);
    }
    Synth::Bell(a, 0.3, Hz(84), 2.0, 0.3, 0.2);
    Synth::Reverb(a, 0.7, 0.4);
    return Finish(a, 0.75);
}

Audio PuzzleWin() {
    Audio a(3.5, 2, false);
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        // The run climbs from left to right: pan -0.4 for the first bell, 0.35 for the last, which
        // starts at 0.42 s, just before the chord enters at 0.5 s.
        Synth::Bell(a, i * 0.14, Hz(notes[i]), 2.2, 0.4, -0.4 + i * 0.25);
    }
    for (double m : {48.0, 60.0, 64.0, 67.0}) {
        Synth::Pad(a, 0.5, Hz(m), 2.8, 0.18, 0, 0.5);
    }
    Synth::Reverb(a, 0.75, 0.4);
    return Finish(a, 0.8);
}

Audio BallLoop() {
    Audio a(4.0, 1, true);
    for (int k = 0; k < 3; ++k) {
        // Whole cycles in 4 s keep the loop seamless: 4 s x f must be an integer.
        const double f = 440.0 + k * 110.5;
        for (size_t i = 0; i < a.Frames(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // The swell runs at 0.5 Hz, two cycles per loop, so it also closes at the seam. Adding
            // k shifts the swells so that the three tones do not peak together.
            const double trem = 0.6 + 0.4 * std::sin(2 * kPi * 0.5 * t + k);
            a.samples[i] += static_cast<float>(std::sin(2 * kPi * f * t) * 0.2 * trem / (k + 1));
        }
    }
    Synth::Reverb(a, 0.5, 0.3);
    return Finish(a, 0.45);
}

Audio Heart(int bpm, double beats) {
    // The tempo is a divisor here, so it must be above zero.
    const double period = 60.0 / bpm;
    Audio a(period * beats, 1, false);
    for (int i = 0; i < static_cast<int>(beats); ++i) {
        const double t = i * period;
        Synth::Thump(a, t, 52, 0.16, 1.0);
        // The second thump follows after 0.28 s, or sooner when beats are close: at 60 bpm the
        // limit of 0.28 s applies, at 90 bpm it is 0.667 x 0.38 = 0.25 s. This keeps the pair
        // apart from the next beat.
        Synth::Thump(a, t + std::min(0.28, period * 0.38), 46, 0.14, 0.7);
    }
    Synth::LowPass(a, 300);
    Synth::Reverb(a, 0.3, 0.15);
    return Finish(a, 0.85);
}

Audio Murmur(double seconds, uint64_t seed) {
    // Many soft voices: noise through vowel formants that drift, as a loop.
    Audio a(seconds, 2, true);
    Rng rng(seed);
    for (int v = 0; v < 14; ++v) {
        // A voice may start close to the end and run past it, as one at 7.5 s lasting 1.6 s does
        // in an 8 s loop; its rest belongs at the start. All voices share one generator, so an
        // added or removed draw changes every voice after it.
        const double start = rng.Range(0, seconds);
        const double len = rng.Range(0.6, 1.6);
        const double f0 = rng.Range(350, 800), f1 = rng.Range(350, 1100);
        Synth::NoiseSweep(a, start, len, f0, f1, 6, 0.5, 0.4, rng.Next(), rng.Range(-0.8, 0.8));
        Synth::Tone(a, start, len, rng.Range(110, 220), rng.Range(100, 200), Wave::Triangle, 0.04, 0.2, 0.3,
                    rng.Range(-0.8, 0.8));
    }
    Synth::LowPass(a, 1800);
    Synth::Reverb(a, 0.7, 0.5);
    return Finish(a, 0.5);
}

Audio Ticking(double seconds) {
    Audio a(seconds, 1, true);
    // Two ticks a second, high and low in turn. Whole seconds give an even count, 8 for 4 s, so
    // the loop goes from a low tick back to a high one; a length such as 2.5 s would put two high
    // ticks side by side.
    for (int i = 0; i < static_cast<int>(seconds * 2); ++i) {
        Synth::NoiseSweep(a, i * 0.5, 0.03, i % 2 ? 2500 : 3200, 1800, 4, 0.7, 0.05, static_cast<uint64_t>(100 + i % 2));
    }
    Synth::Reverb(a, 0.3, 0.2);
    return Finish(a, 0.5);
}

Audio Wind(double seconds, uint64_t seed) {
    Audio a(seconds, 2, true);
    Rng rng(seed);
    for (int i = 0; i < 6; ++i) {
        // Gusts overlap because each lasts 0.4 of the loop but a new one starts every sixth. In 8
        // s they start 1.33 s apart and last 3.2 s, and the last one runs on across the seam.
        Synth::NoiseSweep(a, i * seconds / 6, seconds / 2.5, rng.Range(200, 500), rng.Range(300, 900), 2, 0.5, 0.5,
                          rng.Next(), rng.Range(-0.6, 0.6));
    }
    Synth::Reverb(a, 0.6, 0.3);
    return Finish(a, 0.5);
}

Audio Water(double seconds, uint64_t seed) {
    Audio a(seconds, 2, true);
    Rng rng(seed);
    // Fourteen drops a second on average, 84 in 6 s, at random times. Each is a very short tone
    // gliding upwards, over a faint bed of steady noise.
    for (int i = 0; i < static_cast<int>(seconds * 14); ++i) {
        const double t = rng.Range(0, seconds);
        Synth::Tone(a, t, 0.05, rng.Range(600, 1200), rng.Range(1400, 2600), Wave::Sine, 0.2, 0.005, 0.03, rng.Range(-0.7, 0.7));
    }
    Synth::NoiseSweep(a, 0, seconds, 300, 300, 0.5, 0.08, 0.5, seed + 1);
    Synth::Reverb(a, 0.6, 0.3);
    return Finish(a, 0.5);
}

// --- music ---------------------------------------------------------------------------------

struct Chord {
    int root;  // MIDI of the chord's root in the bass octave
    std::vector<int> tones;  // intervals above the root
};

// Every progression has four chords, so an eight-bar piece runs through it twice and returns to
// the first chord at the seam. Here root 45 with 0, 3, 7 and 12 gives the notes 45, 48, 52 and 57,
// an A minor chord.
const std::vector<Chord> kMinor = {{45, {0, 3, 7, 12}}, {41, {0, 4, 7, 12}}, {48, {0, 4, 7, 12}}, {43, {0, 4, 7, 14}}};
const std::vector<Chord> kFaces = {{50, {0, 3, 7, 10}}, {46, {0, 4, 7, 11}}, {43, {0, 3, 7, 10}}, {45, {0, 4, 7, 10}}};
const std::vector<Chord> kNotes = {{48, {0, 4, 7, 11}}, {45, {0, 3, 7, 10}}, {41, {0, 4, 7, 14}}, {43, {0, 4, 7, 10}}};
const std::vector<Chord> kTele = {{40, {0, 3, 7, 14}}, {48, {0, 4, 7, 11}}, {50, {0, 4, 7, 9}}, {47, {0, 3, 7, 10}}};
const std::vector<Chord> kFinal = {{41, {0, 4, 7, 14}}, {40, {0, 3, 8, 12}}, {38, {0, 3, 7, 10}}, {46, {0, 4, 7, 11}}};
const std::vector<Chord> kMenu = {{48, {0, 4, 7, 11}}, {45, {0, 3, 7, 10}}, {41, {0, 4, 7, 11}}, {43, {0, 4, 7, 9}}};
const std::vector<Chord> kPuzzle = {{45, {0, 3, 7, 14}}, {40, {0, 3, 7, 10}}, {45, {0, 3, 7, 12}}, {41, {0, 4, 7, 11}}};

// Chooses the layers Compose plays. MusicLoop fills it by position, so reordering the flags would
// still compile and quietly change every piece. The chord table is only pointed to: it must
// outlive the call and hold at least one chord.
struct Arrangement {
    const std::vector<Chord>* chords;
    bool pads, plucks, bells, bass, drums, ticks;
    double padBright;
};

// Builds a piece bar by bar, each switched-on layer adding its part to the same buffer. The length
// follows from the tempo: 88 bpm and 8 bars give 32 beats of 0.682 s, about 21.8 s, so pieces with
// equal tempo and bars line up.
Audio Compose(const MusicSpec& design, const Arrangement& arr, uint64_t seed) {
    const double beat = 60.0 / design.bpm;
    const double bar = 4 * beat;
    Audio a(bar * design.bars, 2, true);
    // The layers share this generator, so switching one that draws from it on or off also changes
    // the random choices of the others.
    Rng rng(seed);
    const auto& chords = *arr.chords;
    for (int b = 0; b < design.bars; ++b) {
        const Chord& c = chords[static_cast<size_t>(b) % chords.size()];
        const double t = b * bar;
        if (arr.pads) {
            for (size_t k = 0; k < c.tones.size(); ++k) {
                // Pads overlap into the next bar; the circular buffer carries the last bar's tail to the start.
                Synth::Pad(a, t, Hz(c.root + 12 + c.tones[k]), bar * 1.25, 0.12, -0.5 + 0.33 * static_cast<double>(k), arr.padBright);
            }
        }
        if (arr.bass) {
            Synth::Bass(a, t, Hz(c.root - 12), bar * 0.5, 0.35);
            // The second half of an odd bar moves up a fifth: for root 45 the bass plays 33, then
            // 40. Even bars repeat the root.
            Synth::Bass(a, t + bar * 0.5, Hz(c.root - 12 + (b % 2 ? 7 : 0)), bar * 0.5, 0.3);
        }
        if (arr.plucks) {
            for (int s = 0; s < 8; ++s) {
                // Steps of 3 through four tones visit them all in an order that is not a plain
                // scale: bar 0 plays tones 0, 3, 2, 1 twice, and bar 1 starts one further with 1,
                // 0, 3, 2.
                const int tone = c.tones[static_cast<size_t>((s * 3 + b) % static_cast<int>(c.tones.size()))];
                Synth::Pluck(a, t + s * beat / 2, Hz(c.root + 24 + tone), beat * 1.6, 0.22, s % 2 ? 0.35 : -0.35,
                             rng.Next());
            }
        }
        if (arr.bells) {
            for (int s = 0; s < 4; ++s) {
                // Each of the four slots is filled with a chance of 0.7, so the bell line varies
                // from bar to bar.
                if (rng.Uniform() < 0.7) {
                    const int tone = c.tones[static_cast<size_t>(rng.Int(0, static_cast<int>(c.tones.size()) - 1))];
                    // Odd slots are held back half a beat, so the bells can fall on beats 0, 1.5,
                    // 2 and 3.5 of the bar.
                    Synth::Bell(a, t + s * beat + (s % 2 ? beat / 2 : 0), Hz(c.root + 36 + tone), beat * 3, 0.14,
                                rng.Range(-0.6, 0.6));
                }
            }
        }
        if (arr.drums) {
            for (int s = 0; s < 4; ++s) {
                // Kicks fall on beats 0 and 2 only, while a hat falls halfway through every beat.
                if (s % 2 == 0) {
                    Synth::Kick(a, t + s * beat, 0.45);
                }
                Synth::Hat(a, t + s * beat + beat / 2, 0.25, rng.Next());
            }
        }
        if (arr.ticks) {
            for (int s = 0; s < 8; ++s) {
                Synth::NoiseSweep(a, t + s * beat / 2, 0.025, s % 2 ? 2600 : 3400, 2000, 5, 0.25, 0.05, rng.Next(), 0.2);
            }
        }
    }
    Synth::Reverb(a, 0.75, 0.4);
    // Does what Finish does for a loop: it sets the peak and leaves the edges alone.
    a.Normalize(0.7);
    return a;
}

}  // namespace

// The names ManagerClip has recipes for. A name added here also needs a branch there, or it gets
// the warning and a buffer of 0.1 s. The list is built once, on the first call, and the reference
// stays valid afterwards.
const std::vector<std::string>& SoundBank::ManagerClips() {
    static const std::vector<std::string> clips = {
        "sonidoPasosEscenarioAbierto", "sonidoPasosEscenarioCerrado", "sonidoCogerItem", "sonidoLoopBolaAzul",
        "sonidoColocarBolaAzulPuzzle", "sonidoPuzzleAciertaPosicion", "sonidoPuzzleWin", "sonidoBotonInterruptorOn",
        "sonidoBotonInterruptorOff", "sonidoBotonInterruptorOff2", "sonidoBotonLuzOn", "sonidoBotonLuzOff",
        "sonidoSecuencia1", "sonidoSecuencia2", "sonidoSecuencia3", "sonidoSecuenciaFallo", "sonidoPuertaMaderaOpen",
        "sonidoPuertaMaderaClose", "sonidoPuertaGiroOpen", "sonidoPuertaGiroClose", "sonidoIniciaSalto1",
        "sonidoGiroEscenario", "sonidoGiroAro", "sonidoGroupTrigger1", "sonidoPulsarTiles", "sonidoTeleEntrar",
        "sonidoTeleSalir", "sonidoAparecerEscenarios", "sonidoNeon1", "sonidoNeon2", "sonidoFlashBack", "respirar",
        "shepardStatic", "shepardLoop", "loopBlanca", "loopNegra"};
    return clips;
}

// Matches the whole name, including its case. Recipes used by a single clip are written out in
// their branch; shared ones are called with the settings that tell the clips apart.
Audio SoundBank::ManagerClip(const std::string& f) {
    if (f == "sonidoPasosEscenarioAbierto") return Step(true);
    if (f == "sonidoPasosEscenarioCerrado") return Step(false);
    if (f == "sonidoCogerItem") return Chime({76, 79, 84, 88}, 0.07, 1.0, 0.35);
    if (f == "sonidoLoopBolaAzul") return BallLoop();
    if (f == "sonidoColocarBolaAzulPuzzle") {
        Audio a = Shot(1.5);
        Synth::Thump(a, 0, 90, 0.15, 0.8);
        Synth::Bell(a, 0.02, Hz(81), 1.0, 0.4, 0);
        Synth::Reverb(a, 0.5, 0.3);
        return Finish(a);
    }
    if (f == "sonidoPuzzleAciertaPosicion") return Chime({79, 86}, 0.1, 1.2, 0.4);
    if (f == "sonidoPuzzleWin") return PuzzleWin();
    if (f == "sonidoBotonInterruptorOn") return Click(900, 1400, 0);
    if (f == "sonidoBotonInterruptorOff") return Click(1100, 700, 0);
    if (f == "sonidoBotonInterruptorOff2") return Click(800, 500, 1);
    if (f == "sonidoBotonLuzOn") return LightSwitch(true);
    if (f == "sonidoBotonLuzOff") return LightSwitch(false);
    // The three sequence clips are the notes 72, 76 and 79, which together make a major chord.
    if (f == "sonidoSecuencia1") return Chime({72}, 0.1, 1.2, 0.5);
    if (f == "sonidoSecuencia2") return Chime({76}, 0.1, 1.2, 0.5);
    if (f == "sonidoSecuencia3") return Chime({79}, 0.1, 1.4, 0.5);
    if (f == "sonidoSecuenciaFallo") {
        Audio a = Shot(1.2);
        Synth::Tone(a, 0, 0.7, 220, 150, Wave::Saw, 0.3, 0.01, 0.3);
        // About a semitone above the first saw, 233 against 220 Hz, which gives the rough, sour
        // sound. Both slide down together.
        Synth::Tone(a, 0, 0.7, 233, 156, Wave::Saw, 0.3, 0.01, 0.3);
        Synth::LowPass(a, 1500);
        Synth::Reverb(a, 0.4, 0.25);
        return Finish(a);
    }
    if (f == "sonidoPuertaMaderaOpen") return DoorWood(true);
    if (f == "sonidoPuertaMaderaClose") return DoorWood(false);
    if (f == "sonidoPuertaGiroOpen") return DoorScale(true);
    if (f == "sonidoPuertaGiroClose") return DoorScale(false);
    if (f == "sonidoIniciaSalto1") return Whoosh(0.35, 400, 1800, 21, 0.8);
    if (f == "sonidoGiroEscenario") return Rumble(1.3, false);
    if (f == "sonidoGiroAro") return Rumble(1.0, true);
    if (f == "sonidoGroupTrigger1") return GroupTrigger();
    if (f == "sonidoPulsarTiles") {
        Audio a = Shot(0.5);
        Synth::Tone(a, 0, 0.12, 700, 500, Wave::Sine, 0.7, 0.001, 0.1);
        Synth::NoiseSweep(a, 0, 0.02, 3000, 1500, 2, 0.5, 0.05, 33);
        Synth::Reverb(a, 0.3, 0.2);
        return Finish(a);
    }
    if (f == "sonidoTeleEntrar") return Teleport(true);
    if (f == "sonidoTeleSalir") return Teleport(false);
    if (f == "sonidoAparecerEscenarios") {
        Audio a = Shot(1.5);
        Synth::NoiseSweep(a, 0, 0.8, 3000, 300, 1.5, 0.7, 0.7, 44);
        // The thump comes in at 0.55 s, while the falling sweep is still sounding, so the two
        // merge into one landing.
        Synth::Thump(a, 0.55, 45, 0.5, 0.8);
        Synth::Reverb(a, 0.8, 0.4);
        return Finish(a);
    }
    if (f == "sonidoNeon1") return Neon(false);
    if (f == "sonidoNeon2") return Neon(true);
    if (f == "sonidoFlashBack") return Drone(12.0, 57, 0.35, 0.2, 7, true);
    if (f == "respirar") return Breathing();
    // Both Shepard clips climb one octave per loop, so the 6 s one rises faster than the 8 s one.
    if (f == "shepardStatic") return Shepard(8.0, 0.3);
    if (f == "shepardLoop") return Shepard(6.0, 0.3);
    // The loop room's light and dark corridors: two cycles of its 4.8 s blink.
    if (f == "loopBlanca") return Drone(9.6, 69, 0.8, 0.18, 3, true);
    if (f == "loopNegra") return Drone(9.6, 38, 0.15, 0.3, 4, false);
    spdlog::warn("assetgen: no recipe for clip {}", f);
    return Shot(0.1);
}

// Name, tempo in beats per minute and number of bars. The two loop1 layers must keep the same
// tempo and bar count, or they drift apart when played together.
const std::vector<MusicSpec>& SoundBank::Music() {
    static const std::vector<MusicSpec> music = {
        {"loop1", 88, 8},  {"loop1b", 88, 8}, {"acLoopCaras", 72, 8}, {"acLoopNotasMusicales", 96, 8},
        {"acLoopTeletransporte", 104, 8}, {"acLoopFinal", 60, 8}, {"musicaMenu", 70, 8}, {"puzzle1", 80, 8}};
    return music;
}

// Takes tempo and bars from Music() and the arrangement from the branches below. A new piece needs
// an entry in both places; with only one of them the search ends in the warning and a one-second
// buffer.
Audio SoundBank::MusicLoop(const std::string& name) {
    for (const auto& design : Music()) {
        if (design.name != name) {
            continue;
        }
        if (name == "loop1") return Compose(design, {&kMinor, true, true, false, true, false, false, 0.4}, 101);
        // The second layer joins the first: same progression and length, bells and a brighter pad.
        if (name == "loop1b") return Compose(design, {&kMinor, true, false, true, false, true, false, 0.8}, 102);
        if (name == "acLoopCaras") return Compose(design, {&kFaces, true, true, false, true, false, true, 0.3}, 103);
        if (name == "acLoopNotasMusicales") return Compose(design, {&kNotes, true, false, true, true, false, false, 0.5}, 104);
        if (name == "acLoopTeletransporte") return Compose(design, {&kTele, true, true, false, true, true, false, 0.6}, 105);
        if (name == "acLoopFinal") return Compose(design, {&kFinal, true, false, true, true, false, false, 0.35}, 106);
        if (name == "musicaMenu") return Compose(design, {&kMenu, true, true, false, false, false, false, 0.3}, 107);
        if (name == "puzzle1") return Compose(design, {&kPuzzle, true, false, true, false, false, true, 0.3}, 108);
    }
    spdlog::warn("assetgen: no music named {}", name);
    return Audio(1.0, 2, true);
}

Audio SoundBank::Heartbeat(int bpm) {
    // About four seconds of beats, a whole number of them.
    const double beats = std::max(4.0, std::round(4.0 * bpm / 60.0));
    return Heart(bpm, beats);
}

Audio SoundBank::Note(double frequency, uint64_t seed) {
    Audio a(1.8, 1, false);
    // Pluck and bell start together on the same frequency, so they are heard as one note, the bell
    // adding colour at a lower level.
    Synth::Pluck(a, 0, frequency, 1.6, 0.6, 0, seed);
    Synth::Bell(a, 0, frequency, 1.5, 0.25, 0, 2.0);
    Synth::Reverb(a, 0.5, 0.25);
    return Finish(a, 0.75);
}

// Tries the keyword rows from top to bottom and stops at the first hit, so their order is part of
// the result: a key with both "luz" and "boton" becomes a hum, not a click. Keywords match
// anywhere, even inside a longer word, so short ones such as "tic" or "aro" catch more than they
// seem to. Each path also sets kind to the label of the chosen row.
Audio SoundBank::ObjectClip(const std::string& key, std::string& kind) {
    const auto k = Lower(key);
    // Hashes the lower-case key, so two spellings that differ only in case get the same sound.
    const uint64_t seed = HashText(k);
    if (Has(k, "murmullo") || Has(k, "caras") || Has(k, "voces")) { kind = "murmur"; return Murmur(8.0, seed); }
    if (Has(k, "respira") || Has(k, "breath")) { kind = "breathing"; return Breathing(); }
    // A key containing "lejan" gets the slower heart: 4 beats in 4 s instead of 6.
    if (Has(k, "latido") || Has(k, "heart")) { kind = "heartbeat"; return Heartbeat(Has(k, "lejan") ? 60 : 90); }
    if (Has(k, "engranaje") || Has(k, "gear")) { kind = "gears"; return Ticking(4.0); }
    // The door row comes before the row for turning things, so a key with both "puerta" and "giro"
    // gets the sweeping door and not the rumble.
    if (Has(k, "puerta") || Has(k, "door")) { kind = "door"; return Has(k, "giro") || Has(k, "metal") ? DoorScale(true) : DoorWood(true); }
    if (Has(k, "bola") || Has(k, "palo") || Has(k, "ball")) { kind = "ball"; return BallLoop(); }
    if (Has(k, "luz") || Has(k, "neon") || Has(k, "light")) { kind = "hum"; return Drone(4.0, 43, 0.6, 0.2, seed, false); }
    if (Has(k, "tele")) { kind = "teleport"; return Drone(6.0, 62, 0.7, 0.2, seed, true); }
    if (Has(k, "agua") || Has(k, "water") || Has(k, "gota")) { kind = "water"; return Water(6.0, seed); }
    if (Has(k, "viento") || Has(k, "wind") || Has(k, "aire")) { kind = "wind"; return Wind(8.0, seed); }
    if (Has(k, "reloj") || Has(k, "tic") || Has(k, "clock")) { kind = "ticking"; return Ticking(4.0); }
    if (Has(k, "aro") || Has(k, "giro") || Has(k, "rueda")) { kind = "turn"; return Rumble(1.0, true); }
    if (Has(k, "boton") || Has(k, "interruptor") || Has(k, "click") || Has(k, "pulsador")) { kind = "click"; return Click(900, 1300, 0); }
    if (Has(k, "musica") || Has(k, "music") || Has(k, "caja")) { kind = "musicbox"; return Chime({72, 76, 79, 84, 79, 76}, 0.35, 1.5, 0.3); }
    kind = "ambience";
    spdlog::warn("assetgen: no keyword in sound key \"{}\", it gets a soft ambience", key);
    // The seed picks one of twelve notes, 50 to 61, so different unmatched keys need not share a
    // pitch.
    return Drone(6.0, 50 + static_cast<double>(seed % 12), 0.4, 0.2, seed, true);
}

}  // namespace inward::assetgen
