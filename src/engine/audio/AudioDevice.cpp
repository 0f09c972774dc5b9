/*
 * Opens an OpenAL device with its context, probes the extensions and builds one shared low-pass
 * filter and one reverb slot. Open makes the context current before it queries extensions or calls
 * SetUpEfx, because both work on the current context. If EFX is missing or fails, efx_ stays
 * false, the object names stay 0 and the EFX setters do nothing, while the device still plays. The
 * destructor takes things down in the reverse order.
 */
#include "engine/audio/AudioDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {
// EFX entry points, looked up once the context is current.
LPALGENFILTERS pGenFilters = nullptr;
LPALDELETEFILTERS pDeleteFilters = nullptr;
LPALFILTERI pFilteri = nullptr;
LPALFILTERF pFilterf = nullptr;
LPALGENEFFECTS pGenEffects = nullptr;
LPALDELETEEFFECTS pDeleteEffects = nullptr;
LPALEFFECTI pEffecti = nullptr;
LPALEFFECTF pEffectf = nullptr;
LPALGENAUXILIARYEFFECTSLOTS pGenSlots = nullptr;
LPALDELETEAUXILIARYEFFECTSLOTS pDeleteSlots = nullptr;
LPALAUXILIARYEFFECTSLOTI pSloti = nullptr;
LPALAUXILIARYEFFECTSLOTF pSlotf = nullptr;

// Stores the entry point in fn and tells whether it was found, so that lookups can be chained with
// &&.
template <class F>
bool Proc(F& fn, const char* name) {
    fn = reinterpret_cast<F>(alGetProcAddress(name));
    return fn != nullptr;
}
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(Kind kind, int sampleRate) {
    std::unique_ptr<AudioDevice> d(new AudioDevice());
    d->kind_ = kind;
    d->sampleRate_ = sampleRate;
    ALCdevice* device = nullptr;
    // No HRTF and no output limiter: what a source is given is what reaches the mix.
    ALCint attributes[] = {ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0, 0, 0, 0, 0, 0, 0};
    if (kind == Kind::Loopback) {
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        // Without the loopback extension there is no such device, and the caller gets null.
        if (!openLoopback) return nullptr;
        device = openLoopback(nullptr);
        // The loopback format fills slots 4 to 9 and slot 10 stays 0, the terminator. For a system
        // device the list already ends at slot 4.
        attributes[4] = ALC_FORMAT_CHANNELS_SOFT;
        attributes[5] = ALC_STEREO_SOFT;
        attributes[6] = ALC_FORMAT_TYPE_SOFT;
        attributes[7] = ALC_FLOAT_SOFT;
        attributes[8] = ALC_FREQUENCY;
        attributes[9] = sampleRate;
    } else {
        device = alcOpenDevice(nullptr);
    }
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        // The context goes before its device, since a device with a live context cannot be closed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // Stored only after everything succeeded, so on the failures above the destructor finds null
    // handles and frees nothing twice.
    d->device_ = device;
    d->context_ = context;
    if (const ALCchar* n = alcGetString(device, ALC_DEVICE_SPECIFIER)) d->name_ = n;
    // A system device was given no rate, so the one it really runs at replaces the requested one.
    if (kind == Kind::System) {
        ALCint rate = 0;
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
        if (rate > 0) d->sampleRate_ = rate;
    }
    d->spatialize_ = alIsExtensionPresent("AL_SOFT_source_spatialize");
    d->sourceDistanceModel_ = alIsExtensionPresent("AL_EXT_source_distance_model");
    // Makes each source use its own AL_DISTANCE_MODEL instead of the context's, which
    // AudioSource::ApplyAll relies on.
    if (d->sourceDistanceModel_) alEnable(AL_SOURCE_DISTANCE_MODEL);
    // Factor 0 turns Doppler shifts off.
    alDopplerFactor(0.0f);
    d->SetUpEfx();
    return d;
}

void AudioDevice::SetUpEfx() {
    if (!alcIsExtensionPresent(static_cast<ALCdevice*>(device_), "ALC_EXT_EFX")) return;
    const bool ok = Proc(pGenFilters, "alGenFilters") && Proc(pDeleteFilters, "alDeleteFilters") &&
                    Proc(pFilteri, "alFilteri") && Proc(pFilterf, "alFilterf") && Proc(pGenEffects, "alGenEffects") &&
                    Proc(pDeleteEffects, "alDeleteEffects") && Proc(pEffecti, "alEffecti") &&
                    Proc(pEffectf, "alEffectf") && Proc(pGenSlots, "alGenAuxiliaryEffectSlots") &&
                    Proc(pDeleteSlots, "alDeleteAuxiliaryEffectSlots") && Proc(pSloti, "alAuxiliaryEffectSloti") &&
                    Proc(pSlotf, "alAuxiliaryEffectSlotf");
    if (!ok) return;
    // Clears an older error, so the check at the end reports only the calls made here.
    alGetError();
    ALuint filter = 0, effect = 0, slot = 0;
    pGenFilters(1, &filter);
    pFilteri(filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    pGenEffects(1, &effect);
    pEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
    // A small bright room: the narrator sounds as if heard inside the head.
    pEffectf(effect, AL_REVERB_DECAY_TIME, 1.2f);
    pEffectf(effect, AL_REVERB_GAIN, 0.5f);
    pGenSlots(1, &slot);
    // Attaching copies the effect's settings into the slot, so decay and gain have to be set
    // before this.
    pSloti(slot, AL_EFFECTSLOT_EFFECT, ALint(effect));
    // The slot starts silent until SetVoiceEffectGain raises it.
    pSlotf(slot, AL_EFFECTSLOT_GAIN, 0.0f);
    if (alGetError() != AL_NO_ERROR) {
        spdlog::warn("Audio: EFX present but unusable; no low-pass or voice effect");
        return;
    }
    lowPassFilter_ = filter;
    voiceEffect_ = effect;
    voiceSlot_ = slot;
    efx_ = true;
}

void AudioDevice::ConfigureLowPass(float gainHf) {
    // lastGainHf_ starts at -1, outside the 0 to 1 range, so the first call always gets through.
    if (!efx_ || gainHf == lastGainHf_) return;
    lastGainHf_ = gainHf;
    pFilterf(lowPassFilter_, AL_LOWPASS_GAIN, 1.0f);
    // A source copies the filter's settings when it is attached, so sources already using it hear
    // the change only once it is attached again.
    pFilterf(lowPassFilter_, AL_LOWPASS_GAINHF, gainHf);
}

void AudioDevice::SetVoiceEffectGain(float gain) {
    if (efx_) pSlotf(voiceSlot_, AL_EFFECTSLOT_GAIN, gain);
}

void AudioDevice::Render(float* out, int frames) {
    if (kind_ != Kind::Loopback || frames <= 0) return;
    // Looked up once and kept for later calls.
    static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (render) render(static_cast<ALCdevice*>(device_), out, frames);
}

AudioDevice::~AudioDevice() {
    if (efx_) {
        pDeleteSlots(1, &voiceSlot_);
        pDeleteEffects(1, &voiceEffect_);
        pDeleteFilters(1, &lowPassFilter_);
    }
    // A context must not be destroyed while it is current, and the EFX objects above have to go
    // while it still exists.
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

}  // namespace engine
