// The single owner of the game's sound: dedicated sources, a pool of spare sources for stage
// objects and transient sounds, music loops that follow the character through the panels, object
// and event sounds, volumes, and the narrator with subtitles and heartbeats. Other parts report
// game events; the manager decides what sounds. Class-level operations act on `instance`.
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

    // The parts the manager talks to; none until their issues wire them.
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
    static Quillfen::DiccionarioSonidosObjetos* SonidosObjetos();
    static Source* getAudioSource2D();
    static Source* getAudioSource3D();
    static Source* getAudioSource(float spatial_blend);
    static void returnAudioSource(Source* poolItem);
    static void resetAudioSource(Source* audioSource);
    static void Update3DSound(Source* audioSource, float x, float z);
    static void PlayEffect(const Clip& clip);
    static void SetMenuMusic(bool state);
    static void SetShepard(bool state);
    static void SetEffectsAndVoicesVolume(float volume, float time);
    static void OnWalk(int status);
    static void StartRespirar();
    static void StopRespirar(std::function<void()> onComplete);
    static void OnPaso(int idEscenario, const FondoSonido* data, int step);
    static void OnSalto(int status);
    static void OnGiro(int sentido, bool isEscenario);
    static void OnGiroAro(int sentido, bool isEscenario);
    static void OnZoom(int idEscenario);
    static void StartGame();
    static void UpdatePersonEscenayPos(int idEscenario, const FondoSonido* data);
    static void PlayLoop(int loop);
    static void StopLoop(int loop);
    static void PlayLoopFinal();
    void StopLoopFinal();
    static void OnGroupTriggered(const std::string& groupId);
    static void OnButtonPressed(BotonSonido* boton, bool seEnciende);
    static void OnOpenDoor(PuertaSonido* puerta, bool firstTime);
    static void OnCloseDoor(PuertaSonido* puerta);
    static void OnBola(int status, ObjetoSonoro* bola);
    static void OnSecuencia(int status, int extra);
    static void OnTeletransporte(int status);
    static void OnPuzzle(int status);
    static void ResetAll();

    // Narration, subtitles and heartbeats.
    static void InitGame();
    static float PlayVoiceOff(int voice, bool force = false);
    static void CancelVoiceOff26Repeat(bool stopcurrent);
    static void CancelVoiceOff40Repeat(bool stopcurrent);
    static void CancelCurrentVoiceOff();
    static void ShowFlashBack(int number);
    static void StopFlashBack(int number);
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
    static engine::Tweener& tweener();
    // Volume fades on a source, keyed by the source so that KillFades finds them; real time.
    static engine::TweenHandle Fade(Source* source, float volume, float seconds);
    static void KillFades(Source* source);
    static engine::TweenHandle After(float seconds, std::function<void()> fn);
    // The platform's generator (footsteps, breathing).
    static float RandomRange(float min, float max);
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
