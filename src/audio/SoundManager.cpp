/*
 * Turns reported game events into clips, volume fades and timed callbacks. Awake builds the
 * dedicated sources and the pool, and the Load functions must run after it because they write to
 * those sources. Fixed sounds use a dedicated source, while transient and looping ones borrow from
 * the pool through getAudioSource and go back through returnAudioSource. UpdatePersonEscenayPos
 * compares the panel number with class-level flags to decide which music loop starts or stops.
 * That state is static and can outlive one manager, so Awake ends with ResetAll.
 */
#include "audio/SoundManager.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "audio/BotonSonido.h"
#include "audio/FondoSonido.h"
#include "audio/ObjetoSonoro.h"
#include "audio/PersonajaSonido.h"
#include "audio/PuertaSonido.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformRandom.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"

using engine::AudioGroup;
using engine::Ref;

SoundManager* SoundManager::instance = nullptr;
Ref<engine::AudioSource> SoundManager::audioSourceLoop1;
Ref<engine::AudioSource> SoundManager::audioSourceLoop1b;
Ref<engine::AudioSource> SoundManager::asFlashBack;
Ref<engine::GameObject> SoundManager::poolParent;
std::vector<Ref<engine::AudioSource>> SoundManager::poolAvailableAudioSources;
const FondoSonido* SoundManager::currentFondoData = nullptr;
// -1 means no panel has been reported yet.
int SoundManager::idEscenario = -1;
float SoundManager::personajeZ = 0.0f;
int SoundManager::walkStatus = 0;
// One-shot latch: panel 12 may schedule the first loop only while this is true, and ResetAll arms
// it again.
bool SoundManager::needPlayVoice6 = true;
bool SoundManager::GroupTriggerLuces1 = false;
bool SoundManager::GroupTriggerLuces2 = false;
// 0 means loop 1 has not started, 1 means it is playing, 2 means both light groups have ended it.
// Only 0 lets it start, so after 2 it stays off until a reset.
int SoundManager::loop1State = 0;
bool SoundManager::shepardLoopPlaying = false;
bool SoundManager::loopCaras = false;
bool SoundManager::loopNotasMusicales = false;
bool SoundManager::loopTeletransporte = false;
bool SoundManager::loopFinal = false;
engine::TweenHandle SoundManager::initTween;
std::array<int, 40> SoundManager::nVoices = {1, 1, 1, 1, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                             1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
engine::TweenHandle SoundManager::_delayedCallVoice26;
engine::TweenHandle SoundManager::_delayedCallVoice40;

namespace {
// Zero gives 0, so the centre lane stays distinct from left and right in Update3DSound.
int Sign(float v) { return v < 0.0f ? -1 : (v > 0.0f ? 1 : 0); }
}  // namespace

// Only forgets: playing sources are not stopped and the tween handles are dropped without a Kill,
// unlike in ResetAll.
void SoundManager::ResetClassState() {
    instance = nullptr;
    audioSourceLoop1 = nullptr;
    audioSourceLoop1b = nullptr;
    asFlashBack = nullptr;
    poolParent = nullptr;
    poolAvailableAudioSources.clear();
    currentFondoData = nullptr;
    idEscenario = -1;
    personajeZ = 0.0f;
    walkStatus = 0;
    needPlayVoice6 = true;
    GroupTriggerLuces1 = GroupTriggerLuces2 = false;
    loop1State = 0;
    shepardLoopPlaying = false;
    loopCaras = loopNotasMusicales = loopTeletransporte = loopFinal = false;
    initTween = {};
    _delayedCallVoice26 = {};
    _delayedCallVoice40 = {};
}

SoundManager::SoundManager(engine::GameObject& owner) : Behaviour(owner) {}

// The comparison keeps a duplicate manager from clearing the pointer to the one in charge.
SoundManager::~SoundManager() {
    if (instance == this) instance = nullptr;
}

// The source lives on a child object, so the hierarchy owns it and the returned pointer is only
// borrowed.
engine::AudioSource* SoundManager::MakeSource(const char* name, AudioGroup group) {
    auto& source = gameObject().CreateChild(name).AddComponent<engine::AudioSource>();
    source.setOutputGroup(group);
    return &source;
}

void SoundManager::Awake() {
    // A duplicate leaves before any source is made, so its source pointers stay null and the
    // shared pool is not touched.
    if (instance && instance != this) {
        // The first manager stays in charge.
        duplicate_ = true;
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
    auto& audio = scene().engine().Use<engine::AudioSystem>();
    masterMixer = &audio.mixer();
    sourceMusica = MakeSource("sourceMusica", AudioGroup::Music);
    sourceEfectos = MakeSource("sourceEfectos", AudioGroup::Effects);
    sourceLatidos = MakeSource("sourceLatidos", AudioGroup::Effects);
    sourceRespirar = MakeSource("sourceRespirar", AudioGroup::Effects);
    // Breathing loops from volume 0, since StartRespirar fades it in and expects to begin from
    // silence.
    sourceRespirar->setLoop(true);
    sourceRespirar->setVolume(0.0f);
    sourceVocesOff = MakeSource("sourceVocesOff", AudioGroup::Voices);
    sourceShepardStatic = MakeSource("sourceShepardStatic", AudioGroup::Effects);
    sourceShepardLoop = MakeSource("sourceShepardLoop", AudioGroup::Effects);
    sourceShepardLoop->setLoop(true);
    // Stage objects' sounds fade out over a few panels' depth.
    engine::GameObject& templateObject = gameObject().CreateChild("templateAudioSource");
    // Only its settings are used: getAudioSource copies them one by one into each new pooled
    // source, so a setting added here must also be copied there.
    templateAudioSource = &templateObject.AddComponent<engine::AudioSource>();
    templateAudioSource->setOutputGroup(AudioGroup::Effects);
    templateAudioSource->setRolloffMode(engine::AudioRolloff::Logarithmic);
    templateAudioSource->setMinDistance(5.0f);
    templateAudioSource->setMaxDistance(50.0f);
    // Inactive, because this object serves as a pattern and not as something to play.
    templateObject.SetActive(false);

    // The list is static and may still hold entries from an earlier manager.
    poolAvailableAudioSources.clear();
    engine::GameObject& pool = gameObject().CreateChild("Pool");
    poolParent = &pool;
    // Comes last so that the sources it stops exist, and so that class-level state left by an
    // earlier manager is cleared before the first event.
    ResetAll();
}

// Gives up the instance as soon as the object is destroyed; the destructor repeats the check for a
// manager that goes away without this call.
void SoundManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Walks a table that pairs each resource name with a pointer to the member it fills, so a new clip
// needs one more row. Awake must have run, because the last lines write to dedicated sources.
void SoundManager::LoadClips(engine::Resources& resources, const std::string& folder) {
    struct Field {
        const char* name;
        Clip SoundManager::*clip;
    };
    static const Field fields[] = {
        {"musicaMenu", &SoundManager::musicaMenu},
        {"loop1", &SoundManager::loop1},
        {"loop1b", &SoundManager::loop1b},
        {"puzzle1", &SoundManager::puzzle1},
        {"acLoopCaras", &SoundManager::acLoopCaras},
        {"acLoopNotasMusicales", &SoundManager::acLoopNotasMusicales},
        {"acLoopTeletransporte", &SoundManager::acLoopTeletransporte},
        {"acLoopFinal", &SoundManager::acLoopFinal},
        {"sonidoPasosEscenarioAbierto", &SoundManager::sonidoPasosEscenarioAbierto},
        {"sonidoPasosEscenarioCerrado", &SoundManager::sonidoPasosEscenarioCerrado},
        {"sonidoCogerItem", &SoundManager::sonidoCogerItem},
        {"sonidoLoopBolaAzul", &SoundManager::sonidoLoopBolaAzul},
        {"sonidoColocarBolaAzulPuzzle", &SoundManager::sonidoColocarBolaAzulPuzzle},
        {"sonidoPuzzleAciertaPosicion", &SoundManager::sonidoPuzzleAciertaPosicion},
        {"sonidoPuzzleWin", &SoundManager::sonidoPuzzleWin},
        {"sonidoBotonInterruptorOn", &SoundManager::sonidoBotonInterruptorOn},
        {"sonidoBotonInterruptorOff", &SoundManager::sonidoBotonInterruptorOff},
        {"sonidoBotonInterruptorOff2", &SoundManager::sonidoBotonInterruptorOff2},
        {"sonidoBotonLuzOn", &SoundManager::sonidoBotonLuzOn},
        {"sonidoBotonLuzOff", &SoundManager::sonidoBotonLuzOff},
        {"sonidoSecuencia1", &SoundManager::sonidoSecuencia1},
        {"sonidoSecuencia2", &SoundManager::sonidoSecuencia2},
        {"sonidoSecuencia3", &SoundManager::sonidoSecuencia3},
        {"sonidoSecuenciaFallo", &SoundManager::sonidoSecuenciaFallo},
        {"sonidoPuertaMaderaOpen", &SoundManager::sonidoPuertaMaderaOpen},
        {"sonidoPuertaMaderaClose", &SoundManager::sonidoPuertaMaderaClose},
        {"sonidoPuertaGiroOpen", &SoundManager::sonidoPuertaGiroOpen},
        {"sonidoPuertaGiroClose", &SoundManager::sonidoPuertaGiroClose},
        {"sonidoIniciaSalto1", &SoundManager::sonidoIniciaSalto1},
        {"sonidoGiroEscenario", &SoundManager::sonidoGiroEscenario},
        {"sonidoGiroAro", &SoundManager::sonidoGiroAro},
        {"sonidoGroupTrigger1", &SoundManager::sonidoGroupTrigger1},
        {"sonidoLatido160", &SoundManager::sonidoLatido160},
        {"sonidoLatido120", &SoundManager::sonidoLatido120},
        {"sonidoLatido90", &SoundManager::sonidoLatido90},
        {"sonidoLatido60", &SoundManager::sonidoLatido60},
        {"sonidoPulsarTiles", &SoundManager::sonidoPulsarTiles},
        {"sonidoTeleEntrar", &SoundManager::sonidoTeleEntrar},
        {"sonidoTeleSalir", &SoundManager::sonidoTeleSalir},
        {"sonidoAparecerEscenarios", &SoundManager::sonidoAparecerEscenarios},
        {"sonidoNeon1", &SoundManager::sonidoNeon1},
        {"sonidoNeon2", &SoundManager::sonidoNeon2},
    };
    // Name and folder are simply joined, so the folder must end with its separator: "Sonidos/" and
    // "loop1" give "Sonidos/loop1".
    for (const auto& f : fields) this->*f.clip = resources.Load<engine::AudioClip>(folder + f.name);
    sonidoFlashBack.clear();
    // Added only when found, so the list holds no null clip and may be empty.
    if (auto flashBack = resources.Load<engine::AudioClip>(folder + "sonidoFlashBack")) sonidoFlashBack.push_back(flashBack);
    // The three dedicated sources whose clips come with the scene.
    sourceRespirar->setClip(resources.Load<engine::AudioClip>(folder + "respirar"));
    sourceShepardStatic->setClip(resources.Load<engine::AudioClip>(folder + "shepardStatic"));
    sourceShepardLoop->setClip(resources.Load<engine::AudioClip>(folder + "shepardLoop"));
}

void SoundManager::LoadSonidosObjetos(engine::Resources& resources, const std::string& tablePath) {
    // A new dictionary is installed before anything can fail, so each early return leaves an empty
    // one and not a null pointer or old entries.
    _SonidosObjetos = std::make_shared<Quillfen::DiccionarioSonidosObjetos>();
    auto table = resources.Load<engine::TextAsset>(tablePath);
    if (!table) return;
    // With exceptions turned off, malformed text yields a discarded value, which the is_object
    // test below also rejects.
    const auto json = nlohmann::json::parse(table->text, nullptr, false);
    if (!json.is_object()) {
        spdlog::error("SoundManager: {} is not a table of object sounds", tablePath);
        return;
    }
    for (const auto& [key, path] : json.items()) {
        // One entry of the wrong type is skipped without losing the rest of the table.
        if (!path.is_string()) continue;
        if (auto clip = resources.Load<engine::AudioClip>(path.get<std::string>())) _SonidosObjetos->Set(key, clip);
    }
    resources.Release(tablePath);
}

// ---- Helpers ----

engine::Tweener& SoundManager::tweener() { return scene().engine().Use<engine::Tweener>(); }

// Tweens from the volume the source has to the given one. The tween is tied to the source's life
// token, which is why completion callbacks elsewhere can capture the raw pointer. Starting a fade
// does not cancel an earlier one; callers use KillFades for that. A null source gives an empty
// handle.
engine::TweenHandle SoundManager::Fade(Source* source, float volume, float seconds) {
    if (!source) return {};
    return tweener()
        .Value<float>(
            source->lifeToken().get(), Ref<engine::Object>(source), [source] { return source->volume(); },
            [source](const float& v) { source->setVolume(v); }, volume, seconds)
        .SetUnscaled();
}

void SoundManager::KillFades(Source* source) {
    if (source) tweener().Kill(*source);
}

// Not tied to any source, so KillFades does not cancel it. The callback must check for itself that
// what it uses still exists.
engine::TweenHandle SoundManager::After(float seconds, std::function<void()> fn) {
    return tweener().DelayedCall(seconds, std::move(fn), true);
}

// Scales the generator's value linearly: with 5 and 10, a value of 0.5 gives 7.5.
float SoundManager::RandomRange(float min, float max) {
    return min + (max - min) * scene().engine().Use<engine::PlatformRandom>().Value();
}

void SoundManager::SetMixer(const char* name, float value) {
    if (masterMixer) masterMixer->SetFloat(name, value);
}

// ---- Pool ----

Quillfen::DiccionarioSonidosObjetos* SoundManager::SonidosObjetos() { return _SonidosObjetos.get(); }

engine::AudioSource* SoundManager::getAudioSource2D() { return getAudioSource(0.0f); }
engine::AudioSource* SoundManager::getAudioSource3D() { return getAudioSource(1.0f); }

// Lends the source that has waited longest, or makes one when none is free. The borrower must hand
// it back with returnAudioSource, or the pool grows by one object for each further request.
engine::AudioSource* SoundManager::getAudioSource(float spatial_blend) {
    // Sources destroyed under the list (ResetAll, teardown) are skipped.
    std::erase_if(poolAvailableAudioSources, [](const Ref<Source>& s) { return !s; });
    Source* source = nullptr;
    if (!poolAvailableAudioSources.empty()) {
        source = poolAvailableAudioSources.front().get();
        poolAvailableAudioSources.erase(poolAvailableAudioSources.begin());
    } else {
        // The pool object can be gone even though the manager lives, so it is made again on
        // demand.
        if (!poolParent) poolParent = &gameObject().CreateChild("Pool");
        auto& object = poolParent->CreateChild("PoolAudioSource");
        source = &object.AddComponent<Source>();
        const Source* t = templateAudioSource;
        if (t) {
            source->setOutputGroup(t->outputGroup());
            source->setRolloffMode(t->rolloffMode());
            source->setMinDistance(t->minDistance());
            source->setMaxDistance(t->maxDistance());
            source->setIgnoreListenerPause(t->ignoreListenerPause());
        }
    }
    source->gameObject().SetActive(true);
    // Clears what the last borrower left. It also turns looping on, so a borrower that wants a
    // single pass of a set clip must turn it off.
    resetAudioSource(source);
    // Must follow the reset, which puts the blend back to 0. Here 0 is a flat 2D sound and 1 a
    // fully placed 3D one.
    source->setSpatialBlend(spatial_blend);
    source->setVolume(1.0f);
    source->gameObject().SetActive(true);
    source->setEnabled(true);
    return source;
}

// Static, so that delayed callbacks can give a source back without holding the manager. Null is
// ignored, which lets callers pass a reference that has since emptied.
void SoundManager::returnAudioSource(Source* poolItem) {
    if (!poolItem) return;
    poolItem->Stop();
    // Being inactive also marks the source as returned: OnButtonPressed looks at this to see
    // whether its slot is still good.
    poolItem->gameObject().SetActive(false);
    // A source listed twice could be lent to two borrowers at once, so a second return changes
    // nothing.
    const bool listed = std::any_of(poolAvailableAudioSources.begin(), poolAvailableAudioSources.end(),
                                    [poolItem](const Ref<Source>& s) { return s.get() == poolItem; });
    if (!listed) poolAvailableAudioSources.emplace_back(poolItem);
}

// Output group, rolloff and distances are left alone, so a pooled source keeps the settings copied
// from the template.
void SoundManager::resetAudioSource(Source* audioSource) {
    if (!audioSource) return;
    audioSource->setPitch(1.0f);
    audioSource->setVolume(1.0f);
    audioSource->setClip(nullptr);
    audioSource->setLoop(true);
    audioSource->setPanStereo(0.0f);
    audioSource->setSpatialBlend(0.0f);
    audioSource->setReverbZoneMix(0.0f);
    audioSource->setDopplerLevel(0.0f);
    audioSource->setSpread(0.0f);
}

// Places the source by its offset from the character, using only the sign of each lane. A sound at
// x 1, z 3 with the character at x -1, z 1 lands at (5, -2.5, 15). Equal lane and depth give (0,
// -2.5, 5). Without a character the offset is taken from the origin.
void SoundManager::Update3DSound(Source* audioSource, float x, float z) {
    if (!audioSource) return;
    const PersonajaSonido* p = personaja;
    const float cx = p ? p->PosX() : 0.0f;
    const float cz = p ? p->GlobalZ() : 0.0f;
    audioSource->transform().setPosition(
        {2.5f * float(Sign(x) - Sign(cx)), -2.5f, (z - cz) * 5.0f + 5.0f});
}

// ---- Effects, menu music, volumes ----

void SoundManager::PlayEffect(const Clip& clip) {
    sourceEfectos->setVolume(1.0f);
    sourceEfectos->PlayOneShot(clip, 1.0f);
}

void SoundManager::SetMenuMusic(bool state) {
    Source* music = sourceMusica;
    if (state) {
        music->setClip(musicaMenu);
        music->setVolume(0.7f);
        music->Play();
        music->setLoop(true);
    } else {
        // Stops only when the ten-second fade has ended, so the music does not cut off.
        Fade(music, 0.0f, 10.0f).OnComplete([music] { music->Stop(); });
    }
}

// Fades the static tone in over five seconds or out over three, and stops it once it is silent.
void SoundManager::SetShepard(bool state) {
    Source* tone = sourceShepardStatic;
    if (state) {
        tone->setVolume(0.0f);
        tone->Play();
        tone->setLoop(true);
        Fade(tone, 1.0f, 5.0f);
    } else {
        Fade(tone, 0.0f, 3.0f).OnComplete([tone] { tone->Stop(); });
    }
}

void SoundManager::SetEffectsAndVoicesVolume(float volume, float time) {
    if (!masterMixer) return;
    // Maps 0..1 onto -80..0, with voices kept 3 above effects: 0.5 gives -40 and -37, and 1 gives
    // 0 and 3.
    const float d = volume * 80.0f - 80.0f;
    // Zero time sets the values at once without making a tween.
    if (time == 0.0f) {
        masterMixer->SetFloat("effectsVolume", d);
        masterMixer->SetFloat("vocesVolume", d + 3.0f);
    } else {
        masterMixer->TweenFloat(tweener(), "effectsVolume", d, time).SetUnscaled();
        masterMixer->TweenFloat(tweener(), "vocesVolume", d + 3.0f, time).SetUnscaled();
    }
}

// ---- Walking, breathing, footsteps, jumps, turns ----

void SoundManager::OnWalk(int status) {
    // Stored first because the breathing cycle reads it later to decide whether to go round again.
    // Values other than 0 and 1 change only this and the tone's pitch.
    walkStatus = status;
    const bool espaldas = personaja && personaja->Posicion() == PersonajaSonido::ESPALDAS;
    Source* tone = sourceShepardLoop;
    // Walking out of the picture plays the tone backwards.
    tone->setPitch(espaldas ? 0.35f : -0.35f);
    if (status == 1) {
        StartRespirar();
        // Repeated walk reports must not restart the tone. The breathing call above has no such
        // guard, so each report starts its wait afresh.
        if (!shepardLoopPlaying) {
            // Walking again within a second of stopping finds the fade-out still running, and its
            // ending would stop the tone just started.
            KillFades(tone);
            shepardLoopPlaying = true;
            tone->setVolume(0.0f);
            tone->Play();
            // The tone already runs silently during the delay, so walks shorter than 1.5 seconds
            // never make it heard.
            Fade(tone, 1.0f, 3.0f).SetDelay(1.5f);
        }
    } else if (status == 0) {
        StopRespirar(nullptr);
        if (shepardLoopPlaying) {
            shepardLoopPlaying = false;
            KillFades(tone);
            Fade(tone, 0.0f, 1.0f).OnComplete([tone] { tone->Stop(); });
        }
    }
}

// One cycle waits 5 to 10 seconds, fades in over 1, holds for 2 to 4, fades out over 2 and starts
// again if the character still walks. Calling it again cancels the pending fade and draws a new
// wait.
void SoundManager::StartRespirar() {
    Source* breath = sourceRespirar;
    KillFades(breath);
    Fade(breath, 1.0f, 1.0f)
        .SetDelay(RandomRange(5.0f, 10.0f))
        .OnStart([breath] { breath->Play(); })
        .OnComplete([self = Ref<SoundManager>(this)] {
            // The manager may have been destroyed while the fade ran.
            if (!self) return;
            // Not tied to the source: a pending wait still ends in StopRespirar.
            self->After(self->RandomRange(2.0f, 4.0f), [self] {
                if (!self) return;
                self->StopRespirar([self] {
                    // Checked after the fade-out, so a stop during the hold or the fade ends the
                    // cycle here.
                    if (self && walkStatus == 1) self->StartRespirar();
                });
            });
        });
}

// Also cancels a breath that is still waiting to begin. The callback runs only after the
// two-second fade and may be empty.
void SoundManager::StopRespirar(std::function<void()> onComplete) {
    Source* breath = sourceRespirar;
    KillFades(breath);
    Fade(breath, 0.0f, 2.0f).OnComplete([breath, onComplete = std::move(onComplete)] {
        breath->setVolume(0.0f);
        breath->Stop();
        if (onComplete) onComplete();
    });
}

void SoundManager::OnPaso(int /*idEscenario*/, const FondoSonido* data, int /*step*/) {
    // No panel data counts as a closed space.
    const bool open = data && data->resonance() == FondoSonido::RESONANCE_OPEN;
    const Clip& clip = open ? sonidoPasosEscenarioAbierto : sonidoPasosEscenarioCerrado;
    // Leaves before borrowing a source, since the clip's length is needed to give it back.
    if (!clip) return;
    Source* source = getAudioSource2D();
    source->PlayOneShot(clip, RandomRange(0.8f, 1.0f));
    // Pitch is never below 1, so the step lasts no longer than the clip and the timed return does
    // not cut it: 0.6 seconds at pitch 1.2 takes 0.5.
    source->setPitch(RandomRange(1.0f, 1.3f));
    // Holds a Ref because ResetAll may destroy the pooled object before the delay ends; the return
    // then receives null and does nothing.
    After(clip->length(), [ref = Ref<Source>(source)] { returnAudioSource(ref.get()); });
}

// Status 1 is the take-off; status 2 lands with a footstep chosen by the current panel.
void SoundManager::OnSalto(int status) {
    if (status == 1) sourceEfectos->PlayOneShot(sonidoIniciaSalto1, 1.0f);
    else if (status == 2) OnPaso(idEscenario, currentFondoData, 0);
}

void SoundManager::OnGiro(int /*sentido*/, bool isEscenario) {
    StopRespirar(nullptr);
    if (isEscenario) {
        // Turning the stage counts as a halt: it fades the tone out and sets walkStatus to 0,
        // which keeps the breathing from starting again.
        OnWalk(0);
        sourceEfectos->PlayOneShot(sonidoGiroEscenario, 1.0f);
    }
}

void SoundManager::OnGiroAro(int /*sentido*/, bool /*isEscenario*/) {
    sourceEfectos->PlayOneShot(sonidoGiroAro, 1.0f);
}

void SoundManager::OnZoom(int /*idEscenario*/) {}

void SoundManager::StartGame() {}

// ---- Music loops ----

void SoundManager::UpdatePersonEscenayPos(int id, const FondoSonido* data) {
    idEscenario = id;
    currentFondoData = data;
    personajeZ = personaja ? personaja->ZenEscenario() : 0.0f;

    // In the second quarter of the depth range and beyond, panel 12 schedules loop 1 once, half a
    // second later.
    if (id == 12 && personajeZ >= 0.5f && needPlayVoice6) {
        needPlayVoice6 = false;
        After(0.5f, [self = Ref<SoundManager>(this)] {
            // Checked again after the wait, since panel 13 may have started the loop meanwhile.
            if (self && loop1State == 0) {
                loop1State = 1;
                self->PlayLoop(1);
            }
        });
    }
    if (id == 13 && loop1State == 0 && personajeZ >= 0.5f) {
        loop1State = 1;
        PlayLoop(1);
    }
    // Start and stop limits differ on the near side: the loop starts from 28 but stops only below
    // 27. Panel 27 changes nothing, so stepping between 27 and 28 does not restart the music.
    if (id >= 28 && id <= 34 && !loopCaras) {
        // Set here because PlayLoop sets a flag only for loop 10; StopLoop clears it.
        loopCaras = true;
        PlayLoop(2);
    } else if ((id < 27 || id > 34) && loopCaras) {
        StopLoop(2);
    }
    // Panel 37 is the neutral one here: it neither starts nor stops the loop.
    if (id >= 38 && id <= 72 && !loopNotasMusicales) {
        loopNotasMusicales = true;
        PlayLoop(3);
    } else if ((id < 37 || id > 72) && loopNotasMusicales) {
        StopLoop(3);
    }
    // Panel 81 is the neutral one here, as stopping needs 80 or less.
    if (id >= 82 && id <= 125 && !loopTeletransporte) {
        loopTeletransporte = true;
        PlayLoop(4);
    } else if ((id <= 80 || id > 125) && loopTeletransporte) {
        StopLoop(4);
    }
    // PlayLoop sets loopFinal itself, because PlayLoopFinal can start this loop too.
    if (id > 160 && !loopFinal && personajeZ >= 0.3f) {
        PlayLoop(10);
    } else if (id <= 160 && loopFinal) {
        StopLoop(10);
    }
}

// Loop 1 is a pair of layers on two sources. Loops 2, 3, 4 and 10 are single and take over the
// audioSourceLoop1 slot from whatever holds it; other numbers do nothing.
void SoundManager::PlayLoop(int loop) {
    spdlog::debug("PlayLoop->[{}]", loop);
    if (loop == 1) {
        Source* a = getAudioSource2D();
        audioSourceLoop1 = a;
        a->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        a->setClip(loop1);
        a->setVolume(1.0f);
        a->Play();
        a->setLoop(true);
        Source* b = getAudioSource2D();
        audioSourceLoop1b = b;
        b->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        b->setClip(loop1b);
        // The second layer starts silent but running, so OnGroupTriggered only has to raise its
        // volume for it to join the first.
        b->setVolume(0.0f);
        b->Play();
        b->setLoop(true);
        return;
    }
    const char* name = nullptr;
    Clip clip;
    switch (loop) {
        case 2: name = "loopCaras", clip = acLoopCaras; break;
        case 3: name = "loopNotas", clip = acLoopNotasMusicales; break;
        case 4: name = "loopTeletransporte", clip = acLoopTeletransporte; break;
        case 10: name = "acLoopFinal", clip = acLoopFinal; break;
        default: return;
    }
    // The old loop is cut and handed back at once. Its fade goes first, since a late completion
    // would stop a source already lent again.
    if (Source* old = audioSourceLoop1.get()) {
        KillFades(old);
        if (old->isPlaying()) old->Stop();
        returnAudioSource(old);
    }
    // With no other source free, this is the very one just returned, now reset.
    Source* s = getAudioSource2D();
    audioSourceLoop1 = s;
    s->gameObject().setName(name);
    s->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    if (loop == 10) loopFinal = true;
    s->setClip(clip);
    s->setVolume(0.0f);
    s->setLoop(true);
    s->Play();
    Fade(s, 1.0f, 2.0f);
}

// The number only picks the flag to clear; the source that fades is whichever one audioSourceLoop1
// holds.
void SoundManager::StopLoop(int loop) {
    spdlog::debug("StopLoop->[{}]", loop);
    switch (loop) {
        case 2: loopCaras = false; break;
        case 3: loopNotasMusicales = false; break;
        case 4: loopTeletransporte = false; break;
        case 10: loopFinal = false; break;
        default: break;
    }
    Source* s = audioSourceLoop1.get();
    if (!s) return;
    KillFades(s);
    Fade(s, 0.0f, 2.0f).OnComplete([s] {
        s->Stop();
        returnAudioSource(s);
        // PlayLoop may have put another source in the slot during the fade, and that one must
        // stay.
        if (audioSourceLoop1.get() == s) audioSourceLoop1 = nullptr;
    });
}

// Comparing the clip keeps a second call from restarting the final loop while it holds the slot.
void SoundManager::PlayLoopFinal() {
    Source* s = audioSourceLoop1.get();
    if (!s || s->clip() != acLoopFinal) PlayLoop(10);
}

void SoundManager::StopLoopFinal() { StopLoop(10); }

// The first light group brings in the second layer, and the other group ends both. For example,
// LUCES_2 raises audioSourceLoop1b to full in two seconds; LUCES_1 then sets loop1State to 2 and
// fades both layers out. The order of the groups does not matter.
void SoundManager::OnGroupTriggered(const std::string& groupId) {
    const bool first = groupId == "LUCES_1";
    if (!first && groupId != "LUCES_2") return;
    // A reference, so setting it below changes the static flag itself.
    bool& mine = first ? GroupTriggerLuces1 : GroupTriggerLuces2;
    const bool other = first ? GroupTriggerLuces2 : GroupTriggerLuces1;
    if (loop1State == 1 && !mine) {
        mine = true;
        if (other) {
            loop1State = 2;
            // Works with the addresses of the static slots, which outlive the fades, so each
            // callback can empty its own slot.
            for (Ref<Source>* layer : {&audioSourceLoop1, &audioSourceLoop1b}) {
                Source* s = layer->get();
                if (!s) continue;
                Fade(s, 0.0f, 2.0f).OnComplete([s, layer] {
                    s->Stop();
                    returnAudioSource(s);
                    if (layer->get() == s) *layer = nullptr;
                });
            }
        } else {
            Fade(audioSourceLoop1b.get(), 1.0f, 2.0f);
        }
    }
    // Heard on each trigger of either group, even when the music does not change.
    sourceEfectos->PlayOneShot(sonidoGroupTrigger1, 1.0f);
}

// ---- Object sounds ----

void SoundManager::OnButtonPressed(BotonSonido* boton, bool seEnciende) {
    if (!boton) return;
    // A reference into the button, so a source borrowed here is remembered for the next press.
    Ref<Source>& slot = boton->audioSource();
    // An inactive source has gone back to the pool or lies under an inactive object, so a new one
    // is borrowed.
    if (!slot || !slot->gameObject().activeInHierarchy()) slot = getAudioSource3D();
    Source* s = slot.get();
    s->setVolume(1.0f);
    switch (boton->tipo()) {
        case BotonSonido::PULSADOR:
            s->PlayOneShot(seEnciende ? sonidoBotonInterruptorOff2 : sonidoBotonInterruptorOff);
            break;
        case BotonSonido::INTERRUPTOR:
            s->PlayOneShot(seEnciende ? sonidoBotonInterruptorOn : sonidoBotonInterruptorOff);
            break;
        case BotonSonido::INTERRUPTOR_LUZ:
            s->PlayOneShot(seEnciende ? sonidoBotonLuzOn : sonidoBotonLuzOff);
            break;
        default: break;
    }
}

// Doors bring their own source; one without a source stays silent.
void SoundManager::OnOpenDoor(PuertaSonido* puerta, bool /*firstTime*/) {
    if (!puerta) return;
    Source* s = puerta->audioSource().get();
    if (!s) return;
    s->setVolume(1.0f);
    switch (puerta->cierre()) {
        case PuertaSonido::ARRIBA:
        case PuertaSonido::LADOS: s->PlayOneShot(sonidoPuertaMaderaOpen); break;
        case PuertaSonido::ESCALA:
            // Cuts a closing sound still playing, so quick changes of direction do not overlap.
            s->Stop();
            s->PlayOneShot(sonidoPuertaGiroOpen);
            break;
        default: break;
    }
}

// LADOS has no case here, so such a door sounds only when it opens.
void SoundManager::OnCloseDoor(PuertaSonido* puerta) {
    if (!puerta) return;
    Source* s = puerta->audioSource().get();
    if (!s) return;
    s->setVolume(1.0f);
    switch (puerta->cierre()) {
        case PuertaSonido::ARRIBA: s->PlayOneShot(sonidoPuertaMaderaClose); break;
        case PuertaSonido::ESCALA:
            s->Stop();
            s->PlayOneShot(sonidoPuertaGiroClose);
            break;
        default: break;
    }
}

// Status 0 starts the ball's loop on its own source; 1 and 2 end it and return that source to the
// pool. Status 2 adds the pick-up sound, which plays even when the ball or its source is null.
void SoundManager::OnBola(int status, ObjetoSonoro* bola) {
    Source* s = bola ? bola->audioSource().get() : nullptr;
    if (status == 0) {
        if (!s) return;
        s->setClip(sonidoLoopBolaAzul);
        s->setVolume(1.0f);
        s->setLoop(true);
        s->Play();
    } else if (status == 1 || status == 2) {
        if (s) {
            s->Stop();
            returnAudioSource(s);
            // The post must not go on placing a source that may be lent to someone else.
            bola->audioSource() = nullptr;
        }
        if (status == 2) sourceEfectos->PlayOneShot(sonidoCogerItem);
    }
}

void SoundManager::OnSecuencia(int status, int extra) {
    Clip clip;
    if (status == 2) clip = sonidoPuzzleAciertaPosicion;
    else if (status == 3) clip = sonidoPuzzleWin;
    else if (status == 4) {
        // The second argument counts only for status 4: 0 is the failure sound and 1 to 3 choose a
        // step of the sequence.
        switch (extra) {
            case 0: clip = sonidoSecuenciaFallo; break;
            case 1: clip = sonidoSecuencia1; break;
            case 2: clip = sonidoSecuencia2; break;
            case 3: clip = sonidoSecuencia3; break;
            default: break;
        }
    }
    sourceEfectos->PlayOneShot(clip);
}

void SoundManager::OnTeletransporte(int status) {
    if (status == 0) PlayEffect(sonidoTeleEntrar);
    else if (status == 1) PlayEffect(sonidoTeleSalir);
}

// Puzzle music shares sourceMusica with the menu, so starting one replaces the other's clip.
void SoundManager::OnPuzzle(int status) {
    Source* music = sourceMusica;
    switch (status) {
        case 0:
            // A menu fade-out may still be running, and its ending would stop the puzzle music.
            KillFades(music);
            music->setClip(puzzle1);
            music->setVolume(0.0f);
            music->setLoop(true);
            music->Play();
            Fade(music, 1.0f, 2.0f);
            break;
        // Fades without stopping: the clip runs on at volume 0 until ResetAll stops it or another
        // clip takes the source.
        case 1: Fade(music, 0.0f, 2.0f); break;
        case 2:
            sourceEfectos->PlayOneShot(sonidoPuzzleWin);
            Fade(music, 0.0f, 1.0f);
            break;
        case 3: sourceEfectos->PlayOneShot(sonidoPuzzleAciertaPosicion); break;
        case 4: sourceEfectos->PlayOneShot(sonidoColocarBolaAzulPuzzle); break;
        default: break;
    }
}

// ---- Reset ----

void SoundManager::ResetAll() {
    spdlog::debug("SoundManager - ResetAll");
    initTween.Kill();
    initTween = {};
    currentFondoData = nullptr;
    idEscenario = -1;
    walkStatus = 0;
    personajeZ = 0.0f;
    needPlayVoice6 = true;
    GroupTriggerLuces1 = GroupTriggerLuces2 = false;
    loop1State = 0;
    shepardLoopPlaying = false;
    loopCaras = loopNotasMusicales = loopTeletransporte = false;

    // Routines are stopped while their handles are still valid; the handles are cleared after
    // that.
    scene().routines().Stop(routinePlayHeartBeat_);
    scene().routines().Stop(routineLatidos);
    routinePlayHeartBeat_ = {};
    routineLatidos = {};

    // Fades go before the sources are stopped and the pool is destroyed, so that no late step
    // changes a volume or returns a source that is about to vanish.
    for (Source* s : {audioSourceLoop1.get(), audioSourceLoop1b.get(), asFlashBack.get(), sourceShepardStatic,
                      sourceMusica, sourceRespirar, sourceShepardLoop})
        KillFades(s);
    for (Source* s : {audioSourceLoop1.get(), audioSourceLoop1b.get(), sourceEfectos, sourceLatidos,
                      sourceMusica, sourceRespirar, sourceShepardStatic, sourceVocesOff,
                      sourceShepardLoop})
        if (s) s->Stop();

    DestroySubtitle();
    delayCallPlayVoiceOff.Kill();
    delayCallPlayVoiceOff = {};
    EndVoiceEffects();
    _keepLatidos = false;

    if (engine::GameObject* pool = poolParent.get()) {
        // The children are copied first, because destroying one changes the list being walked.
        std::vector<engine::GameObject*> children;
        for (const auto& c : pool->children()) children.push_back(c.get());
        for (engine::GameObject* c : children) {
            c->SetActive(false);
            // Lent sources are children of the pool too, so they go with the idle ones. Holders
            // see this through their Ref, which turns null.
            scene().DestroyImmediate(c);
        }
    }
    poolAvailableAudioSources.clear();
}
