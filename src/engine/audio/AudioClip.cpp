#include "engine/audio/AudioClip.h"

#include <sndfile.h>
#include <spdlog/spdlog.h>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, const std::string& name) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) {
        spdlog::error("Audio: cannot read {}: {}", file.string(), sf_strerror(nullptr));
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip;
    if (info.channels > 0 && info.samplerate > 0 && info.frames > 0) {
        std::vector<float> samples(std::size_t(info.frames) * std::size_t(info.channels));
        const sf_count_t got = sf_readf_float(sf, samples.data(), info.frames);
        if (got > 0) {
            // A damaged tail still yields what was decoded before it.
            samples.resize(std::size_t(got) * std::size_t(info.channels));
            clip = std::make_shared<AudioClip>(name, info.channels, info.samplerate, std::move(samples));
        }
    }
    sf_close(sf);
    if (!clip) spdlog::error("Audio: {} holds no sound", file.string());
    return clip;
}

bool AudioClip::Save(const std::filesystem::path& file) const {
    if (channels_ <= 0 || sampleRate_ <= 0) return false;
    SF_INFO info{};
    info.channels = channels_;
    info.samplerate = sampleRate_;
    info.format = file.extension() == ".ogg" ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sf) return false;
    const sf_count_t want = sf_count_t(frames());
    const sf_count_t wrote = sf_writef_float(sf, samples_.data(), want);
    sf_close(sf);
    return wrote == want;
}

}  // namespace engine
