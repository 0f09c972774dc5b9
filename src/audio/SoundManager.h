// The single owner of the game's sound: dedicated sources, a pool of spare sources for stage
// objects and transient sounds, music loops that follow the character through the panels, object
// and event sounds, volumes, and the narrator with subtitles and heartbeats. Other parts report
// game events to the manager they were given when built; the manager decides what sounds.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routines.h"
#include "engine/tween/Tweener.h"
#include "toolkit/DiccionarioSonidosObjetos.h"

namespace engine {
class GameObject;
class Text;
class Resources;
}  // namespace engine

class AplicacionSonido;
class BotonSonido;
class EscenarioSonido;
class FondoSonido;
class ObjetoSonoro;
class PersonajaSonido;
class PuertaSonido;

class SoundManager : public engine::Behaviour {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;
    using Source = engine::AudioSource;

    explicit SoundManager(engine::GameObject& owner);
    ~SoundManager() override;

    // The one manager of the run (the first one made); what talks to the manager is handed it when built.
    static SoundManager* instance;

    // ---- Set by the scene author ----
    engine::AudioMixer* masterMixer = nullptr;
    std::shared_ptr<Quillfen::DiccionarioSonidosObjetos> _SonidosObjetos;
    Clip musicaMenu, loop1, loop1b, puzzle1, acLoopCaras, acLoopNotasMusicales, acLoopTeletransporte, acLoopFinal;
    // Template of the subtitle line: an inactive object with RectTransform, Text and CanvasGroup.
    engine::GameObject* templateSubtitle = nullptr;
    engine::Ref<engine::Text> text;  // run-time: the subtitle on screen
    std::vector<Clip> sonidoFlashBack;
    Clip sonidoPasosEscenarioAbierto, sonidoPasosEscenarioCerrado, sonidoCogerItem, sonidoLoopBolaAzul,
        sonidoColocarBolaAzulPuzzle, sonidoPuzzleAciertaPosicion, sonidoPuzzleWin, sonidoBotonInterruptorOn,
        sonidoBotonInterruptorOff, sonidoBotonInterruptorOff2, sonidoBotonLuzOn, sonidoBotonLuzOff, sonidoSecuencia1,
        sonidoSecuencia2, sonidoSecuencia3, sonidoSecuenciaFallo, sonidoPuertaMaderaOpen, sonidoPuertaMaderaClose,
        sonidoPuertaGiroOpen, sonidoPuertaGiroClose, sonidoIniciaSalto1, sonidoGiroEscenario, sonidoGiroAro,
        sonidoGroupTrigger1, sonidoLatido160, sonidoLatido120, sonidoLatido90, sonidoLatido60, sonidoPulsarTiles,
        sonidoTeleEntrar, sonidoTeleSalir, sonidoAparecerEscenarios, sonidoNeon1, sonidoNeon2;
    // Dedicated sources, children of the manager's object (made when it starts).
    Source* sourceMusica = nullptr;
    Source* sourceEfectos = nullptr;
    Source* sourceLatidos = nullptr;
    Source* sourceRespirar = nullptr;
    Source* sourceVocesOff = nullptr;
    Source* sourceShepardStatic = nullptr;
    Source* sourceShepardLoop = nullptr;
    // Settings every pooled source is made with (an inactive child of the manager).
    Source* templateAudioSource = nullptr;
    engine::TweenHandle delayCallPlayVoiceOff;  // run-time
    bool _keepLatidos = false;                  // run-time
    engine::RoutineHandle routineLatidos;       // run-time

    // The parts the manager talks to, given by the bootstrap (a missing one is a wiring error there).
    EscenarioSonido* escenario = nullptr;
    PersonajaSonido* personaja = nullptr;
    AplicacionSonido* aplicacion = nullptr;

    // ---- Class-level state (ResetAll clears most of it) ----
    static engine::Ref<Source> audioSourceLoop1, audioSourceLoop1b, asFlashBack;
    static engine::Ref<engine::GameObject> poolParent;
    static std::vector<engine::Ref<Source>> poolAvailableAudioSources;
    static const FondoSonido* currentFondoData;
    static int idEscenario;
    static float personajeZ;
    static int walkStatus;
    static bool needPlayVoice6;
    static bool GroupTriggerLuces1, GroupTriggerLuces2;
    static int loop1State;
    static bool shepardLoopPlaying;
    static bool loopCaras, loopNotasMusicales, loopTeletransporte, loopFinal;
    static engine::TweenHandle initTween;
    static std::array<int, 40> nVoices;
    static engine::TweenHandle _delayedCallVoice26, _delayedCallVoice40;
    // Back to the defaults of a fresh run (tests; the game never needs it).
    static void ResetClassState();

    // ---- Operations ----
    Quillfen::DiccionarioSonidosObjetos* SonidosObjetos();
    Source* getAudioSource2D();
    Source* getAudioSource3D();
    Source* getAudioSource(float spatial_blend);
    static void returnAudioSource(Source* poolItem);
    static void resetAudioSource(Source* audioSource);
    void Update3DSound(Source* audioSource, float x, float z);
    void PlayEffect(const Clip& clip);
    void SetMenuMusic(bool state);
    void SetShepard(bool state);
    void SetEffectsAndVoicesVolume(float volume, float time);
    void OnWalk(int status);
    void StartRespirar();
    void StopRespirar(std::function<void()> onComplete);
    void OnPaso(int idEscenario, const FondoSonido* data, int step);
    void OnSalto(int status);
    void OnGiro(int sentido, bool isEscenario);
    void OnGiroAro(int sentido, bool isEscenario);
    void OnZoom(int idEscenario);
    void StartGame();
    void UpdatePersonEscenayPos(int idEscenario, const FondoSonido* data);
    void PlayLoop(int loop);
    void StopLoop(int loop);
    void PlayLoopFinal();
    void StopLoopFinal();
    void OnGroupTriggered(const std::string& groupId);
    void OnButtonPressed(BotonSonido* boton, bool seEnciende);
    void OnOpenDoor(PuertaSonido* puerta, bool firstTime);
    void OnCloseDoor(PuertaSonido* puerta);
    void OnBola(int status, ObjetoSonoro* bola);
    void OnSecuencia(int status, int extra);
    void OnTeletransporte(int status);
    void OnPuzzle(int status);
    void ResetAll();

    // Narration, subtitles and heartbeats.
    void InitGame();
    float PlayVoiceOff(int voice, bool force = false);
    void CancelVoiceOff26Repeat(bool stopcurrent);
    void CancelVoiceOff40Repeat(bool stopcurrent);
    void CancelCurrentVoiceOff();
    void ShowFlashBack(int number);
    void StopFlashBack(int number);
    void PlayHeartBeat();
    void PlayHeartBeatPostFlashBack(bool keep);
    void DisableKeep();

    // Loads every clip field from folder + field name ("Sonidos/sonidoCogerItem"); missing ones stay none.
    void LoadClips(engine::Resources& resources, const std::string& folder);
    // Fills the object-clip dictionary from a JSON text resource of key -> clip resource path.
    // Keys whose clip is missing are left out (logged); an unreadable table leaves an empty dictionary.
    void LoadSonidosObjetos(engine::Resources& resources, const std::string& tablePath);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Tweener& tweener();
    // Volume fades on a source, keyed by the source so that KillFades finds them; real time.
    engine::TweenHandle Fade(Source* source, float volume, float seconds);
    void KillFades(Source* source);
    engine::TweenHandle After(float seconds, std::function<void()> fn);
    // The platform's generator (footsteps, breathing).
    float RandomRange(float min, float max);
    double Now() const;
    void SetMixer(const char* name, float value);
    // "SFX1" and "LOWPASS" off: a line ended with no other line after it, or was stopped.
    void EndVoiceEffects();
    void DestroySubtitle();
    engine::GameObject& MakeSubtitle(int voice);
    void StartFollowUp(int voice, float length);

    // A dedicated source under the manager's object.
    Source* MakeSource(const char* name, engine::AudioGroup group);

    engine::RoutineHandle routinePlayHeartBeat_;
    bool duplicate_ = false;
};
