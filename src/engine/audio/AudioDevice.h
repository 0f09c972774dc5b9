// One OpenAL Soft device and context, with the extensions the audio layer uses: EFX (low-pass
// filter, a reverb slot for the voice effect), per-source distance models and
// spatialised stereo. A loopback device renders on demand into memory (tests measure its samples).
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioDevice {
public:
    enum class Kind {
        System,    // the default output (ALSOFT_DRIVERS=null gives a silent one)
        Loopback,  // renders only when asked, stereo float at sampleRate
    };

    // None when no device can be opened.
    static std::unique_ptr<AudioDevice> Open(Kind kind, int sampleRate = 44100);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    Kind kind() const { return kind_; }
    int sampleRate() const { return sampleRate_; }
    const std::string& name() const { return name_; }

    bool hasEfx() const { return efx_; }
    bool hasSpatialize() const { return spatialize_; }
    bool hasSourceDistanceModel() const { return sourceDistanceModel_; }

    // Loopback only: mixes `frames` stereo frames of float samples into out (2 × frames floats).
    void Render(float* out, int frames);

    // EFX objects, 0 when EFX is missing.
    unsigned lowPassFilter() const { return lowPassFilter_; }
    unsigned voiceEffectSlot() const { return voiceSlot_; }
    // Sets the shared low-pass filter's high-frequency gain (0 to 1) before it is attached.
    void ConfigureLowPass(float gainHf);
    void SetVoiceEffectGain(float gain);

private:
    AudioDevice() = default;
    void SetUpEfx();

    Kind kind_ = Kind::System;
    int sampleRate_ = 44100;
    std::string name_;
    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    bool efx_ = false;
    bool spatialize_ = false;
    bool sourceDistanceModel_ = false;
    unsigned lowPassFilter_ = 0;
    unsigned voiceSlot_ = 0;
    unsigned voiceEffect_ = 0;
    float lastGainHf_ = -1.0f;
};

}  // namespace engine
