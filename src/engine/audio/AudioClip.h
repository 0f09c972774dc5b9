// Decoded sound: interleaved float samples at a sample rate. Files (OGG Vorbis, WAV) go through
// libsndfile; the clip itself knows nothing of the sound device.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
        : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {}

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    std::size_t frames() const { return channels_ > 0 ? samples_.size() / std::size_t(channels_) : 0; }
    float length() const { return sampleRate_ > 0 ? float(frames()) / float(sampleRate_) : 0.0f; }

    // Decodes a sound file; none (with a log line) when it is missing, damaged or empty.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, const std::string& name);
    // Writes the clip as OGG Vorbis (".ogg") or 16-bit WAV (anything else); false on failure.
    bool Save(const std::filesystem::path& file) const;

private:
    std::string name_;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::vector<float> samples_;
};

}  // namespace engine
