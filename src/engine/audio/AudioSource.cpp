/*
 * Plays a main clip and any number of overlapping one-shots for a game object, each as a Voice. A
 * voice runs in one of three ways: on an OpenAL source with a whole buffer, on a source fed by a
 * stream, or, when the system is silent, on a clock alone. StartVoice picks the way, Sync then
 * advances every voice and releases those that ended, and ReleaseVoice hands sources back to the
 * AudioSystem. Setters store a value and call Changed, which applies it at once if something is
 * playing. A negative pitch plays a reversed buffer, so positions are mirrored between clip time
 * and buffer offset.
 */
#include "engine/audio/AudioSource.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

AudioSource::AudioSource(GameObject& owner) : Component(owner) {
    system_ = &owner.scene().engine().Use<AudioSystem>();
    system_->Register(this);
}

AudioSource::~AudioSource() {
    // After Detach the voices are already returned and there is no system to unregister from.
    if (!system_) return;
    ReleaseVoice(main_);
    for (auto& v : shots_) ReleaseVoice(v);
    system_->Unregister(this);
}

// Cuts the link to the system. The voices go first, because ReleaseVoice needs system_ to hand
// their sources back; afterwards Play and PlayOneShot do nothing.
void AudioSource::Detach() {
    ReleaseVoice(main_);
    for (auto& v : shots_) ReleaseVoice(v);
    shots_.clear();
    system_ = nullptr;
}

void AudioSource::Changed() {
    dirty_ = true;
    // A step of 0 applies the change without moving the clock of silent voices. With nothing
    // playing only the flag stays set, as StartVoice applies all settings anyway.
    if (system_ && (main_.active || !shots_.empty())) Sync(0.0f, false);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Only the main voice is cut; one-shots hold their own clips and play on.
    if (main_.active) {
        ReleaseVoice(main_);
        paused_ = false;
    }
    clip_ = std::move(clip);
    pendingTime_ = 0.0f;
}

void AudioSource::setVolume(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == volume_) return;
    volume_ = v;
    Changed();
}
void AudioSource::setPitch(float p) {
    // The sign of the pitch is the direction, and a change of sign reaches SwitchDirection through
    // Changed.
    if (p == pitch_ || !std::isfinite(p)) return;
    pitch_ = p;
    Changed();
}
void AudioSource::setLoop(bool l) {
    if (l == loop_) return;
    loop_ = l;
    main_.loop = l;
    // A stream has to be told itself, because ApplyAll leaves AL_LOOPING off for streams.
    if (main_.stream) main_.stream->setLoop(l);
    Changed();
}
void AudioSource::setMute(bool m) {
    if (m == mute_) return;
    mute_ = m;
    Changed();
}
void AudioSource::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    // Disabling drops all voices, so enabling again does not resume them.
    if (!e) Stop();
}
void AudioSource::setSpatialBlend(float b) {
    b = std::clamp(b, 0.0f, 1.0f);
    if (b == spatialBlend_) return;
    spatialBlend_ = b;
    Changed();
}
void AudioSource::setPanStereo(float p) {
    p = std::clamp(p, -1.0f, 1.0f);
    if (p == panStereo_) return;
    panStereo_ = p;
    Changed();
}
void AudioSource::setMinDistance(float d) {
    d = std::max(0.0f, d);
    if (d == minDistance_) return;
    minDistance_ = d;
    Changed();
}
void AudioSource::setMaxDistance(float d) {
    d = std::max(0.0f, d);
    if (d == maxDistance_) return;
    maxDistance_ = d;
    Changed();
}
void AudioSource::setRolloffMode(AudioRolloff r) {
    if (r == rolloff_) return;
    rolloff_ = r;
    Changed();
}
void AudioSource::setIgnoreListenerVolume(bool i) {
    if (i == ignoreListenerVolume_) return;
    ignoreListenerVolume_ = i;
    Changed();
}
void AudioSource::setIgnoreListenerPause(bool i) {
    if (i == ignoreListenerPause_) return;
    ignoreListenerPause_ = i;
    Changed();
}
void AudioSource::setOutputGroup(AudioGroup g) {
    if (g == group_) return;
    group_ = g;
    Changed();
}

bool AudioSource::Audible() const { return enabled_ && gameObject().activeInHierarchy(); }

// True while this source is paused, or while the whole system is and this source does not ignore
// it. A held voice stays active and keeps its place.
bool AudioSource::Held() const {
    return paused_ || (system_ && system_->paused() && !ignoreListenerPause_);
}

// Fills v and starts it. The clip must not be null. On false the voice has been released again and
// must not be kept.
bool AudioSource::StartVoice(Voice& v, std::shared_ptr<AudioClip> clip, bool loop, float scale, float startTime) {
    v.clip = std::move(clip);
    v.scale = scale;
    v.loop = loop;
    v.reversed = pitch_ < 0.0f;
    v.active = true;
    const float length = v.clip->length();
    startTime = std::clamp(startTime, 0.0f, length);
    // Backwards from the start means from the end.
    if (v.reversed && startTime == 0.0f) startTime = length;
    // startTime is clip time, offset is the place in the buffer played. In a 10 s clip, starting
    // at 3 s backwards means offset 7 in the reversed buffer.
    const float offset = v.reversed ? length - startTime : startTime;
    v.cursor = offset;
    // Active without a source: UpdateVoice counts its time through cursor.
    if (system_->silent()) return true;
    v.al = system_->AcquireVoice();
    // Streams only run forwards; a reversed clip takes the buffer path even when it is long.
    if (v.al && v.clip->streamed() && !v.reversed) {
        v.stream = system_->StartStream(v.clip, v.al, std::size_t(double(offset) * v.clip->sampleRate()), loop);
        if (!v.stream) {
            ReleaseVoice(v);
            return false;
        }
        ApplyAll(v);
        // It sounds from the next frame on, once the worker has filled its first buffers.
        return true;
    }
    // Getting no source and getting no buffer both end as 0, so one check covers the two failures.
    const unsigned buffer = v.al ? system_->BufferFor(v.clip, v.reversed) : 0;
    if (!buffer) {
        ReleaseVoice(v);
        return false;
    }
    alSourcei(v.al, AL_BUFFER, ALint(buffer));
    ApplyAll(v);
    // Kept 0.1 ms before the end, since OpenAL refuses an offset past the buffer.
    if (offset > 0.0f) alSourcef(v.al, AL_SEC_OFFSET, std::min(offset, std::max(0.0f, length - 1e-4f)));
    // A held voice stays in AL_INITIAL, and UpdateVoice starts it once it is no longer held.
    if (!Held()) alSourcePlay(v.al);
    return true;
}

void AudioSource::ReleaseVoice(Voice& v) {
    // The stream works on this source, so it has to end before the source is given back for others
    // to use. Calling this on an idle voice is harmless, as al is then 0.
    v.stream.reset();
    if (v.al && system_) system_->ReleaseVoice(v.al);
    v.al = 0;
    v.active = false;
    v.clip.reset();
    v.cursor = 0.0;
}

// Restarts the main voice, ending one that is still sounding; one-shots go on. A time set
// beforehand is used for this start only.
void AudioSource::Play() {
    if (!system_ || !clip_ || !Audible()) return;
    ReleaseVoice(main_);
    paused_ = false;
    const float start = pendingTime_;
    pendingTime_ = 0.0f;
    StartVoice(main_, clip_, loop_, 1.0f, start);
}

void AudioSource::Stop() {
    ReleaseVoice(main_);
    for (auto& v : shots_) ReleaseVoice(v);
    shots_.clear();
    paused_ = false;
    pendingTime_ = 0.0f;
}

void AudioSource::Pause() {
    if (paused_) return;
    // Held covers one-shots as well, so they pause along with the main voice.
    paused_ = true;
    Changed();
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    Changed();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!system_ || !clip || !Audible()) return;
    // Counted before the start, so one that finds no voice is included.
    ++oneShotsStarted_;
    Voice v;
    if (StartVoice(v, std::move(clip), false, std::max(0.0f, volumeScale), 0.0f)) shots_.push_back(std::move(v));
}

std::vector<std::shared_ptr<AudioClip>> AudioSource::oneShotClips() const {
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const auto& v : shots_) clips.push_back(v.clip);
    return clips;
}

float AudioSource::time() const {
    if (!main_.active) return pendingTime_;
    // cursor counts seconds in the playing direction, so backwards it is mirrored: 3 s into a 10 s
    // clip played in reverse is clip time 7.
    if (!main_.al) return main_.reversed ? main_.clip->length() - float(main_.cursor) : float(main_.cursor);
    // No mirroring needed, since a stream never runs backwards.
    if (main_.stream) return float(main_.stream->seconds());
    ALfloat offset = 0.0f;
    alGetSourcef(main_.al, AL_SEC_OFFSET, &offset);
    return main_.reversed ? main_.clip->length() - offset : offset;
}

void AudioSource::setTime(float seconds) {
    if (!main_.active) {
        // Nothing plays yet, so the time waits for the next Play; StartVoice limits it to the
        // clip's length.
        pendingTime_ = std::max(0.0f, seconds);
        return;
    }
    const float length = main_.clip->length();
    seconds = std::clamp(seconds, 0.0f, length);
    const float offset = main_.reversed ? length - seconds : seconds;
    main_.cursor = offset;
    if (main_.stream) {
        // Streams seek by frame: 2.5 s at 44100 Hz is frame 110250.
        main_.stream->Seek(std::size_t(double(offset) * main_.clip->sampleRate()));
        main_.stream->Feed(Held(), 0);
    } else if (main_.al) {
        alSourcef(main_.al, AL_SEC_OFFSET, std::min(offset, std::max(0.0f, length - 1e-4f)));
    }
}

void AudioSource::ApplyGain(Voice& v) {
    // All factors are linear: volume 0.5, scale 0.8 and a group at -20 dB (0.1) give 0.04.
    float gain = mute_ ? 0.0f : volume_ * v.scale * system_->mixer().GroupGain(group_);
    if (!ignoreListenerVolume_) gain *= system_->listenerVolume();
    alSourcef(v.al, AL_GAIN, gain);
}

void AudioSource::ApplyPlacement(Voice& v) {
    if (spatialBlend_ <= 0.0f) {
        // Plain sound: at the listener, or panned on a half circle in front of it.
        const float x = panStereo_;
        // The point keeps distance 1: pan 0.6 gives z = -0.8. Pan 0 puts it at the listener
        // itself.
        alSource3f(v.al, AL_POSITION, x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x)) * (x != 0.0f ? 1.0f : 0.0f));
        return;
    }
    // Listener space; OpenAL looks down -z where the engine looks down +z.
    const glm::vec3 world = transform().position();
    // The inverse rotation turns the world offset into the listener's own axes.
    glm::vec3 local = glm::inverse(system_->listenerRotation()) * (world - system_->listenerPosition());
    // A partial blend pulls the sound towards the listener.
    local *= spatialBlend_;
    // At blend 0.5 a sound 10 units straight ahead ends up at (0, 0, -5).
    alSource3f(v.al, AL_POSITION, local.x, local.y, -local.z);
}

void AudioSource::ApplyAll(Voice& v) {
    AudioDevice* device = system_->device();
    const bool placed = spatialBlend_ > 0.0f;
    // Positions are given relative to the listener, so a moving listener also requires
    // ApplyPlacement again.
    alSourcei(v.al, AL_SOURCE_RELATIVE, AL_TRUE);
    // A stream loops in its decoding; looping its queue would replay the last pieces.
    alSourcei(v.al, AL_LOOPING, v.loop && !v.stream ? AL_TRUE : AL_FALSE);
    // The direction lies in the buffer, so OpenAL gets only the speed. Pitch 0 becomes 0.001,
    // almost standing still, because OpenAL wants a positive value.
    alSourcef(v.al, AL_PITCH, std::max(std::abs(pitch_), 1e-3f));
    // One-shot scales and mixer groups can push the gain above 1, which OpenAL's default maximum
    // would cut.
    alSourcef(v.al, AL_MAX_GAIN, 4.0f);
    // Stereo buffers are not positioned by default, so placing or panning one has to be requested.
    if (device->hasSpatialize())
        alSourcei(v.al, AL_SOURCE_SPATIALIZE_SOFT, placed || panStereo_ != 0.0f ? AL_TRUE : AL_FALSE);
    if (device->hasSourceDistanceModel()) {
        // A plain or panned sound does not fade with distance.
        ALint model = AL_NONE;
        if (placed) model = rolloff_ == AudioRolloff::Linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED;
        alSourcei(v.al, AL_DISTANCE_MODEL, model);
    }
    alSourcef(v.al, AL_REFERENCE_DISTANCE, std::max(minDistance_, 1e-3f));
    // The far limit never falls below the near one: min 5 with max 2 gives 5.
    alSourcef(v.al, AL_MAX_DISTANCE, std::max(maxDistance_, minDistance_));
    alSourcef(v.al, AL_ROLLOFF_FACTOR, 1.0f);
    if (device->hasEfx()) {
        const AudioMixer& mixer = system_->mixer();
        const bool lowPass = (group_ == AudioGroup::Music || group_ == AudioGroup::Effects) && mixer.lowPassAmount() > 0.0f;
        // Setting the filter again on each full pass is also how a new low-pass gain reaches a
        // playing source.
        alSourcei(v.al, AL_DIRECT_FILTER, lowPass ? ALint(device->lowPassFilter()) : AL_FILTER_NULL);
        const bool effect = group_ == AudioGroup::Voices && mixer.voiceEffectAmount() > 0.0f;
        alSource3i(v.al, AL_AUXILIARY_SEND_FILTER, effect ? ALint(device->voiceEffectSlot()) : AL_EFFECTSLOT_NULL, 0,
                   AL_FILTER_NULL);
    }
    ApplyGain(v);
    ApplyPlacement(v);
}

// Advances one voice and returns false when it has ended; the caller then releases it. full
// reapplies every setting, otherwise only the placement of a spatial sound is refreshed.
bool AudioSource::UpdateVoice(Voice& v, float dt, bool full) {
    const bool held = Held();
    if (!v.al) {
        // No device: the clock alone says when a sound ends (cursor: seconds played in its direction).
        if ((pitch_ < 0.0f) != v.reversed) {
            v.reversed = !v.reversed;
            // Turning round keeps the same point of the sound: 3 s in, of 10, becomes 7 s in the
            // other direction.
            v.cursor = std::max(0.0, double(v.clip->length()) - v.cursor);
        }
        if (held) return true;
        const double length = v.clip->length();
        v.cursor += double(dt) * std::abs(double(pitch_));
        if (v.cursor < length) return true;
        if (v.loop && length > 0.0) {
            // The overshoot carries into the next round: 10.3 s in a 10 s loop becomes 0.3.
            v.cursor = std::fmod(v.cursor, length);
            return true;
        }
        return false;
    }
    if ((pitch_ < 0.0f) != v.reversed) {
        if (!SwitchDirection(v)) return false;
        // The new buffer or stream needs looping and the other settings applied again.
        full = true;
    }
    if (v.stream) {
        if (full) ApplyAll(v);
        else if (spatialBlend_ > 0.0f) ApplyPlacement(v);
        return v.stream->Feed(held, 0, dt);
    }
    ALint state = AL_STOPPED;
    alGetSourcei(v.al, AL_SOURCE_STATE, &state);
    // Only a sound that reached its end is stopped; held voices are paused or still initial.
    if (state == AL_STOPPED) return false;
    if (full) ApplyAll(v);
    else if (spatialBlend_ > 0.0f) ApplyPlacement(v);
    if (held && state == AL_PLAYING) alSourcePause(v.al);
    else if (!held && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(v.al);
    return true;
}

// Moves a playing voice to the other direction at the same point of the sound. Returns false if it
// had already ended or nothing could be obtained to play; the caller then releases it.
bool AudioSource::SwitchDirection(Voice& v) {
    const float length = v.clip->length();
    float offset = 0.0f;  // into the buffer played now, in its own direction
    if (v.stream) {
        offset = float(v.stream->seconds());
        v.stream.reset();
    } else {
        ALint state = AL_STOPPED;
        alGetSourcei(v.al, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) return false;
        alGetSourcef(v.al, AL_SEC_OFFSET, &offset);
        alSourceRewind(v.al);  // initial, not stopped: a held voice must not count as finished
        // The whole buffer is detached first, because a source holding one cannot take a stream's
        // queue.
        alSourcei(v.al, AL_BUFFER, 0);
    }
    v.reversed = !v.reversed;
    // 3 s into a 10 s clip becomes offset 7. At offset 0 the result is held just under the length,
    // so the seek stays valid.
    const float mirrored = std::clamp(length - offset, 0.0f, std::max(0.0f, length - 1e-4f));
    if (!v.reversed && v.clip->streamed()) {
        v.stream = system_->StartStream(v.clip, v.al, std::size_t(double(mirrored) * v.clip->sampleRate()), v.loop);
        return v.stream != nullptr;
    }
    // Backwards a streamed clip is held whole: few sounds ever play backwards.
    const unsigned buffer = system_->BufferFor(v.clip, v.reversed);
    if (!buffer) return false;
    // A voice that came from a stream was not rewound above, and OpenAL refuses a new buffer on a
    // playing or paused source.
    alSourceRewind(v.al);
    alSourcei(v.al, AL_BUFFER, ALint(buffer));
    alSourcef(v.al, AL_SEC_OFFSET, mirrored);
    return true;
}

// Feeds the streams without touching clock, gain or placement. The results are dropped, so a voice
// that has ended is released by a later Sync.
void AudioSource::FeedStreams(int waitFor) {
    if (main_.stream) main_.stream->Feed(Held(), waitFor);
    for (auto& v : shots_)
        if (v.stream) v.stream->Feed(Held(), waitFor);
}

// Advances all voices by dt seconds and removes those that finished. It is called with dt 0 by
// Changed to apply settings at once.
void AudioSource::Sync(float dt, bool full) {
    if (!system_) return;
    if (!main_.active && shots_.empty()) {
        dirty_ = false;
        return;
    }
    // Becoming inactive stops the sounds rather than pausing them, so they do not resume later.
    if (!Audible()) {
        Stop();
        return;
    }
    // Settings changed since the last pass force a full one.
    full = full || dirty_;
    dirty_ = false;
    if (main_.active && !UpdateVoice(main_, dt, full)) ReleaseVoice(main_);
    for (std::size_t i = 0; i < shots_.size();) {
        if (UpdateVoice(shots_[i], dt, full)) {
            ++i;
        } else {
            ReleaseVoice(shots_[i]);
            // The next shot moves into slot i, so i stays where it is. Erasing in place keeps the
            // shots in the order they started.
            shots_.erase(shots_.begin() + std::ptrdiff_t(i));
        }
    }
}

}  // namespace engine
