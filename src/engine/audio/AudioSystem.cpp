/*
 * Hands out OpenAL voices, uploads short clips into device buffers cached per clip, and lets the
 * registered sources write their state to the device in one batch per Update. The output is chosen
 * once: the first request for a voice or buffer opens the default one unless Open ran earlier.
 * Without a device those requests answer 0 and no OpenAL calls are made. Released voices go to a
 * free list and are deleted in the destructor, while a buffer lives until its clip is gone and a
 * purge finds it.
 */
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
    // Use creates the resources service, if need be, before this one enters the engine's list of
    // services. That list is emptied from its end, so the resources outlive this service.
    engine.Use<Resources>().RegisterLoader<AudioClip>(
        {".ogg", ".wav"}, [this](const std::filesystem::path& file, const std::string& path) {
            auto clip = AudioClip::Load(file, path);
            if (!clip) return clip;
            // The device copies what it is given: the clip need not keep its decoded samples.
            if (chosen_ && device_ && !clip->streamed()) BufferFor(clip, false);
            // The upload above waits until an output is chosen, since BufferFor would otherwise
            // open the default one just because a clip loaded. A clip skipped there is decoded
            // again on its first BufferFor.
            clip->ReleaseDecoded();
            return clip;
        });
}

AudioSystem::~AudioSystem() {
    // The constructor's loader captures this; the one registered here does not. Find, unlike Use,
    // creates no service during teardown.
    if (auto* resources = engine().Find<Resources>())
        resources->RegisterLoader<AudioClip>({".ogg", ".wav"}, [](const std::filesystem::path& file,
                                                                  const std::string& path) {
            return AudioClip::Load(file, path);
        });
    // Sources outlive the service (the scene goes after the services): cut them loose first.
    for (AudioSource* s : sources_) s->Detach();
    // The list is emptied here, not by Detach: a call to Unregister from inside the loop above
    // would erase from the vector being walked.
    sources_.clear();
    if (device_) {
        // Voices go before buffers, because OpenAL refuses to delete a buffer that a source still
        // holds.
        if (!allVoices_.empty()) alDeleteSources(ALsizei(allVoices_.size()), allVoices_.data());
        for (auto& [key, b] : buffers_) {
            if (b.forward) alDeleteBuffers(1, &b.forward);
            if (b.reversed) alDeleteBuffers(1, &b.reversed);
        }
        spdlog::info("Audio: the device held at most {:.1f} MB of sound", double(peakDeviceBytes_) / 1048576.0);
    }
    buffers_.clear();
    streamer_.reset();
    device_.reset();
}

// Only the first call decides; later ones ignore their arguments and report whether there is a
// device. The flag is set before the attempt, so a failed open is not retried.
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
    // Nothing reaches the device yet: the next Update passes the change to every source as
    // mixChanged.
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
    // Zero seconds: the pause takes hold at once, without moving any source forward in time.
    Update(0.0f);
}

// The pointer is not owned, so a source must unregister before it is freed, or Update would call
// into freed memory.
void AudioSystem::Register(AudioSource* source) { sources_.push_back(source); }

void AudioSystem::Unregister(AudioSource* source) { std::erase(sources_, source); }

unsigned AudioSystem::AcquireVoice() {
    EnsureOpen();
    if (!device_) return 0;
    if (freeVoices_.empty()) {
        // Clears any older error, so that the check below speaks for alGenSources alone.
        alGetError();
        ALuint id = 0;
        alGenSources(1, &id);
        if (alGetError() != AL_NO_ERROR || id == 0) {
            if (!voiceLimitReported_) spdlog::warn("Audio: the device has no more voices; some sounds are dropped");
            voiceLimitReported_ = true;
            return 0;
        }
        // Kept in allVoices_ for deletion at the end; the free list gets it too, so a new voice
        // and a reused one leave by the same path below.
        allVoices_.push_back(id);
        freeVoices_.push_back(id);
    }
    const unsigned id = freeVoices_.back();
    freeVoices_.pop_back();
    ++voicesInUse_;
    return id;
}

// Stopping comes first, as OpenAL does not let the buffer of a playing source change. Gain, pitch
// and other properties stay as they were, so the next user must set its own.
void AudioSystem::ReleaseVoice(unsigned voice) {
    if (!voice || !device_) return;
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
    freeVoices_.push_back(voice);
    if (voicesInUse_ > 0) --voicesInUse_;
}

// Uploads each direction at its first request and returns the cached buffer afterwards. After a
// failure the stored id stays 0, so the next call tries again.
unsigned AudioSystem::BufferFor(const std::shared_ptr<AudioClip>& clip, bool reversed) {
    EnsureOpen();
    if (!device_ || !clip || clip->frames() == 0 || clip->sampleRate() <= 0) return 0;
    Buffers& b = buffers_[clip.get()];
    // Also true for an entry just created, whose weak pointer is empty; its ids are 0, so nothing
    // is deleted.
    if (b.clip.lock() != clip) {
        // Another clip once lived at this address: its buffers are stale.
        if (b.forward) alDeleteBuffers(1, &b.forward);
        if (b.reversed) alDeleteBuffers(1, &b.reversed);
        clipBytes_ -= std::min(clipBytes_, b.bytes);
        b = Buffers{clip, 0, 0, 0};
    }
    // A reference into the map entry, so the assignment at the end stores the new buffer in the
    // cache.
    unsigned& id = reversed ? b.reversed : b.forward;
    if (id) return id;

    // Held samples go as they are; otherwise decoded now, and only for as long as the upload takes.
    const int inCh = clip->channels();
    const int outCh = std::min(inCh, 2);
    std::vector<std::int16_t> decoded;
    const std::vector<std::int16_t>* pcm = &clip->heldPcm();
    if (!clip->decoded()) {
        decoded = clip->pcm();
        pcm = &decoded;
    }
    const std::size_t frames = pcm->size() / std::size_t(inCh);
    if (frames == 0) {
        spdlog::error("Audio: {} cannot be decoded; it stays silent", clip->name());
        return 0;
    }
    std::vector<std::int16_t> arranged;
    if (reversed || inCh != outCh) {
        // More than two channels fold to their first two.
        arranged.resize(frames * std::size_t(outCh));
        for (std::size_t f = 0; f < frames; ++f) {
            // For a reversed clip of 100 frames and 6 channels, output frame 0 reads from sample
            // 99 * 6 = 594 and keeps samples 594 and 595.
            const std::size_t from = (reversed ? frames - 1 - f : f) * std::size_t(inCh);
            for (int c = 0; c < outCh; ++c)
                arranged[f * std::size_t(outCh) + std::size_t(c)] = (*pcm)[from + std::size_t(c)];
        }
        pcm = &arranged;
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const std::size_t bytes = pcm->size() * sizeof(ALshort);
    alBufferData(buffer, outCh == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm->data(), ALsizei(bytes),
                 clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        spdlog::error("Audio: the device refused the clip {}", clip->name());
        // Also right when alGenBuffers itself failed: deleting buffer 0 does nothing.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    // Counted per entry as well, so a purge can take exactly this clip's share off the total.
    b.bytes += bytes;
    clipBytes_ += bytes;
    NotePeak();
    id = buffer;
    return id;
}

// Frees the buffers of clips that nobody owns any more. A clip must stay alive until the voices
// playing it are released, as OpenAL will not delete a buffer in use.
void AudioSystem::PurgeBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            if (it->second.forward) alDeleteBuffers(1, &it->second.forward);
            if (it->second.reversed) alDeleteBuffers(1, &it->second.reversed);
            clipBytes_ -= std::min(clipBytes_, it->second.bytes);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioSystem::Update(float dt) {
    const bool mixChanged = mixer_.revision() != appliedRevision_ || listenerChanged_;
    if (mixChanged && device_) {
        // The gain falls from 1 at amount 0 to the floor of 0.03 at amount 1; amount 0.5 gives 1 -
        // 0.5 * 0.97 = 0.515.
        device_->ConfigureLowPass(1.0f - mixer_.lowPassAmount() * (1.0f - kLowPassFloor));
        device_->SetVoiceEffectGain(mixer_.voiceEffectAmount());
    }
    appliedRevision_ = mixer_.revision();
    listenerChanged_ = false;
    // Holds back the changes made by the sources until alProcessUpdatesSOFT, so they take effect
    // together.
    if (device_) alDeferUpdatesSOFT();
    // Walked by index because a Sync that registers a source may reallocate the vector.
    for (std::size_t i = 0; i < sources_.size(); ++i) sources_[i]->Sync(dt, mixChanged);
    if (device_) alProcessUpdatesSOFT();
    // Counts Update calls, including those from SetPaused and Render, not only drawn frames.
    if (device_ && ++framesSincePurge_ >= 120) {
        framesSincePurge_ = 0;
        PurgeBuffers();
    }
}

std::unique_ptr<AudioStream> AudioSystem::StartStream(const std::shared_ptr<AudioClip>& clip, unsigned voice,
                                                      std::size_t frame, bool loop) {
    if (!device_) return nullptr;
    if (!streamer_) streamer_ = std::make_unique<AudioStreamer>();
    auto stream = AudioStream::Start(*streamer_, clip, voice, frame, loop);
    NotePeak();
    return stream;
}

void AudioSystem::FeedStreams(int waitFor) {
    if (!streamer_ || streamer_->streams == 0) return;
    for (AudioSource* s : sources_) s->FeedStreams(waitFor);
}

std::size_t AudioSystem::deviceBytes() const { return clipBytes_ + (streamer_ ? streamer_->bufferBytes.load() : 0); }

void AudioSystem::NotePeak() { peakDeviceBytes_ = std::max(peakDeviceBytes_, deviceBytes()); }

// On an output other than loopback the result is silence of the requested length.
std::vector<float> AudioSystem::Render(int frames) {
    Update(0.0f);
    std::vector<float> out(std::size_t(std::max(frames, 0)) * 2, 0.0f);
    if (!device_ || device_->kind() != AudioDevice::Kind::Loopback) return out;
    // In slices no longer than a stream's queue lasts, each stream topped up before each.
    constexpr int kSlice = int(AudioStreamer::kPieceFrames / 2);
    for (int done = 0; done < frames;) {
        // With 4096 frames to a slice, 10000 frames are mixed as 4096, 4096 and 1808.
        const int n = std::min(frames - done, kSlice);
        FeedStreams(AudioStream::kBuffers);
        device_->Render(out.data() + std::size_t(done) * 2, n);
        done += n;
    }
    return out;
}

// Takes the unscaled delta, so a timeScale of 0 or slow motion does not hold back the sources'
// time.
void AudioSystem::OnRender() { Update(engine().time().unscaledDeltaTime); }

}  // namespace engine
