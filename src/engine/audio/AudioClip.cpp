/*
 * Turns a sound file into a clip, and a clip back into samples or a file. Load reads the whole
 * file into memory, opens a decoder over those bytes and measures the decoded size: a small clip
 * keeps its PCM beside the bytes, a large one keeps the bytes alone. Later reads take the held PCM
 * when there is any and decode the bytes otherwise, so ReleaseDecoded costs time on the next read
 * but loses no sound.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>
#include <spdlog/spdlog.h>

#include <fstream>
#include <iterator>

namespace engine {

namespace {

AudioDecoder::Bytes ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    auto bytes = std::make_shared<std::vector<unsigned char>>((std::istreambuf_iterator<char>(in)),
                                                              std::istreambuf_iterator<char>());
    // A read error midway gives null too, so Load never decodes half a file as if it were whole.
    if (in.bad()) return nullptr;
    return bytes;
}

}  // namespace

std::size_t AudioClip::heldBytes() const {
    // A short loaded clip counts twice, as file bytes and as PCM, until ReleaseDecoded drops the
    // PCM.
    return (bytes_ ? bytes_->size() : 0) + (pcm_ ? pcm_->size() * sizeof(std::int16_t) : 0);
}

const std::vector<std::int16_t>& AudioClip::heldPcm() const {
    // Static, because the method returns a reference and needs something that outlives the call
    // when no samples are held.
    static const std::vector<std::int16_t> none;
    return pcm_ ? *pcm_ : none;
}

void AudioClip::ReleaseDecoded() {
    // Without file bytes the PCM is the only copy, so a clip made from samples keeps it.
    if (bytes_) pcm_.reset();
}

std::unique_ptr<AudioDecoder> AudioClip::OpenDecoder() const {
    if (frames_ == 0) return nullptr;
    if (pcm_) return AudioDecoder::Over(pcm_, channels_, sampleRate_);
    return AudioDecoder::Open(bytes_);
}

std::vector<std::int16_t> AudioClip::pcm() const {
    if (pcm_) return *pcm_;
    // A negative channel count cast to size_t would ask for a huge vector, hence the floor at 0.
    std::vector<std::int16_t> out(frames_ * std::size_t(std::max(channels_, 0)));
    auto decoder = OpenDecoder();
    const std::size_t got = decoder ? decoder->Read(out.data(), frames_) : 0;
    // The decoder may stop before frames_, so the unread zeros at the end are cut off.
    out.resize(got * std::size_t(std::max(channels_, 0)));
    return out;
}

std::vector<float> AudioClip::samples() const {
    const std::vector<std::int16_t> pcm16 = pcm();
    std::vector<float> out(pcm16.size());
    for (std::size_t i = 0; i < pcm16.size(); ++i) out[i] = AudioDecoder::FromPcm16(pcm16[i]);
    return out;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, const std::string& name) {
    AudioDecoder::Bytes bytes = ReadBytes(file);
    if (!bytes) {
        spdlog::error("Audio: cannot read {}: no such file or it cannot be opened", file.string());
        return nullptr;
    }
    std::string why;
    std::unique_ptr<AudioDecoder> decoder = AudioDecoder::Open(bytes, &why);
    if (!decoder) {
        spdlog::error("Audio: cannot read {}: {}", file.string(), why.empty() ? "not a sound file" : why);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = name;
    clip->channels_ = decoder->channels();
    clip->sampleRate_ = decoder->sampleRate();
    clip->frames_ = decoder->frames();
    const auto ch = std::size_t(std::max(clip->channels_, 0));
    if (ch == 0 || clip->sampleRate_ <= 0 || clip->frames_ == 0) {
        spdlog::error("Audio: {} holds no sound", file.string());
        return nullptr;
    }
    if (decoder->lengthCounted())
        spdlog::warn("Audio: {} does not say how long it is (cut short?); it holds {} frames", file.string(),
                     clip->frames_);
    // In stereo a frame takes 4 bytes, so the limit of 1048576 bytes is 262144 frames, about 5.9 s
    // at 44100 Hz. A clip of exactly that size is still decoded whole.
    clip->streamed_ = clip->frames_ * ch * sizeof(std::int16_t) > kStreamBytes;
    if (clip->streamed_) {
        // Checked only at its start: a stream cut short ends where its data does.
        std::vector<std::int16_t> start(std::min<std::size_t>(clip->frames_, 1024) * ch);
        if (decoder->Read(start.data(), start.size() / ch) == 0) {
            spdlog::error("Audio: {} holds no sound", file.string());
            return nullptr;
        }
    } else {
        std::vector<std::int16_t> pcm(clip->frames_ * ch);
        const std::size_t got = decoder->Read(pcm.data(), clip->frames_);
        if (got == 0) {
            spdlog::error("Audio: {} holds no sound", file.string());
            return nullptr;
        }
        if (got < clip->frames_) {
            // A damaged tail still yields what was decoded before it.
            spdlog::warn("Audio: {} is damaged after {} of {} frames; the rest is left out", file.string(), got,
                         clip->frames_);
            // Count and samples shrink together, so length() and later decoders agree with what is
            // held.
            clip->frames_ = got;
            pcm.resize(got * ch);
        }
        clip->pcm_ = std::make_shared<const std::vector<std::int16_t>>(std::move(pcm));
    }
    clip->bytes_ = std::move(bytes);
    return clip;
}

bool AudioClip::Save(const std::filesystem::path& file) const {
    // Also guards the division by channels_ below.
    if (channels_ <= 0 || sampleRate_ <= 0) return false;
    SF_INFO info{};
    info.channels = channels_;
    info.samplerate = sampleRate_;
    info.format = file.extension() == ".ogg" ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    const std::vector<float> data = samples();
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sf) return false;
    const sf_count_t want = sf_count_t(data.size() / std::size_t(channels_));
    const sf_count_t wrote = sf_writef_float(sf, data.data(), want);
    sf_close(sf);
    // A short write counts as failure.
    return wrote == want;
}

}  // namespace engine
