// The live stage: the merged level records, the window of eight panels around the character, the
// movement rules of every physics step, depth moves, pause and saving, and the object status store.
// The character and the objects reach it through their small interfaces; the stage forwards the
// action operations to its AccionesEscenario and the trips to its TeletransporteEscenario.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/RotationQuarter.h"
#include "app/UserData.h"
#include "app/UserGameData.h"
#include "app/UserRecords.h"
#include "audio/EscenarioSonido.h"
#include "audio/FondoSonido.h"
#include "character/EscenarioPersonaja.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweener.h"
#include "objects/EscenarioAros.h"
#include "objects/EscenarioObjetos.h"
#include "objects/EscenarioPalos.h"
#include "objects/ServiciosObjeto.h"
#include "stage/FondoData.h"
#include "stage/LevelGameEnd.h"
#include "stage/PuzzleData.h"

namespace engine {
class GameObject;
struct Sprite;
}  // namespace engine

class AccionesEscenario;
class Aplicacion;
class CameraController;
class CameraPuzzle;
class FondoEscenario;
class GiroEscenario;
class LevelLoopController;
class ObjetoLimite;
class PaloData;
class PoolManager;
class SoundManager;
class TeletransporteEscenario;
class TriggerData;

class Escenario : public engine::Behaviour,
                  public EscenarioPersonaja,
                  public EscenarioObjetos,
                  public EscenarioSonido,
                  public UserRecords::Stage,
                  public EscenarioAros,
                  public EscenarioPalos {
public:
    static constexpr float SPEED_TELETRANSPORTE_NORMAL = 12.0f;
    static constexpr float SPEED_TELETRANSPORTE_LENTO = 4.0f;
    // Live panels: the character's, then the seven behind it.
    static constexpr int WINDOW_SIZE = 8;
    // The stage's rotation is read afresh at most this often.
    static constexpr float ROTATION_CACHE_TIME = 0.2f;
    // Depth range in which a saved game resumes inside the loop room.
    static constexpr float LOOP_REENTRY_MIN = 316.76f;
    static constexpr float LOOP_REENTRY_MAX = 318.74f;

    static Escenario* instance;

    using PantallaFin = LevelGameEnd::PantallaFin;
    static constexpr float Z_FIN_JUEGO = LevelGameEnd::Z_FIN_JUEGO;
    static constexpr float SPEED_FIN_JUEGO = LevelGameEnd::SPEED_FIN_JUEGO;

    // What the stage asks of the interface, menus and tutorial overlay; each may be empty.
    struct Hooks {
        std::function<void()> startInterfaceJuego, enableMenu, showPauseButton, hidePauseButton, showBolas, addBola,
            addBolaRecuerdo, hideTuto;
        // TutorialBase.Reset: the overlay hidden at once and back at its resting place (a restart).
        std::function<void()> resetTuto;
        // The stage's own narrator lines (door voice 6, voice 40); empty: the sound manager's PlayVoiceOff.
        std::function<void(int voice, bool force)> playVoiceOff;
        // The loop room's third ball: IntefaceJuego.AnimabolasFinal and ShowFlashBack, each calling
        // back when it ends; empty: the loop room goes on at once.
        std::function<void(std::function<void()> onComplete)> animaBolasFinal;
        std::function<void(int number, std::function<void()> onComplete)> showFlashBack;
        // The end screens (the controller's loader, overlayEnd, textEnd and goImgMnemosyne): shown or
        // hidden, opacity, scale; the stage runs the fades and their timings itself.
        std::function<void(PantallaFin, bool visible)> showEndScreen;
        std::function<void(PantallaFin, float opacity)> setEndScreenOpacity;
        std::function<void(PantallaFin, float scale)> setEndScreenScale;
        std::function<void(const std::string& text)> setEndText;
        // Shows goCreditosEnd and starts its end-screen scroll (CreditsCont.EmpiezaScroll); calls back
        // when it ends. Empty: no credits.
        std::function<void(std::function<void()> onComplete)> rollCredits;
        // MainController.SoftResetAndReload(onComplete).
        std::function<void(std::function<void()> onComplete)> softResetAndReload;
        // The shipped level cannot be played (why); Init then builds nothing and does not complete.
        std::function<void(const std::string& why)> levelUnplayable;
    };

    explicit Escenario(engine::GameObject& owner);
    ~Escenario() override;

    // ---- Wiring, set before Init ----
    Personaja* personaja = nullptr;
    // The game's sound manager; its parts and the objects of its panels get it from here. Checked
    // (a Ref: the stage may outlive it at teardown).
    engine::Ref<SoundManager> sonido;
    // The object pools the panels borrow buttons and limits from.
    engine::Ref<PoolManager> pool;
    // The main camera (the walking zoom, the close-up on a puzzle) and the puzzle camera (reset with
    // the stage); without them the stage does not move a camera.
    engine::Ref<CameraController> camara;
    engine::Ref<CameraPuzzle> camaraPuzzle;
    // What the stage hands every object its panels build: itself, the sound manager, the pools.
    ServiciosObjeto ServiciosObjetos() { return {this, sonido, pool}; }
    // The progress record, the data folder and the pointer; null (layout tests): a record of the
    // stage's own, never saved.
    Aplicacion* aplicacion = nullptr;
    engine::GameObject* sombraAnimadaTemplate = nullptr;
    engine::GameObject* bolaTemplate = nullptr;
    Hooks hooks;
    // Gives a puzzle's object the behaviour of its record's type and runs its Init; false, with the
    // reason in `why`, when the puzzle cannot be opened. The game's wiring sets it from the puzzle
    // factory; empty: no puzzle starts.
    std::function<bool(engine::GameObject& go, PuzzleData& data, std::string& why)> iniciaPuzzle;

    // ---- Life cycle ----
    void Init(std::function<void()> onComplete);
    // False when a level file had to be discarded (it is rebuilt by the next call).
    bool LoadJSONEscenario();
    void SaveJSONEscenario();
    void Reset();
    void EnableGame() override;
    void CheckInit();
    void Pause();
    void UnPause(bool enablePer);
    bool Ready() const { return _ready; }
    // Why the shipped level could not be played at the last Init; empty when it loaded.
    const std::string& LevelError() const { return _levelError; }

    // ---- Records ----
    // Array position index; null outside the level.
    FondoData* GetEscenarioData(int index);
    // Panel order (1-based); null outside the level.
    FondoData* GetDataAtOrder(int order);
    std::vector<FondoData>& FondosBase() { return _fondosBase; }
    const std::vector<FondoData>& FondosBase() const { return _fondosBase; }
    const std::vector<PuzzleData>& PuzzlesData() const { return _puzzlesData; }
    int MaxLevelIndex() const { return static_cast<int>(_fondosBase.size()) - 1; }
    int GetIdEscenarioPersonaja() const override;
    std::string GetIdFondoPersonaja() const;

    // ---- Layout ----
    void CheckFondosOrder();
    void SetScales();
    // 2 raised to the depth within the character's panel: the scale of window position 1.
    float GetZ() const;
    std::shared_ptr<engine::Sprite> GetSpriteAtOrder(int order);
    // The picture resource of an order ("Escenarios/" + id, "_M" for an ending seen with every memory).
    std::string SpritePathAtOrder(int order);
    // Asks for the pictures of the orders the window takes in next, at either end, ahead of time.
    void PrefetchNextSprites();
    void UpdateAndaLoop();
    void CheckRotationCalculo();
    const std::vector<FondoEscenario*>& Fondos() const { return _fondos; }
    std::vector<int> WindowOrders() const;
    float ZPrimerPlano() const { return z_primer_plano; }
    float ScalaPrimerPlano() const { return _scalaPrimerPlano; }

    // ---- Movement rules ----
    void CheckCanMove();
    void CheckLimites() override;
    void CheckPuerta();
    void CheckBotonesCercanos() override;
    std::vector<ObjetoLimite*> GetLimitesCercanos() const;

    // ---- Depth moves ----
    void GoToZ(float nextZ, std::function<void()> onComplete, bool force, int rotDest) override;
    void UpdateTeletransporte();
    void GotoZAndBack(float zz, std::function<void()> onComplete, bool withShake);
    void GotoObjetoSalidaTeletransporte(int numSalida, bool lento) override;
    bool Teletransporting() const override { return _teletransporting; }
    void SetTeletransporting(bool on) { _teletransporting = on; }
    float SpeedTeletransporte() const { return _speedTeletransporte; }

    // ---- State read by the snapshot and the tests ----
    float Z() const;
    // The stage's angle about the viewing axis, degrees in [0, 360).
    float RotationDegrees() const;
    bool Paused() const override { return _paused; }
    bool InPuzzle() const override { return static_cast<bool>(_currentPuzzle); }
    engine::GameObject* CurrentPuzzle() const { return _currentPuzzle.get(); }
    // Called by every puzzle when it closes: the puzzle goes, the character comes back.
    void ExitPuzzle(bool back);
    bool EnLoop() const override { return enLoop; }
    bool Adelante() const { return adelante; }
    float SpeedScale() const { return _speedScale; }

    // ---- EscenarioPersonaja ----
    bool CanMoveForward() const override { return _canMoveForward; }
    bool CanMoveBackwards() const override { return _canMoveBackwards; }
    const std::string& TurnTarget() const override { return turn_target; }
    const std::string& TurnAro() const override { return turn_aro; }
    int Rotacion() override;
    int GetRotation() override;
    std::vector<BotonPersonaja*> GetBotonesCercanos() override;
    void RotateFondoEscenario(int sentido, const std::string& escenarioId) override;
    void RotateAro(int sentido, const std::string& aroId) override;
    const FondoSonido* GetEscenarioData(int index) const override;
    engine::Transform& TransformEscenario() override;

    // ---- EscenarioObjetos ----
    void SetObjectState(const std::string& name, bool value) override;
    bool GetObjectState(const std::string& name) const override;
    const std::map<std::string, bool>& ObjectsStatus() const override;
    const UserData& Ajustes() const override;
    void SetObject(const std::string& name, bool value) override;
    void SetObjectInactive(const std::string& name) override;
    void ChangeState(const std::string& target) override;
    void SetTrigger(const std::string& trigger, const std::string& sender, bool on) override;
    void SetTriggerPuerta(const std::string& target, bool value, const std::string& sender) override;
    void SetTriggerTriple(const std::string& target, const std::string& sender) override;
    void SetTriggerMusic(const std::string& target, const std::string& sender, const std::string& data) override;
    void PlayTriggerMusic(const std::string& target, const std::string& sender) override;
    void SetTriggerGroup(const std::string& groupId, bool value, const std::string& sender) override;
    void PlayVoiceOff(const std::string& target, const std::string& sender) override;
    void SetTurnTarget(const std::string& panelId) override { turn_target = panelId; }
    void SetTurnAro(const std::string& aroName) override { turn_aro = aroName; }
    void PickFragmentoClones() override;
    void PaloBolaEnabledClones() override;
    PuzzleData* GetPuzzleData(const std::string& id) override;
    std::vector<ObjetoBoton*> BotonesCercanos() override;
    Personaja* Character() override { return personaja; }
    CameraController* Camara() override;
    void HideTuto() override;
    void AddBolaRecuerdo() override;

    // Further action lookups, forwarded as well.
    TriggerData* GetTriggerData(const std::string& name) override;
    void PlayButtonNote(const std::string& target, bool withLight);
    std::optional<std::pair<int, PaloData*>> GetPaloData(const std::string& name);
    PuzzleData* GetNextUnsolvedPuzzle();
    AccionesEscenario& Acciones() { return *_acciones; }
    TeletransporteEscenario& Teletransporte() { return *_teletransporte; }
    GiroEscenario& Giros() { return *_giros; }

    // ---- EscenarioAros ----
    engine::GameObject* RaizEscenario() override { return &gameObject(); }

    // ---- UserRecords::Stage ----
    bool HasCharacter() const override { return personaja != nullptr; }
    float GetCharacterDepth() const override { return Z(); }
    void SetCharacterDepth(float z) override { SetZ(z); }
    float GetRotationAngle() const override { return RotationDegrees(); }

    // ---- Loop room ----
    void EnterLoop(FondoData& fondoDataParent, bool isFirst);
    void ExitLoop();
    void EndLoop();
    // The panels after the loop room in the window, in order; empty without one.
    std::vector<FondoEscenario*> GetNextEscenariosLoop() const;
    FondoEscenario* GetPreviousEscenarioLoop() const;
    // Gives fe the picture of the real panel at its window position.
    void SetSpriteLoopRelative(FondoEscenario& fe);
    FondoEscenario* EscenarioLoop() const { return escenarioLoop; }
    FondoData* EscenarioLoopNextData() const { return escenarioLoopNextData; }
    // The controller on the loop room's panel, else on any window panel; null without one.
    LevelLoopController* LoopController() const;

    // What the posts ask of the stage.
    engine::GameObject* BolaTemplate() override { return bolaTemplate; }
    void AddBola() override;
    void PickBallClones(const std::string& targetName) override;
    // Narrator line through the stage's hook; its length in seconds (0 through the hook).
    float VoiceOffLength(int voice, bool force);
    UserGameData& ProgresoJuego() { return Progreso(); }

    // ---- Endings ----
    void EndGame(bool isMnemosyne);
    void OnCompleteAndarLethe();
    void PonCreditosFinales(std::function<void()> onComplete);
    void AcabaYReinicia();
    bool EndingRunning() const { return _endingLethe; }
    bool IsMnemosyne() const { return _isMnemosyne; }
    bool AndandoFin() const { return _andaEndLethe; }

    // Logs a line about something the stage does not do yet, once per key and run.
    void WarnUnbuilt(const std::string& key, const std::string& line);

    // ---- Frame ----
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // The loop room's and the ending's sequences run on the stage's fields.
    friend class LevelLoopController;
    friend class LevelGameEnd;

    void SetPersonajaAnimationSpeed(float speed);

    // Panel records as the sound manager reads them.
    class FondoSonidoData : public FondoSonido {
    public:
        explicit FondoSonidoData(const FondoData* data) : _data(data) {}
        int resonance() const override { return static_cast<int>(_data->resonance); }

    private:
        const FondoData* _data;
    };

    void SetZ(float z);
    void UpdatePrimerPlano();
    void Unwire();
    UserGameData& Progreso();
    const UserGameData& Progreso() const;
    void BuildWindow();
    void DestroyWindow();
    void InitFondo(FondoEscenario& fondo, int orden, float z);
    // Runs a limit's actions; false when the pass must end at once.
    bool RunLimitActions(ObjetoLimite& limite, bool& stop);
    void StartPuzzle(PuzzleData& puzzle);
    void VoiceOff(int voice, bool force);
    void SetCameraZoomEnabled(bool on);
    void RefreshRotationCache();
    int WindowPosition(const FondoEscenario* fondo) const;
    void CancelLoopAndEnding();

    std::vector<FondoEscenario*> _fondos;
    std::vector<FondoData> _fondosBase;
    std::vector<PuzzleData> _puzzlesData;
    std::vector<std::unique_ptr<FondoSonidoData>> _fondosSonido;
    std::unique_ptr<AccionesEscenario> _acciones;
    std::unique_ptr<TeletransporteEscenario> _teletransporte;
    std::unique_ptr<GiroEscenario> _giros;

    bool adelante = false;
    float _scalaPrimerPlano = 1.0f;
    float _speedScale = 0.0f;
    float z_primer_plano = 0.0f;
    bool _canMoveForward = false;
    bool _canMoveBackwards = false;
    engine::Ref<engine::GameObject> _currentPuzzle;
    std::string turn_target;
    std::string turn_aro;
    float _rotation = 0.0f;
    float _lastAng = 0.0f;
    int _rotationPos = 0;
    float _timerRotationCalc = 0.0f;
    bool _calculateRotationNow = true;
    bool enLoop = false;
    bool _paused = false;
    float _z_dest = 0.0f;
    float _z_prior = 0.0f;
    int _rot_dest = RotationQuarter::ROT_NINGUNA;
    bool _teletransporting = false;
    float _speedTeletransporte = SPEED_TELETRANSPORTE_NORMAL;
    std::function<void()> _onTeletransportationCompleted;
    FondoEscenario* escenarioLoop = nullptr;
    FondoData* escenarioLoopNextData = nullptr;
    bool _endingLoop = false;
    // The loop's delayed rebuilding steps and the end sequence's tweens, cancelled by Reset.
    std::vector<engine::TweenHandle> _loopPending;
    std::vector<engine::TweenHandle> _finalPending;
    bool _endingLethe = false;
    bool _isMnemosyne = false;
    bool _stopAndaLethe = false;
    // The end's automatic walk, one step at the end of every frame.
    bool _andaEndLethe = false;
    bool _andaEndPrimera = false;
    bool _andaEndAlcanzado = false;
    bool _ready = false;
    std::string _levelError;

    // Without a character (tests of the layout) the depth lives here.
    float _zSinPersonaja = 0.0f;
    // Without an application controller: a progress record of the stage's own, never saved.
    UserGameData _progresoPropio;
    // ... and the default settings.
    UserData _ajustesPropios;
    std::set<std::string> _warned;
};
