// A sound: 16-bit interleaved PCM at a sample rate. A clip from a file keeps the file's own bytes
// (Vorbis is about a tenth of its PCM) and decodes them when asked: whole for a short clip, whose
// decoded copy the sound device takes over, a piece at a time while it plays for a long one
// (music, ambience), which is then never decoded whole. A clip made from samples keeps them.
// The clip itself knows nothing of the sound device.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"

namespace engine {

class AudioClip {
public:
    // Clips whose 16-bit PCM would be larger than this play streamed.
    static constexpr std::size_t kStreamBytes = std::size_t(1) << 20;

    AudioClip() = default;
    // Samples in -1..1, kept as 16 bits (clamped, rounded).
    AudioClip(std::string name, int channels, int sampleRate, const std::vector<float>& samples)
        : AudioClip(std::move(name), channels, sampleRate, Quantised(samples)) {}
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> pcm)
        : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate) {
        frames_ = channels_ > 0 ? pcm.size() / std::size_t(channels_) : 0;
        pcm.resize(frames_ * std::size_t(std::max(channels_, 0)));
        streamed_ = pcm.size() * sizeof(std::int16_t) > kStreamBytes;
        pcm_ = std::make_shared<const std::vector<std::int16_t>>(std::move(pcm));
    }

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return frames_; }
    float length() const { return sampleRate_ > 0 ? float(frames_) / float(sampleRate_) : 0.0f; }

    // Played a piece at a time from its bytes rather than held whole by the device.
    bool streamed() const { return streamed_; }
    // Overrides the choice by size.
    void setStreamed(bool streamed) { streamed_ = streamed; }
    // Held decoded in memory now (a clip made from samples, or a short clip not yet handed over).
    bool decoded() const { return pcm_ != nullptr; }
    // What the clip itself holds: its file's bytes and its decoded samples.
    std::size_t heldBytes() const;

    // The whole clip, interleaved, 16 bits; decoded from the bytes when not held.
    std::vector<std::int16_t> pcm() const;
    // The same as floats in -1..1 (measurements, tests).
    std::vector<float> samples() const;
    // The held samples, for a caller that copies them (empty when not held).
    const std::vector<std::int16_t>& heldPcm() const;
    // Drops the decoded samples once the device has its copy; kept when there are no bytes to decode again.
    void ReleaseDecoded();
    // A reader of the clip from its start; none for an empty clip.
    std::unique_ptr<AudioDecoder> OpenDecoder() const;

    // Reads a sound file: a short one is decoded whole, a long one only checked. None (with a log
    // line) when it is missing, damaged or empty.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, const std::string& name);
    // Writes the clip as OGG Vorbis (".ogg") or 16-bit WAV (anything else); false on failure.
    bool Save(const std::filesystem::path& file) const;

private:
    static std::vector<std::int16_t> Quantised(const std::vector<float>& samples) {
        std::vector<std::int16_t> pcm(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) pcm[i] = AudioDecoder::ToPcm16(samples[i]);
        return pcm;
    }

    std::string name_;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::size_t frames_ = 0;
    bool streamed_ = false;
    AudioDecoder::Bytes bytes_;
    AudioDecoder::Pcm pcm_;
};

}  // namespace engine
