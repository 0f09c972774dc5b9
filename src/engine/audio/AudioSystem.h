// The sound service of a run: the output device (or none: the game runs silent), the mixer, the
// listener, the game's pause of all sound, and the OpenAL voices and buffers behind every
// AudioSource. Registers the AudioClip loader (.ogg, .wav) with the resources: a short clip goes to
// the device as it loads (16-bit) and the clip keeps only its file's bytes; a long one streams.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/AudioStreamer.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class AudioSource;

class AudioSystem : public EngineSystem {
public:
    enum class Output { Default, Loopback, None };

    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    // Chooses the output once; the first sound opens the default output when nobody chose.
    // False when the output could not be opened (the game then runs silent).
    bool Open(Output output, int sampleRate = 44100);
    bool silent();
    AudioDevice* device() { return device_.get(); }

    AudioMixer& mixer() { return mixer_; }

    // Where sound is heard from; placed sources are heard relative to it.
    void setListenerPose(const glm::vec3& position, const glm::quat& rotation);
    const glm::vec3& listenerPosition() const { return listenerPosition_; }
    const glm::quat& listenerRotation() const { return listenerRotation_; }
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float v);

    // The game's pause: every source holds except those that ignore the listener's pause.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // Pushes every source's state to the device; dt real seconds (0: no time passes).
    void Update(float dt);
    // Loopback: applies pending changes, then mixes `frames` stereo frames (interleaved L, R).
    std::vector<float> Render(int frames);

    std::size_t voicesInUse() const { return voicesInUse_; }
    std::size_t voicesCreated() const { return allVoices_.size(); }
    std::size_t sourceCount() const { return sources_.size(); }
    // Bytes of sound the device holds for this run: whole clips and the streams' buffers; and the most it held.
    std::size_t deviceBytes() const;
    std::size_t peakDeviceBytes() const { return peakDeviceBytes_; }
    std::size_t streamsPlaying() const { return streamer_ ? streamer_->streams.load() : 0; }

    void OnRender() override;

private:
    friend class AudioSource;
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    // 0 when no voice can be had (no device, or the device is full).
    unsigned AcquireVoice();
    void ReleaseVoice(unsigned voice);
    unsigned BufferFor(const std::shared_ptr<AudioClip>& clip, bool reversed);
    std::unique_ptr<AudioStream> StartStream(const std::shared_ptr<AudioClip>& clip, unsigned voice, std::size_t frame,
                                             bool loop);
    // The streams queue what was filled for them, each waiting until it has waitFor buffers queued.
    void FeedStreams(int waitFor);
    void NotePeak();
    void PurgeBuffers();
    void EnsureOpen();

    struct Buffers {
        std::weak_ptr<AudioClip> clip;
        unsigned forward = 0;
        unsigned reversed = 0;
        std::size_t bytes = 0;
    };

    std::unique_ptr<AudioDevice> device_;
    bool chosen_ = false;
    AudioMixer mixer_;
    unsigned appliedRevision_ = ~0u;
    glm::vec3 listenerPosition_{0.0f};
    glm::quat listenerRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float listenerVolume_ = 1.0f;
    bool listenerChanged_ = true;
    bool paused_ = false;
    std::vector<AudioSource*> sources_;
    std::vector<unsigned> freeVoices_;
    std::vector<unsigned> allVoices_;
    std::size_t voicesInUse_ = 0;
    bool voiceLimitReported_ = false;
    std::unordered_map<const AudioClip*, Buffers> buffers_;
    std::size_t clipBytes_ = 0;
    std::size_t peakDeviceBytes_ = 0;
    int framesSincePurge_ = 0;
    std::unique_ptr<AudioStreamer> streamer_;
};

}  // namespace engine
