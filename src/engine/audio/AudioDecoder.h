// Reads a sound file's bytes (OGG Vorbis, WAV: anything libsndfile reads) from memory as 16-bit
// interleaved PCM, a piece at a time, with seeking; or walks PCM already decoded the same way. Each
// decoder has its own position, so several may read the same bytes at once on different threads.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioDecoder {
public:
    using Bytes = std::shared_ptr<const std::vector<unsigned char>>;
    using Pcm = std::shared_ptr<const std::vector<std::int16_t>>;

    // None when the bytes are no sound file libsndfile knows; `error` then says why.
    static std::unique_ptr<AudioDecoder> Open(Bytes bytes, std::string* error = nullptr);
    static std::unique_ptr<AudioDecoder> Over(Pcm pcm, int channels, int sampleRate);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // As the file's header tells; a damaged file may end sooner.
    std::size_t frames() const { return frames_; }
    // The header told no length: it was counted by decoding the whole file.
    bool lengthCounted() const { return lengthCounted_; }

    // Up to `frames` frames into out (frames × channels values); fewer at the end or where the file is damaged.
    std::size_t Read(std::int16_t* out, std::size_t frames);
    bool Seek(std::size_t frame);

    // A float sample as 16 bits: clamped, rounded to the nearest step.
    static std::int16_t ToPcm16(float v) {
        if (!(v == v)) return 0;  // NaN
        return std::int16_t(std::lrint(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    static float FromPcm16(std::int16_t v) { return float(v) / 32767.0f; }

    struct Memory {
        Bytes bytes;
        std::int64_t position = 0;
    };

private:
    AudioDecoder() = default;

    Memory memory_;
    void* file_ = nullptr;  // SNDFILE*
    Pcm pcm_;
    std::size_t pcmFrame_ = 0;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::size_t frames_ = 0;
    bool readShorts_ = false;
    bool lengthCounted_ = false;
    std::vector<float> scratch_;
};

}  // namespace engine
