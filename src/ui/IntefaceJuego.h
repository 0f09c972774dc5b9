// The overlay shown during play: the pause button, the ball slots at the bottom of the screen (the
// balls the player carries to the puzzles), the seven memory slots, dragging a carried ball onto a
// puzzle, the flashback picture sequence after each solved puzzle, and the two end animations in
// which the balls or the memories fly to the centre of the screen.
// Shown balls and memories follow the progress record (balls, recuerdos); the slots are rebuilt from
// it whenever a panel is shown.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweener.h"
#include "stage/Escenario.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
struct Sprite;
}  // namespace engine

class GameInputManager;
class PuzzleData;
class SoundManager;
class TutorialBase;
class UserGameData;

class IntefaceJuego : public engine::Behaviour {
public:
    static constexpr int MAX_RECUERDOS = 7;
    static constexpr float PANEL_SHOWN_Y = 0.0f;
    static constexpr float PANEL_HIDDEN_Y = -180.0f;
    static constexpr float PANEL_SLIDE_TIME = 0.5f;
    static constexpr float AUTO_HIDE_TIME = 6.0f;  // real time
    // From this depth on (the loop rooms' ball slots) the panel has three slots.
    static constexpr float Z_TRES_HUECOS = 314.8f;
    static constexpr float FLASHBACK_TIME = 2.3f;

    // What the interface asks of the stage, the character, the loop room and the sound, set by the
    // bootstrap (HooksDelJuego and the loop room's three); an empty one logs and does nothing.
    struct Hooks {
        std::function<float()> characterZ;
        std::function<PuzzleData*()> nextUnsolvedPuzzle;
        std::function<bool()> characterButtonsEnabled;
        std::function<bool()> stagePaused;
        // Personaja.Quieto(true) and DisableButtons; EnableButtons.
        std::function<void()> stopCharacter;
        std::function<void()> enableCharacter;
        // Escenario.SaveJSONEscenario.
        std::function<void()> saveLevelState;
        // LevelLoopController.ResetFlash, StartParpadeoCounter, PonBlancos.
        std::function<void()> resetFlash, startParpadeoCounter, ponBlancos;
        // SoundManager.PlayVoiceOff (returns the voice's length), CancelVoiceOff26Repeat,
        // ShowFlashBack, StopFlashBack, and PlayEffect of a clip field by name ("sonidoSecuencia1").
        std::function<float(int voice, bool force)> playVoiceOff;
        std::function<void(bool stopCurrent)> cancelVoiceOff26Repeat;
        std::function<void(int number)> showFlashBackSound, stopFlashBackSound;
        std::function<void(const std::string& clipField)> playEffect;
    };

    explicit IntefaceJuego(engine::GameObject& owner);
    ~IntefaceJuego() override;

    // ---- Set by the authoring and the wiring ----
    TutorialBase* tutoriales = nullptr;
    // Opens the pause menu (MenuIngame.ShowPauseMenu); empty: the pause button does nothing.
    std::function<void()> menuInGame;
    engine::RectTransform* interfaceBolas = nullptr;
    engine::RectTransform* interfaceBolasRecuerdos = nullptr;
    // Inactive templates: a slot with a child "bola", a slot with a child "bolaRecuerdo".
    engine::GameObject* bolaTemplate = nullptr;
    engine::GameObject* bolaRecuerdoTemplate = nullptr;
    engine::GameObject* flashback = nullptr;
    // Main picture, flash layer, inserted picture; each object carries a CanvasGroup.
    engine::Image* flimg1 = nullptr;
    engine::Image* flimg2 = nullptr;
    engine::Image* flimg3 = nullptr;
    engine::Button* btPause = nullptr;
    // Distance between the centres of neighbouring slots (reference pixels); the slots of a panel
    // are laid out in a row, centred on the ball panel and from the left of the memory panel.
    float huecoSpacing = 140.0f;
    float huecoRecuerdoSpacing = 100.0f;
    // The progress record; null (tests of the layout): one of the interface's own.
    UserGameData* userGameData = nullptr;
    // The pointer that drags balls out of the panel; null: no drag starts.
    engine::Ref<GameInputManager> input;
    Hooks hooks;

    // ---- Run-time state ----
    bool dragEnabled = false;
    bool dragging = false;
    glm::vec2 objInitialAnchoredPosition{0.0f};
    // The dragged ball's rectangle, or none.
    engine::Ref<engine::RectTransform> dragingObj;

    // ---- Operations ----
    void Init();
    void Reset();
    void ShowPauseButton();
    void HidePauseButton();
    void ShowBolas();
    void HideBolas();
    void ShowBolasRecuerdos();
    void HideBolasRecuerdos();
    void CheckHuecos();
    void CheckHuecosRecuerdos();
    void AddBola();
    void AddBolaRecuerdo();
    // The first slot, in panel order, whose ball is shown; null when none is.
    engine::GameObject* GetFirstBolicaAvailable() const;
    void EnableDrag() { dragEnabled = true; }
    void DisableDrag() { dragEnabled = false; }
    // The dragged ball was dropped on a free place of a puzzle: it shrinks away with its slot. The
    // caller updates the balls carried and the puzzle's ballsPositioned.
    void Colocabola();
    // Flashback number (1 to 6), then onComplete.
    void ShowFlashBack(int number, std::function<void()> onComplete);
    void AnimabolasFinal(std::function<void()> onComplete);
    void AnimaRecuerdosFinal(std::function<void()> onComplete);

    // Points the stage's hooks that belong to the interface at it: showBolas, addBolaRecuerdo,
    // showPauseButton, hidePauseButton, hideTuto and resetTuto (through tutoriales). The others stay as they are.
    void ConnectStageHooks(Escenario::Hooks& stageHooks);
    // The hooks over the live stage, its character and the sound manager (all but the loop room's,
    // which go to the stage's loop controller).
    static Hooks HooksDelJuego(Escenario& escenario, SoundManager& sound);

    // ---- Read by tests and the snapshot ----
    const std::vector<engine::Ref<engine::GameObject>>& Bolicas() const { return bolicas; }
    const std::vector<engine::Ref<engine::GameObject>>& BolicasRecuerdos() const { return bolicasRecuerdos; }
    bool MovingBack() const { return _movingBack; }
    bool FlashBackShown() const;
    // Whether each slot of a panel, in panel order, shows its ball or memory.
    std::vector<bool> BolasMostradas() const;
    std::vector<bool> RecuerdosMostrados() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    UserGameData& Progreso();
    engine::Tweener& Tweens() const;
    void SinHook(const char* name) const;
    float CharacterZ() const;
    PuzzleData* NextUnsolvedPuzzle() const;
    bool CharacterButtonsEnabled() const;
    bool StagePaused() const;
    void StopCharacter();
    void EnableCharacter();
    void SaveLevelState();
    float PlayVoiceOff(int voice, bool force);
    void PlayEffect(const std::string& clipField);
    void OnPauseClicked();

    // Creates or destroys slots at the end of list until it holds count (none for count <= 0),
    // and lays them out.
    void AjustaHuecos(std::vector<engine::Ref<engine::GameObject>>& list, engine::RectTransform* panel,
                      engine::GameObject* templ, int count, bool centred, float spacing);
    void LayoutHuecos(std::vector<engine::Ref<engine::GameObject>>& list, engine::GameObject* templ, bool centred,
                      float spacing);
    void SlidePanel(engine::RectTransform* panel, engine::TweenHandle& slide, float y);
    void UpdateDrag();
    void ReturnDraggedBall();
    void CerrarFlashBack();
    // The ball or memory of a slot (its child of that name); null when the slot has none.
    static engine::RectTransform* Child(const engine::Ref<engine::GameObject>& slot, const char* name);
    // The anchored position that puts rect's pivot on a screen point (pixels from the bottom-left).
    static glm::vec2 AnchoredAtScreenPoint(engine::RectTransform& rect, const glm::vec2& screenPoint);
    // The two end animations share their steps; recuerdos picks the memory panel.
    void AnimaFinal(bool recuerdos, std::function<void()> onComplete);
    void LlegadaFinal(bool recuerdos, int p, int count, engine::Ref<engine::RectTransform> ball,
                      std::shared_ptr<std::function<void()>> onComplete);
    void TerminaFinal(bool recuerdos, const std::shared_ptr<std::function<void()>>& onComplete);
    // Hides an animated ball and puts it back where it rests in its slot.
    static void RecogeBola(engine::RectTransform& ball);
    glm::vec2 ScreenSize() const;

    std::vector<engine::Ref<engine::GameObject>> bolicas;
    std::vector<engine::Ref<engine::GameObject>> bolicasRecuerdos;
    bool _movingBack = false;
    engine::TweenHandle _hidedelayCallback, _hidedelayCallbackRecuerdos;
    engine::TweenHandle _slideBolas, _slideRecuerdos;
    engine::TweenHandle _dragReturn;
    // The running flashback's pending steps and its closing step (run at once by a new flashback).
    std::vector<engine::TweenHandle> _flashbackSteps;
    std::function<void()> _flashbackClose;
    std::shared_ptr<engine::Sprite> _flashbackPicture, _flashbackInserted;
    engine::Ref<engine::RectTransform> _placing;
    std::unique_ptr<UserGameData> _progresoPropio;
    // The hooks found empty, each said once.
    mutable std::set<std::string> _sinHook;
};
