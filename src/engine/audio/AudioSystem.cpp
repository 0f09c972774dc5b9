#include "engine/audio/AudioSystem.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
// High frequencies left by a full low-pass (EFX's shelf sits at 5 kHz).
constexpr float kLowPassFloor = 0.03f;
}

AudioSystem::AudioSystem(Engine& engine) : EngineSystem(engine) {
    engine.Use<Resources>().RegisterLoader<AudioClip>(
        {".ogg", ".wav"}, [](const std::filesystem::path& file, const std::string& path) {
            return AudioClip::Load(file, path);
        });
}

AudioSystem::~AudioSystem() {
    // Sources outlive the service (the scene goes after the services): cut them loose first.
    for (AudioSource* s : sources_) s->Detach();
    sources_.clear();
    if (device_) {
        if (!allVoices_.empty()) alDeleteSources(ALsizei(allVoices_.size()), allVoices_.data());
        for (auto& [key, b] : buffers_) {
            if (b.forward) alDeleteBuffers(1, &b.forward);
            if (b.reversed) alDeleteBuffers(1, &b.reversed);
        }
    }
    buffers_.clear();
    device_.reset();
}

bool AudioSystem::Open(Output output, int sampleRate) {
    if (chosen_) return device_ != nullptr;
    chosen_ = true;
    if (output != Output::None)
        device_ = AudioDevice::Open(output == Output::Loopback ? AudioDevice::Kind::Loopback : AudioDevice::Kind::System,
                                    sampleRate);
    if (!device_) {
        spdlog::warn("Audio: no sound device; the game runs silent");
        return false;
    }
    spdlog::info("Audio: {} at {} Hz{}", device_->name().empty() ? "output" : device_->name(), device_->sampleRate(),
                 device_->hasEfx() ? ", EFX" : ", no EFX (no low-pass or voice effect)");
    return true;
}

void AudioSystem::EnsureOpen() {
    if (!chosen_) Open(Output::Default);
}

bool AudioSystem::silent() {
    EnsureOpen();
    return device_ == nullptr;
}

void AudioSystem::setListenerPose(const glm::vec3& position, const glm::quat& rotation) {
    listenerPosition_ = position;
    listenerRotation_ = glm::normalize(rotation);
    listenerChanged_ = true;
}

void AudioSystem::setListenerVolume(float v) {
    listenerVolume_ = std::max(0.0f, v);
    listenerChanged_ = true;
}

void AudioSystem::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    for (AudioSource* s : sources_) s->dirty_ = true;
    Update(0.0f);
}

void AudioSystem::Register(AudioSource* source) { sources_.push_back(source); }

void AudioSystem::Unregister(AudioSource* source) { std::erase(sources_, source); }

unsigned AudioSystem::AcquireVoice() {
    EnsureOpen();
    if (!device_) return 0;
    if (freeVoices_.empty()) {
        alGetError();
        ALuint id = 0;
        alGenSources(1, &id);
        if (alGetError() != AL_NO_ERROR || id == 0) {
            if (!voiceLimitReported_) spdlog::warn("Audio: the device has no more voices; some sounds are dropped");
            voiceLimitReported_ = true;
            return 0;
        }
        allVoices_.push_back(id);
        freeVoices_.push_back(id);
    }
    const unsigned id = freeVoices_.back();
    freeVoices_.pop_back();
    ++voicesInUse_;
    return id;
}

void AudioSystem::ReleaseVoice(unsigned voice) {
    if (!voice || !device_) return;
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
    freeVoices_.push_back(voice);
    if (voicesInUse_ > 0) --voicesInUse_;
}

unsigned AudioSystem::BufferFor(const std::shared_ptr<AudioClip>& clip, bool reversed) {
    EnsureOpen();
    if (!device_ || !clip || clip->frames() == 0 || clip->sampleRate() <= 0) return 0;
    Buffers& b = buffers_[clip.get()];
    if (b.clip.lock() != clip) {
        // Another clip once lived at this address: its buffers are stale.
        if (b.forward) alDeleteBuffers(1, &b.forward);
        if (b.reversed) alDeleteBuffers(1, &b.reversed);
        b = Buffers{clip, 0, 0};
    }
    unsigned& id = reversed ? b.reversed : b.forward;
    if (id) return id;

    // More than two channels fold to their first two.
    const int inCh = clip->channels();
    const int outCh = std::min(inCh, 2);
    const std::size_t frames = clip->frames();
    const auto& src = clip->samples();
    std::vector<float> data(frames * std::size_t(outCh));
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t from = (reversed ? frames - 1 - f : f) * std::size_t(inCh);
        for (int c = 0; c < outCh; ++c) data[f * std::size_t(outCh) + std::size_t(c)] = src[from + std::size_t(c)];
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (device_->hasFloat32()) {
        alBufferData(buffer, outCh == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32, data.data(),
                     ALsizei(data.size() * sizeof(float)), clip->sampleRate());
    } else {
        std::vector<ALshort> pcm(data.size());
        for (std::size_t i = 0; i < data.size(); ++i)
            pcm[i] = ALshort(std::clamp(data[i], -1.0f, 1.0f) * 32767.0f);
        alBufferData(buffer, outCh == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                     ALsizei(pcm.size() * sizeof(ALshort)), clip->sampleRate());
    }
    if (alGetError() != AL_NO_ERROR) {
        spdlog::error("Audio: the device refused the clip {}", clip->name());
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    id = buffer;
    return id;
}

void AudioSystem::PurgeBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            if (it->second.forward) alDeleteBuffers(1, &it->second.forward);
            if (it->second.reversed) alDeleteBuffers(1, &it->second.reversed);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioSystem::Update(float dt) {
    const bool mixChanged = mixer_.revision() != appliedRevision_ || listenerChanged_;
    if (mixChanged && device_) {
        device_->ConfigureLowPass(1.0f - mixer_.lowPassAmount() * (1.0f - kLowPassFloor));
        device_->SetVoiceEffectGain(mixer_.voiceEffectAmount());
    }
    appliedRevision_ = mixer_.revision();
    listenerChanged_ = false;
    if (device_) alDeferUpdatesSOFT();
    for (std::size_t i = 0; i < sources_.size(); ++i) sources_[i]->Sync(dt, mixChanged);
    if (device_) alProcessUpdatesSOFT();
    if (device_ && ++framesSincePurge_ >= 120) {
        framesSincePurge_ = 0;
        PurgeBuffers();
    }
}

std::vector<float> AudioSystem::Render(int frames) {
    Update(0.0f);
    std::vector<float> out(std::size_t(std::max(frames, 0)) * 2, 0.0f);
    if (device_ && device_->kind() == AudioDevice::Kind::Loopback) device_->Render(out.data(), frames);
    return out;
}

void AudioSystem::OnRender() { Update(engine().time().unscaledDeltaTime); }

}  // namespace engine
