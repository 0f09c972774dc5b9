/*
 * Decodes sound data held in memory, either through libsndfile or by walking samples that are
 * already PCM. For file bytes, a table of callbacks lets libsndfile treat a shared byte vector as
 * a file, with the read position kept in each decoder's own Memory. Open and Over choose the
 * source once, and Read and Seek then branch on whether pcm_ is set. Both count in frames, one
 * value per channel.
 */
#include "engine/audio/AudioDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

using Memory = AudioDecoder::Memory;

sf_count_t Length(void* user) { return sf_count_t(static_cast<Memory*>(user)->bytes->size()); }

sf_count_t SeekTo(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<Memory*>(user);
    const auto size = std::int64_t(m->bytes->size());
    std::int64_t to = offset;
    if (whence == SEEK_CUR) to = m->position + offset;
    else if (whence == SEEK_END) to = size + offset;
    // Kept within 0..size, since ReadInto computes size - position and needs it not to be
    // negative.
    m->position = std::clamp<std::int64_t>(to, 0, size);
    return m->position;
}

sf_count_t ReadInto(void* out, sf_count_t count, void* user) {
    auto* m = static_cast<Memory*>(user);
    const auto size = std::int64_t(m->bytes->size());
    // With 100 bytes, position 90 and a request for 30, this copies 10; the next call returns 0,
    // which libsndfile takes as the end.
    const std::int64_t n = std::clamp<std::int64_t>(count, 0, size - m->position);
    if (n > 0) std::memcpy(out, m->bytes->data() + m->position, std::size_t(n));
    m->position += n;
    return n;
}

// SF_VIRTUAL_IO has a slot for writing; the files here are opened only for reading.
sf_count_t NoWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t Tell(void* user) { return static_cast<Memory*>(user)->position; }

// The order is fixed by SF_VIRTUAL_IO: length, seek, read, write, tell. The table holds no state,
// so all decoders share it.
SF_VIRTUAL_IO kMemoryIo{Length, SeekTo, ReadInto, NoWrite, Tell};

// Frames converted per call: bounds the float scratch whatever the caller asks for.
constexpr std::size_t kPiece = 4096;

}  // namespace

std::unique_ptr<AudioDecoder> AudioDecoder::Open(Bytes bytes, std::string* error) {
    if (!bytes || bytes->empty()) {
        if (error) *error = "empty file";
        return nullptr;
    }
    std::unique_ptr<AudioDecoder> d(new AudioDecoder());
    // libsndfile keeps the address of memory_ while the file is open. The decoder lives on the
    // heap and cannot be copied, so that address stays valid.
    d->memory_.bytes = std::move(bytes);
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&kMemoryIo, SFM_READ, &info, &d->memory_);
    if (!sf) {
        if (error) *error = sf_strerror(nullptr);
        return nullptr;
    }
    d->file_ = sf;
    d->channels_ = info.channels;
    d->sampleRate_ = info.samplerate;
    d->frames_ = info.frames > 0 ? std::size_t(info.frames) : 0;
    // 16-bit files read as they are: through floats libsndfile's scales would move some by a step.
    d->readShorts_ = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
    if (info.frames == SF_COUNT_MAX && info.channels > 0) {
        // A stream cut short tells no length: counted by decoding it once.
        d->lengthCounted_ = true;
        std::vector<float> scratch(kPiece * std::size_t(info.channels));
        std::size_t count = 0;
        // Counts frames, not values, until a read gives nothing more.
        for (sf_count_t got; (got = sf_readf_float(sf, scratch.data(), sf_count_t(kPiece))) > 0;) count += std::size_t(got);
        d->frames_ = count;
        if (sf_seek(sf, 0, SEEK_SET) != 0) {
            sf_close(sf);
            // Cleared at once, so a failed reopening does not make the destructor close the old
            // handle again.
            d->file_ = nullptr;
            // A new open reads the header from the current position, so it must be back at the
            // start.
            d->memory_.position = 0;
            SF_INFO again{};
            d->file_ = sf_open_virtual(&kMemoryIo, SFM_READ, &again, &d->memory_);
            if (!d->file_) {
                if (error) *error = sf_strerror(nullptr);
                return nullptr;
            }
        }
    }
    return d;
}

std::unique_ptr<AudioDecoder> AudioDecoder::Over(Pcm pcm, int channels, int sampleRate) {
    if (!pcm || channels <= 0 || sampleRate <= 0) return nullptr;
    std::unique_ptr<AudioDecoder> d(new AudioDecoder());
    d->channels_ = channels;
    d->sampleRate_ = sampleRate;
    // Whole frames only: 7 stereo values make 3 frames and the last value is never read.
    d->frames_ = pcm->size() / std::size_t(channels);
    d->pcm_ = std::move(pcm);
    return d;
}

AudioDecoder::~AudioDecoder() {
    if (file_) sf_close(static_cast<SNDFILE*>(file_));
}

std::size_t AudioDecoder::Read(std::int16_t* out, std::size_t frames) {
    if (channels_ <= 0) return 0;
    const auto ch = std::size_t(channels_);
    if (pcm_) {
        // The inner min keeps the unsigned subtraction from wrapping. With 10 frames, position 8
        // and 5 asked for, n is 2.
        const std::size_t n = std::min(frames, frames_ - std::min(pcmFrame_, frames_));
        std::copy_n(pcm_->data() + pcmFrame_ * ch, n * ch, out);
        pcmFrame_ += n;
        return n;
    }
    if (!file_) return 0;
    if (readShorts_) {
        const sf_count_t got = sf_readf_short(static_cast<SNDFILE*>(file_), out, sf_count_t(frames));
        return got > 0 ? std::size_t(got) : 0;
    }
    // Room for one piece, not the whole request: 10000 frames are read as 4096, 4096 and 1808.
    scratch_.resize(std::min(frames, kPiece) * ch);
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t want = std::min(frames - done, kPiece);
        const sf_count_t got = sf_readf_float(static_cast<SNDFILE*>(file_), scratch_.data(), sf_count_t(want));
        // The end and a decoding error both stop here, and the frames already converted still
        // count.
        if (got <= 0) break;
        const std::size_t n = std::size_t(got) * ch;
        std::int16_t* to = out + done * ch;
        for (std::size_t i = 0; i < n; ++i) to[i] = ToPcm16(scratch_[i]);
        done += std::size_t(got);
    }
    return done;
}

bool AudioDecoder::Seek(std::size_t frame) {
    if (pcm_) {
        // Past the end the position stops at the end and the call returns false.
        pcmFrame_ = std::min(frame, frames_);
        return pcmFrame_ == frame;
    }
    if (!file_) return false;
    return sf_seek(static_cast<SNDFILE*>(file_), sf_count_t(frame), SEEK_SET) == sf_count_t(frame);
}

}  // namespace engine
