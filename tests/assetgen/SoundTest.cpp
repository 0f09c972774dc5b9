// Synthesised sounds: pitches of note names, clean loops, deterministic OGG output.
#include "NotePitch.h"
#include "OggWriter.h"
#include "SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace inward::assetgen {
namespace {

// Checks synthesised audio by measuring its samples instead of comparing them with stored
// recordings. Note names go through the parser to a frequency, and that frequency is then looked
// for in the rendered clip by autocorrelation. Loops are judged by the jump from their last frame
// to their first, both as made and after encoding and decoding, with the same helper. Heartbeats
// are judged by energy on either side of a beat, and the encoder by walking the bytes of its
// pages. Each test builds its own clips, so the tests share no state.
TEST(NotePitch, SolfegeAndLetterNamesWithOctavesAndAccidentals) {
    struct Case { const char* name; double hz; };
    // A name without an octave means octave 4: "do", "C" and 261.63 Hz agree, and "do5" is twice
    // that. An accidental moves the note by a factor of 2^(1/12), so "sol#" is 392.00 * 1.0595 =
    // 415.30. Case and surrounding spaces do not matter.
    const Case cases[] = {{"do", 261.63}, {"re", 293.66}, {"mi", 329.63}, {"fa", 349.23}, {"sol", 392.00},
                          {"la", 440.00}, {"si", 493.88}, {"do5", 523.25}, {"do2", 65.41}, {"La3", 220.00},
                          {"C", 261.63}, {"G4", 392.00}, {"A", 440.00}, {"sol#", 415.30}, {"Bb", 466.16},
                          {"mib", 311.13}, {" re ", 293.66}};
    for (const auto& c : cases) {
        const auto p = NotePitch::Parse(c.name);
        ASSERT_TRUE(p.has_value()) << c.name;
        // The table is rounded to 0.01 Hz, so 0.05 absorbs the rounding while staying far below a
        // semitone, which is about 3.9 Hz even at "do2".
        EXPECT_NEAR(p->frequency, c.hz, 0.05) << c.name;
    }
    for (const char* bad : {"", "x", "h4", "do10", "la-1", "sol#x"}) {
        EXPECT_FALSE(NotePitch::Parse(bad).has_value()) << bad;
    }
}

// Fundamental frequency by autocorrelation over a stretch of the clip.
double Fundamental(const Audio& a, double from, double to) {
    // These index samples directly, so the clip has to be mono and at least `to` seconds long.
    const auto begin = static_cast<size_t>(from * kSampleRate), end = static_cast<size_t>(to * kSampleRate);
    double best = -1;
    int bestLag = 0;
    // Lags from rate/2000 to rate/60 cover pitches from 2000 down to 60 Hz. The extra element
    // makes the longest lag a valid index.
    std::vector<double> corr(kSampleRate / 60 + 1, 0.0);
    for (int lag = kSampleRate / 2000; lag <= kSampleRate / 60; ++lag) {
        double s = 0;
        for (size_t i = begin; i + static_cast<size_t>(lag) < end; ++i) {
            s += a.samples[i] * a.samples[i + static_cast<size_t>(lag)];
        }
        corr[static_cast<size_t>(lag)] = s;
        best = std::max(best, s);
    }
    // The first strong peak is the period (later peaks are its multiples).
    for (int lag = kSampleRate / 2000 + 1; lag < kSampleRate / 60; ++lag) {
        const double c = corr[static_cast<size_t>(lag)];
        // Taking the highest peak could pick two or three periods and report an octave too low, so
        // the first local peak above 85% of the best wins. The loop stays one lag inside the
        // computed range because both neighbours are read. In silence every sum is 0, nothing
        // exceeds 0, and the result is 0.
        if (c > 0.85 * best && c >= corr[static_cast<size_t>(lag - 1)] && c >= corr[static_cast<size_t>(lag + 1)]) {
            bestLag = lag;
            break;
        }
    }
    return bestLag > 0 ? static_cast<double>(kSampleRate) / bestLag : 0;
}

TEST(SoundBank, NoteClipsSoundAtTheirPitch) {
    for (const char* name : {"do", "la", "sol5", "re3"}) {
        const auto pitch = NotePitch::Parse(name);
        ASSERT_TRUE(pitch);
        const Audio a = SoundBank::Note(pitch->frequency, 7);
        // Lags are whole samples, so the measured pitch is slightly off: at 44100 Hz, "sol5"
        // (783.99 Hz) has a period of 56.25 samples and lag 56 reads as 787.5, a ratio of 1.004.
        // The 2% margin allows that but not a semitone, which is 6%.
        EXPECT_NEAR(Fundamental(a, 0.1, 0.5) / pitch->frequency, 1.0, 0.02) << name;
    }
}

// The step across the loop point compared with the steps inside the clip.
void ExpectSeamless(const Audio& a, const std::string& name) {
    ASSERT_TRUE(a.loop) << name;
    const size_t frames = a.Frames();
    ASSERT_GT(frames, 1000u);
    for (int c = 0; c < a.channels; ++c) {
        std::vector<float> steps;
        for (size_t i = 1; i < frames; ++i) {
            // Samples are interleaved, so channel c of frame i sits at i * channels + c.
            steps.push_back(std::fabs(a.samples[i * a.channels + c] - a.samples[(i - 1) * a.channels + c]));
        }
        // Only the element at this index needs to be in its sorted place. With 44100 frames there
        // are 44099 steps and the index is 44054, so the 44 largest steps are left out and a few
        // sharp attacks cannot hide a click.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const float typical = steps[steps.size() * 999 / 1000];
        const float seam = std::fabs(a.samples[static_cast<size_t>(c)] - a.samples[(frames - 1) * a.channels + c]);
        EXPECT_LE(seam, typical) << name << " clicks at its loop point (channel " << c << ")";
    }
}

TEST(SoundBank, MusicLoopsRepeatWithoutAClick) {
    for (const auto& m : SoundBank::Music()) {
        const Audio a = SoundBank::MusicLoop(m.name);
        ExpectSeamless(a, m.name);
        // Still seamless after the Vorbis round trip, with not one sample gained or lost.
        auto back = OggWriter::Decode(OggWriter::Encode(a));
        ASSERT_TRUE(back) << m.name;
        EXPECT_EQ(back->Frames(), a.Frames()) << m.name;
        // The helper asserts the loop flag first, so it is set here by hand on the decoded clip.
        back->loop = true;
        ExpectSeamless(*back, m.name + " (decoded)");
    }
    for (const char* f : {"loopBlanca", "loopNegra", "shepardLoop", "shepardStatic", "respirar", "sonidoLoopBolaAzul"}) {
        ExpectSeamless(SoundBank::ManagerClip(f), f);
    }
}

TEST(SoundBank, TheTwoLayersOfLoopOneRunInStep) {
    const Audio a = SoundBank::MusicLoop("loop1"), b = SoundBank::MusicLoop("loop1b");
    // Equal length keeps two layers started together aligned on every repeat; the samples must
    // still differ, or the second layer would be a copy.
    EXPECT_EQ(a.Frames(), b.Frames());
    EXPECT_NE(a.samples, b.samples);
}

TEST(SoundBank, HeartbeatsHoldWholeBeatsAtTheirTempo) {
    for (int bpm : {160, 120, 90, 60}) {
        const Audio a = SoundBank::Heartbeat(bpm);
        const double beats = a.Seconds() * bpm / 60.0;
        EXPECT_NEAR(beats, std::round(beats), 1e-3) << bpm;
        // Each beat starts with a thump: louder just after the beat than just before it.
        const double period = 60.0 / bpm;
        const auto energy = [&a](double from, double to) {
            double e = 0;
            for (auto i = static_cast<size_t>(from * kSampleRate); i < static_cast<size_t>(to * kSampleRate); ++i) {
                e += static_cast<double>(a.samples[i]) * a.samples[i];
            }
            return e;
        };
        // Beat 0 has no sound before it and the beat at the very end lies outside the clip, so
        // both are skipped. At 120 bpm, beat 1 compares 0.50-0.54 s with 0.46-0.50 s; four times
        // the energy is twice the amplitude.
        for (int k = 1; k < static_cast<int>(std::round(beats)); ++k) {
            EXPECT_GT(energy(k * period, k * period + 0.04), 4 * energy(k * period - 0.04, k * period)) << bpm << " beat " << k;
        }
    }
}

TEST(SoundBank, ObjectKeysChooseBySoundAndFallBackToAmbience) {
    struct Case { const char* key; const char* kind; };
    const Case cases[] = {{"murmullo_caras", "murmur"}, {"puerta_crujido", "door"}, {"brillo_palo", "ball"},
                          {"zumbido_luz", "hum"}, {"zumbido_teleport", "teleport"}, {"agua_lejana", "water"},
                          {"reloj_tictac", "ticking"}, {"respiracion_pulpo", "breathing"}, {"latido_ojo", "heartbeat"},
                          {"engranaje_rueda", "gears"}, {"nada_conocido", "ambience"}};
    for (const auto& c : cases) {
        // Filled in by ObjectClip, and fresh for each key so that no earlier answer can pass for
        // this one.
        std::string kind;
        const Audio a = SoundBank::ObjectClip(c.key, kind);
        EXPECT_EQ(kind, c.kind) << c.key;
        EXPECT_GT(a.Peak(), 0.1f) << c.key;
    }
}

TEST(OggWriter, SameSoundGivesSameBytesWithOneFixedSerial) {
    const Audio clip = SoundBank::ManagerClip("sonidoPulsarTiles");
    const auto a = OggWriter::Encode(clip), b = OggWriter::Encode(clip);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // Every page carries the fixed serial.
    size_t pages = 0;
    // A page is a 27-byte header, a table of as many length bytes as byte 26 says, and a body as
    // long as their sum. Lengths 255 and 10 give a body of 265, so the next page starts 294 bytes
    // on.
    for (size_t pos = 0; pos + 27 <= a.size();) {
        ASSERT_EQ(std::memcmp(a.data() + pos, "OggS", 4), 0);
        uint32_t serial = 0;
        std::memcpy(&serial, a.data() + pos + 14, 4);
        EXPECT_EQ(serial, OggWriter::kSerial);
        size_t body = 0;
        for (size_t i = 0; i < a[pos + 26]; ++i) body += a[pos + 27 + i];
        pos += 27 + a[pos + 26] + body;
        ++pages;
    }
    EXPECT_GE(pages, 2u);
    // And it still decodes (the page checksums were fixed after the serial changed).
    const auto back = OggWriter::Decode(a);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Frames(), clip.Frames());
}

TEST(OggWriter, RejectsBytesThatAreNotAnOggStream) {
    // Longer than a page header, so the refusal has to come from the content and not from the
    // length; the empty vector covers the other case.
    std::vector<uint8_t> junk(200, 0x41);
    EXPECT_FALSE(OggWriter::FixSerial(junk, 1));
    std::vector<uint8_t> empty;
    EXPECT_FALSE(OggWriter::FixSerial(empty, 1));
}

}  // namespace
}  // namespace inward::assetgen
