// A sound source on a game object: one clip that plays, loops, pauses and seeks, plus one-shots
// that overlap on the same source without touching its clip. Volume, pitch and placement apply
// to the clip and to every one-shot still sounding. A negative pitch plays backwards.
// Deactivating the object or disabling the source stops it.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

enum class AudioRolloff { Logarithmic, Linear };

class AudioSource : public Component {
public:
    explicit AudioSource(GameObject& owner);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A new clip stops the old one.
    void setClip(std::shared_ptr<AudioClip> clip);

    float volume() const { return volume_; }
    void setVolume(float v);
    float pitch() const { return pitch_; }
    void setPitch(float p);
    bool loop() const { return loop_; }
    void setLoop(bool l);
    bool mute() const { return mute_; }
    void setMute(bool m);
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);

    // 0: plain (not placed), 1: placed at the object's world position relative to the listener.
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float b);
    float panStereo() const { return panStereo_; }
    void setPanStereo(float p);
    float minDistance() const { return minDistance_; }
    void setMinDistance(float d);
    float maxDistance() const { return maxDistance_; }
    void setMaxDistance(float d);
    AudioRolloff rolloffMode() const { return rolloff_; }
    void setRolloffMode(AudioRolloff r);
    // Kept for the game's settings; the mix has no reverb zones, Doppler or spread.
    float reverbZoneMix() const { return reverbZoneMix_; }
    void setReverbZoneMix(float m) { reverbZoneMix_ = m; }
    float dopplerLevel() const { return dopplerLevel_; }
    void setDopplerLevel(float d) { dopplerLevel_ = d; }
    float spread() const { return spread_; }
    void setSpread(float s) { spread_ = s; }
    bool ignoreListenerVolume() const { return ignoreListenerVolume_; }
    void setIgnoreListenerVolume(bool i);
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void setIgnoreListenerPause(bool i);
    AudioGroup outputGroup() const { return group_; }
    void setOutputGroup(AudioGroup g);

    void Play();
    void Stop();  // the clip and every one-shot
    void Pause();
    void UnPause();
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // The clip (not the one-shots) is playing or paused mid-way.
    bool isPlaying() const { return main_.active && !paused_; }
    bool isPaused() const { return main_.active && paused_; }
    std::size_t oneShotsPlaying() const { return shots_.size(); }
    // One-shots started since the source was made (those refused for want of a clip excluded).
    std::size_t oneShotsStarted() const { return oneShotsStarted_; }
    // Clips of the one-shots still sounding, oldest first.
    std::vector<std::shared_ptr<AudioClip>> oneShotClips() const;
    // Seconds into the clip, counted in the clip's own direction.
    float time() const;
    void setTime(float seconds);

private:
    friend class AudioSystem;
    struct Voice {
        unsigned al = 0;
        std::shared_ptr<AudioClip> clip;
        float scale = 1.0f;
        bool active = false;
        bool reversed = false;
        bool loop = false;
        double cursor = 0.0;  // offset into the played (maybe reversed) buffer, when there is no device
        std::unique_ptr<AudioStream> stream;  // a streamed clip played forwards
    };

    // Called by the system each frame (dt: real seconds) and after changes.
    void Sync(float dt, bool full);
    void Detach();
    bool StartVoice(Voice& v, std::shared_ptr<AudioClip> clip, bool loop, float scale, float startTime);
    void ReleaseVoice(Voice& v);
    // Returns false when the voice has finished.
    bool UpdateVoice(Voice& v, float dt, bool full);
    // Pitch crossed zero: the other direction's buffer (or stream) at the mirrored place. False: none.
    bool SwitchDirection(Voice& v);
    void FeedStreams(int waitFor);
    void ApplyAll(Voice& v);
    void ApplyPlacement(Voice& v);
    void ApplyGain(Voice& v);
    bool Held() const;
    bool Audible() const;
    void Changed();

    AudioSystem* system_ = nullptr;
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool enabled_ = true;
    float spatialBlend_ = 0.0f;
    float panStereo_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    AudioRolloff rolloff_ = AudioRolloff::Logarithmic;
    float reverbZoneMix_ = 1.0f;
    float dopplerLevel_ = 1.0f;
    float spread_ = 0.0f;
    bool ignoreListenerVolume_ = false;
    bool ignoreListenerPause_ = false;
    AudioGroup group_ = AudioGroup::Effects;

    bool paused_ = false;
    float pendingTime_ = 0.0f;
    bool dirty_ = true;
    std::size_t oneShotsStarted_ = 0;
    Voice main_;
    std::vector<Voice> shots_;
};

}  // namespace engine
