/*
 * Keeps the rows of ball and memory slots in step with the progress record, slides their panels in
 * and out, and lets the pointer drag a ball out of its slot. Requests to the stage, the character
 * and the sound go out through hooks, and ConnectStageHooks lets the stage call back in. The
 * record holds the counts and the slots only mirror them, so a row can be rebuilt at any time.
 * Drags start in Update and end in ReturnDraggedBall or Colocabola, with dragging, dragingObj,
 * _movingBack and _placing as shared state. Delayed callbacks test an engine::Ref first, since
 * they may fire after the interface is gone.
 */
#include "ui/IntefaceJuego.h"

#include <spdlog/spdlog.h>

#include "app/UserGameData.h"
#include "audio/SoundManager.h"
#include "character/GameInputManager.h"
#include "character/Personaja.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "stage/Escenario.h"
#include "stage/PuzzleData.h"
#include "toolkit/tweens/Juggler.h"
#include "ui/TutorialBase.h"
#include "ui/UITemplate.h"

IntefaceJuego::IntefaceJuego(engine::GameObject& owner) : engine::Behaviour(owner) {}

IntefaceJuego::~IntefaceJuego() = default;

// ---- What the interface asks of others ----

UserGameData& IntefaceJuego::Progreso() {
    // The wired record is looked at on each call, so one set later takes over at once. Counts
    // already kept in the interface's own record are not copied to it.
    if (userGameData) return *userGameData;
    if (!_progresoPropio) _progresoPropio = std::make_unique<UserGameData>();
    return *_progresoPropio;
}

engine::Tweener& IntefaceJuego::Tweens() const {
    return scene().engine().Use<engine::Tweener>();
}

// A hook the wiring left empty is a wiring error: said once, and the call does nothing.
void IntefaceJuego::SinHook(const char* name) const {
    // insert reports true only for a name not yet in the set, so a hook asked for again and again
    // logs one error.
    if (_sinHook.insert(name).second)
        spdlog::error("[InterfaceJuego] The hook {} is not wired; that call does nothing", name);
}

float IntefaceJuego::CharacterZ() const {
    if (hooks.characterZ) return hooks.characterZ();
    SinHook("characterZ");
    // Depth 0 lies below Z_TRES_HUECOS, so without this hook CheckHuecos goes on to ask for the
    // next puzzle.
    return 0.0f;
}

PuzzleData* IntefaceJuego::NextUnsolvedPuzzle() const {
    if (hooks.nextUnsolvedPuzzle) return hooks.nextUnsolvedPuzzle();
    SinHook("nextUnsolvedPuzzle");
    return nullptr;
}

bool IntefaceJuego::CharacterButtonsEnabled() const {
    if (hooks.characterButtonsEnabled) return hooks.characterButtonsEnabled();
    SinHook("characterButtonsEnabled");
    // With no hook the answer is no, which makes OnPauseClicked ignore clicks.
    return false;
}

bool IntefaceJuego::StagePaused() const {
    if (hooks.stagePaused) return hooks.stagePaused();
    SinHook("stagePaused");
    return false;
}

void IntefaceJuego::StopCharacter() {
    // Returning the void call leaves the method here, so the log is reached only when the hook is
    // empty. The other void wrappers use the same form.
    if (hooks.stopCharacter) return hooks.stopCharacter();
    SinHook("stopCharacter");
}

void IntefaceJuego::EnableCharacter() {
    if (hooks.enableCharacter) return hooks.enableCharacter();
    SinHook("enableCharacter");
}

void IntefaceJuego::SaveLevelState() {
    if (hooks.saveLevelState) return hooks.saveLevelState();
    SinHook("saveLevelState");
}

float IntefaceJuego::PlayVoiceOff(int voice, bool force) {
    if (hooks.playVoiceOff) return hooks.playVoiceOff(voice, force);
    SinHook("playVoiceOff");
    // A length of 0 means that a caller waiting for the voice goes on without that wait.
    return 0.0f;
}

void IntefaceJuego::PlayEffect(const std::string& clipField) {
    if (hooks.playEffect) return hooks.playEffect(clipField);
    SinHook("playEffect");
}

// Each lambda holds a Ref, so the hooks may outlive the stage or the sound manager and then answer
// 0, null, false or nothing. resetFlash, startParpadeoCounter and ponBlancos stay empty here; the
// interface tests those three before use and does not log them.
IntefaceJuego::Hooks IntefaceJuego::HooksDelJuego(Escenario& escenario, SoundManager& sound) {
    Hooks h;
    const engine::Ref<Escenario> stage(&escenario);
    const engine::Ref<SoundManager> manager(&sound);
    h.characterZ = [stage] { return stage ? stage->Z() : 0.0f; };
    h.nextUnsolvedPuzzle = [stage]() -> PuzzleData* { return stage ? stage->GetNextUnsolvedPuzzle() : nullptr; };
    h.characterButtonsEnabled = [stage] { return stage && stage->personaja && stage->personaja->ButtonsEnabled(); };
    h.stagePaused = [stage] { return stage && stage->Paused(); };
    h.stopCharacter = [stage] {
        if (Personaja* p = stage ? stage->personaja : nullptr) {
            p->Quieto(true);
            p->DisableButtons();
        }
    };
    h.enableCharacter = [stage] {
        if (Personaja* p = stage ? stage->personaja : nullptr) p->EnableButtons();
    };
    h.saveLevelState = [stage] {
        if (stage) stage->SaveJSONEscenario();
    };
    // The narrator and the flashback ambience: the sound manager given.
    h.playVoiceOff = [manager](int voice, bool force) {
        return manager ? manager->PlayVoiceOff(voice, force) : 0.0f;
    };
    h.cancelVoiceOff26Repeat = [manager](bool stopCurrent) {
        if (manager) manager->CancelVoiceOff26Repeat(stopCurrent);
    };
    h.showFlashBackSound = [manager](int number) {
        if (manager) manager->ShowFlashBack(number);
    };
    h.stopFlashBackSound = [manager](int number) {
        if (manager) manager->StopFlashBack(number);
    };
    h.playEffect = [manager](const std::string& clipField) {
        SoundManager* m = manager.get();
        if (!m) return;
        // Effects are asked for by field name, and this chain turns the name into the manager's
        // clip. A new name needs a branch here, or it ends in the error below and plays nothing.
        const SoundManager::Clip* clip = clipField == "sonidoSecuencia1"   ? &m->sonidoSecuencia1
                                         : clipField == "sonidoSecuencia2" ? &m->sonidoSecuencia2
                                         : clipField == "sonidoSecuencia3" ? &m->sonidoSecuencia3
                                         : clipField == "sonidoPuzzleWin"  ? &m->sonidoPuzzleWin
                                                                           : nullptr;
        if (!clip) {
            spdlog::error("[InterfaceJuego] No effect {}", clipField);
            return;
        }
        m->PlayEffect(*clip);
    };
    return h;
}

// ---- Life cycle ----

void IntefaceJuego::Start() {
    if (!btPause) {
        spdlog::error("[InterfaceJuego] No pause button");
        return;
    }
    ShowPauseButton();
    btPause->interactable = true;
    btPause->onClick = [self = engine::Ref<IntefaceJuego>(this)] {
        if (self) self->OnPauseClicked();
    };
}

void IntefaceJuego::ConnectStageHooks(Escenario::Hooks& stageHooks) {
    const engine::Ref<IntefaceJuego> self(this);
    // Wraps a method without arguments in a hook that does nothing once the interface is gone.
    auto call = [self](void (IntefaceJuego::*operation)()) {
        return [self, operation] {
            if (self) (self.get()->*operation)();
        };
    };
    stageHooks.showBolas = call(&IntefaceJuego::ShowBolas);
    stageHooks.addBola = call(&IntefaceJuego::AddBola);
    stageHooks.addBolaRecuerdo = call(&IntefaceJuego::AddBolaRecuerdo);
    stageHooks.showPauseButton = call(&IntefaceJuego::ShowPauseButton);
    stageHooks.hidePauseButton = call(&IntefaceJuego::HidePauseButton);
    // tutoriales is read when the hook fires, not now, so it may be wired after this call.
    stageHooks.hideTuto = [self] {
        if (self && self->tutoriales) self->tutoriales->HideTuto(nullptr, false);
    };
    stageHooks.resetTuto = [self] {
        if (self && self->tutoriales) self->tutoriales->Reset();
    };
}

void IntefaceJuego::OnPauseClicked() {
    // Clicks are dropped while the character's buttons are off or the stage is already paused; the
    // button itself stays visible.
    if (!CharacterButtonsEnabled() || StagePaused()) return;
    if (menuInGame)
        menuInGame();
    else
        spdlog::warn("[InterfaceJuego] No in-game menu to open");
}

void IntefaceJuego::Init() {
    if (flashback) flashback->SetActive(false);
    // A slide still running would overwrite the positions set below, so both are stopped first.
    _slideBolas.Kill();
    _slideRecuerdos.Kill();
    if (interfaceBolas) interfaceBolas->setAnchoredPosition({interfaceBolas->anchoredPosition().x, PANEL_HIDDEN_Y});
    if (interfaceBolasRecuerdos) interfaceBolasRecuerdos->setAnchoredPosition({20.0f, PANEL_HIDDEN_Y});
}

void IntefaceJuego::Reset() {
    // A hide timer left running would move a panel after the reset, and the drag return works on a
    // ball about to be destroyed.
    _hidedelayCallback.Kill();
    _hidedelayCallbackRecuerdos.Kill();
    _dragReturn.Kill();
    // Only the slots go; the counts in the progress record stay, so the next CheckHuecos or
    // CheckHuecosRecuerdos builds the rows again from them.
    for (auto* list : {&bolicas, &bolicasRecuerdos}) {
        for (const auto& slot : *list)
            if (slot) scene().Destroy(slot.get());
        list->clear();
    }
    dragging = false;
    _movingBack = false;
    dragingObj = nullptr;
    _placing = nullptr;
    HidePauseButton();
}

void IntefaceJuego::OnDestroy() {
    _hidedelayCallback.Kill();
    _hidedelayCallbackRecuerdos.Kill();
    for (auto& step : _flashbackSteps) step.Kill();
}

void IntefaceJuego::ShowPauseButton() {
    if (btPause) btPause->gameObject().SetActive(true);
}

void IntefaceJuego::HidePauseButton() {
    if (btPause) btPause->gameObject().SetActive(false);
}

// ---- Slots ----

engine::RectTransform* IntefaceJuego::Child(const engine::Ref<engine::GameObject>& slot, const char* name) {
    // A missing slot, child or rectangle all end in null, so callers need a single test.
    engine::GameObject* child = slot ? slot->Find(name) : nullptr;
    return child ? child->GetComponent<engine::RectTransform>() : nullptr;
}

void IntefaceJuego::AjustaHuecos(std::vector<engine::Ref<engine::GameObject>>& list, engine::RectTransform* panel,
                                 engine::GameObject* templ, int count, bool centred, float spacing) {
    // Drops slots that are gone or waiting to be destroyed, so the count is right and the loops
    // below can use the pointers untested.
    std::erase_if(list, [](const auto& slot) { return !slot || slot->destroyPending(); });
    // A puzzle that lacks no balls gives zero or less, which must become an empty row and not wrap
    // to a huge unsigned number.
    const std::size_t wanted = count > 0 ? std::size_t(count) : 0;
    // Only growing needs the panel and the template; shrinking and laying out work without them.
    if (list.size() < wanted && (!panel || !templ)) {
        spdlog::error("[InterfaceJuego] No panel or slot template: no slots");
        return;
    }
    while (list.size() < wanted) {
        engine::GameObject& slot = UITemplate::Instantiate(*templ, panel->gameObject());
        // The templates are kept inactive, so a fresh copy has to be switched on.
        slot.SetActive(true);
        list.emplace_back(&slot);
    }
    while (list.size() > wanted) {
        engine::GameObject* slot = list.back().get();
        list.pop_back();
        // Hidden at once, because a destroyed slot can stay pending for a while and would still be
        // seen.
        slot->SetActive(false);
        scene().Destroy(slot);
    }
    LayoutHuecos(list, templ, centred, spacing);
}

void IntefaceJuego::LayoutHuecos(std::vector<engine::Ref<engine::GameObject>>& list, engine::GameObject* templ,
                                 bool centred, float spacing) {
    const auto* templRect = templ ? templ->GetComponent<engine::RectTransform>() : nullptr;
    const glm::vec2 base = templRect ? templRect->anchoredPosition() : glm::vec2(0.0f);
    // Centring puts half the row on each side of the template: three slots 140 apart sit at -140,
    // 0 and 140, two at -70 and 70. Without centring the first slot lies on the template. For an
    // empty list the subtraction wraps, but the loop then never uses the result.
    const float first = centred ? -0.5f * float(list.size() - 1) * spacing : 0.0f;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (auto* rect = list[i]->GetComponent<engine::RectTransform>())
            rect->setAnchoredPosition({base.x + first + float(i) * spacing, base.y});
}

void IntefaceJuego::CheckHuecos() {
    // Two slots is the answer when no puzzle is left. Before Z_TRES_HUECOS the next puzzle
    // decides: 3 balls required and 1 positioned gives 2 slots.
    int wanted = 2;
    if (CharacterZ() >= Z_TRES_HUECOS)
        wanted = 3;
    else if (PuzzleData* puzzle = NextUnsolvedPuzzle())
        wanted = puzzle->requiredBalls - puzzle->ballsPositioned;
    AjustaHuecos(bolicas, interfaceBolas, bolaTemplate, wanted, true, huecoSpacing);
    // Carried balls fill the panel from its last slot backwards.
    int b = Progreso().balls;
    // With three slots and one ball carried, only the third slot shows it. Balls beyond the number
    // of slots stay counted but unseen.
    for (auto it = bolicas.rbegin(); it != bolicas.rend(); ++it) {
        engine::RectTransform* ball = Child(*it, "bola");
        if (!ball) continue;
        ball->gameObject().SetActive(b > 0);
        if (b > 0) --b;
    }
}

void IntefaceJuego::CheckHuecosRecuerdos() {
    AjustaHuecos(bolicasRecuerdos, interfaceBolasRecuerdos, bolaRecuerdoTemplate, MAX_RECUERDOS, false,
                 huecoRecuerdoSpacing);
    // Memories fill from the first slot, the opposite way to the balls; AddBolaRecuerdo relies on
    // that to find the next hidden one.
    int r = Progreso().recuerdos;
    for (const auto& slot : bolicasRecuerdos) {
        engine::RectTransform* memory = Child(slot, "bolaRecuerdo");
        if (!memory) continue;
        memory->gameObject().SetActive(r > 0);
        if (r > 0) --r;
    }
}

std::vector<bool> IntefaceJuego::BolasMostradas() const {
    std::vector<bool> out;
    for (const auto& slot : bolicas) {
        engine::RectTransform* ball = Child(slot, "bola");
        out.push_back(ball && ball->gameObject().activeSelf());
    }
    return out;
}

std::vector<bool> IntefaceJuego::RecuerdosMostrados() const {
    std::vector<bool> out;
    for (const auto& slot : bolicasRecuerdos) {
        engine::RectTransform* memory = Child(slot, "bolaRecuerdo");
        out.push_back(memory && memory->gameObject().activeSelf());
    }
    return out;
}

engine::GameObject* IntefaceJuego::GetFirstBolicaAvailable() const {
    // As balls fill from the end, this is often not the first slot: with one ball in three slots
    // it is the third.
    for (const auto& slot : bolicas) {
        engine::RectTransform* ball = Child(slot, "bola");
        if (ball && ball->gameObject().activeSelf()) return slot.get();
    }
    return nullptr;
}

// ---- Panels ----

void IntefaceJuego::SlidePanel(engine::RectTransform* panel, engine::TweenHandle& slide, float y) {
    if (!panel) return;
    // The old slide must stop or both would pull at the panel. The new one starts from wherever
    // the panel is, so turning back halfway causes no jump.
    slide.Kill();
    slide = Tweens().AnchorPos(*panel, {panel->anchoredPosition().x, y}, PANEL_SLIDE_TIME);
}

void IntefaceJuego::ShowBolas() {
    // A pending automatic hide would take the panel away again. AddBola therefore sets its timer
    // after calling this.
    _hidedelayCallback.Kill();
    CheckHuecos();
    SlidePanel(interfaceBolas, _slideBolas, PANEL_SHOWN_Y);
}

void IntefaceJuego::HideBolas() {
    _hidedelayCallback.Kill();
    SlidePanel(interfaceBolas, _slideBolas, PANEL_HIDDEN_Y);
    // Ends a drag as if the pointer had been released, so the ball goes back to its slot while the
    // panel leaves.
    if (dragging && dragingObj) {
        dragging = false;
        ReturnDraggedBall();
    }
}

// Unlike ShowBolas, this leaves the slots as they are; AddBolaRecuerdo refreshes them itself
// beforehand.
void IntefaceJuego::ShowBolasRecuerdos() {
    _hidedelayCallbackRecuerdos.Kill();
    SlidePanel(interfaceBolasRecuerdos, _slideRecuerdos, PANEL_SHOWN_Y);
}

void IntefaceJuego::HideBolasRecuerdos() {
    _hidedelayCallbackRecuerdos.Kill();
    SlidePanel(interfaceBolasRecuerdos, _slideRecuerdos, PANEL_HIDDEN_Y);
}

void IntefaceJuego::AddBola() {
    spdlog::info("[InterfaceJuego] AddBola");
    // Refreshing with the old count leaves the new ball's slot hidden, so the loop can find it.
    // With three slots and one ball carried, the third is already shown and the second gets the
    // new ball.
    CheckHuecos();
    ++Progreso().balls;
    for (auto it = bolicas.rbegin(); it != bolicas.rend(); ++it) {
        engine::RectTransform* ball = Child(*it, "bola");
        if (!ball || ball->gameObject().activeSelf()) continue;
        ball->gameObject().SetActive(true);
        ShowBolas();
        // Must follow ShowBolas, which kills this handle. The final true makes the delay run in
        // real time.
        _hidedelayCallback = Tweens().DelayedCall(
            AUTO_HIDE_TIME,
            [self = engine::Ref<IntefaceJuego>(this)] {
                if (self) self->HideBolas();
            },
            true);
        return;
    }
}

void IntefaceJuego::AddBolaRecuerdo() {
    CheckHuecosRecuerdos();
    // Done before the limit is tested, so the repeat is cancelled even when the record is already
    // full.
    if (hooks.cancelVoiceOff26Repeat)
        hooks.cancelVoiceOff26Repeat(true);
    else
        SinHook("cancelVoiceOff26Repeat");

    UserGameData& progreso = Progreso();
    // Keeps the count within the slots and stops a further call from starting the final scene a
    // second time.
    if (progreso.recuerdos >= MAX_RECUERDOS) return;
    ++progreso.recuerdos;

    const engine::Ref<IntefaceJuego> self(this);
    switch (progreso.recuerdos) {
        case 1:
            PlayVoiceOff(27, false);
            break;
        case 3:
            PlayVoiceOff(30, false);
            break;
        case MAX_RECUERDOS:
            // The character stays stopped through 2 seconds, the memory animation, the length of
            // voice 34 and 5.2 seconds more. The innermost callback enables it again.
            StopCharacter();
            if (hooks.resetFlash) hooks.resetFlash();
            Tweens().DelayedCall(
                2.0f,
                [self] {
                    if (!self) return;
                    self->AnimaRecuerdosFinal([self] {
                        if (!self) return;
                        const float length = self->PlayVoiceOff(34, true);
                        Quillfen::Tweens::Juggler::DelayCall(
                            [self] {
                                if (!self) return;
                                if (self->hooks.startParpadeoCounter) self->hooks.startParpadeoCounter();
                                self->EnableCharacter();
                            },
                            length + 5.2f);
                    });
                },
                true);
            break;
        default:
            break;
    }

    std::size_t n = 0;
    // Ends with n at the first hidden memory. The row was refreshed with the old count, so after
    // five memories n is 5 and the sixth slot lights up.
    while (n < bolicasRecuerdos.size()) {
        engine::RectTransform* memory = Child(bolicasRecuerdos[n], "bolaRecuerdo");
        if (!memory || !memory->gameObject().activeSelf()) break;
        ++n;
    }
    spdlog::debug("Vamos al cont = {}", n);
    if (n >= bolicasRecuerdos.size()) return;
    if (engine::RectTransform* memory = Child(bolicasRecuerdos[n], "bolaRecuerdo"))
        memory->gameObject().SetActive(true);
    ShowBolasRecuerdos();
    // For the seventh memory this timer does not get to fire: the final animation starts after 2
    // seconds and kills it.
    _hidedelayCallbackRecuerdos = Tweens().DelayedCall(
        AUTO_HIDE_TIME,
        [self] {
            if (self) self->HideBolasRecuerdos();
        },
        true);
}

// ---- Dragging ----

void IntefaceJuego::Update() {
    // A return whose ball was destroyed on the way never completes: drop it.
    if (_movingBack && !_dragReturn.IsActive()) {
        // If the flag stayed set, the return below would block every later drag.
        _movingBack = false;
        dragingObj = nullptr;
    }
    // UpdateDrag uses dragingObj untested while dragging, so a drag whose ball was destroyed has
    // to end first.
    if (dragging && !dragingObj) dragging = false;
    if (!dragEnabled || _movingBack) return;
    UpdateDrag();
}

void IntefaceJuego::UpdateDrag() {
    const GameInputManager* mando = input.get();
    if (!mando) return;
    const glm::vec2 pointer = mando->GetPointerPosition();
    if (mando->GetPointerDown()) {
        if (dragging) return;
        for (const auto& slot : bolicas) {
            auto* rect = slot ? slot->GetComponent<engine::RectTransform>() : nullptr;
            if (!rect || !rect->Contains(pointer)) continue;
            engine::RectTransform* ball = Child(slot, "bola");
            // A ball being placed is still active while it shrinks, so it has to be ruled out
            // separately.
            if (!ball || !ball->gameObject().activeSelf() || ball == _placing.get()) continue;
            dragingObj = ball;
            objInitialAnchoredPosition = ball->anchoredPosition();
            dragging = true;
            break;
        }
    } else if (mando->GetPointerUp() && dragging) {
        // The drop was not taken by a puzzle. Colocabola must run before this branch to keep the
        // ball, since it does nothing once dragging is false.
        dragging = false;
        ReturnDraggedBall();
    } else if (dragging) {
        engine::RectTransform* ball = dragingObj.get();
        engine::GameObject* parent = ball->gameObject().parent();
        auto* parentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
        if (parentRect) ball->SetLocalPointPosition(parentRect->ScreenToLocal(pointer));
    }
}

void IntefaceJuego::ReturnDraggedBall() {
    engine::RectTransform* ball = dragingObj.get();
    if (!ball) return;
    // Keeps Update from handling drags until the ball is home. The tween's completion clears the
    // flag, or Update does if the tween dies.
    _movingBack = true;
    _dragReturn.Kill();
    Tweens().Kill(*ball);
    _dragReturn = Tweens().AnchorPos(*ball, {0.0f, 0.0f}, 0.5f);
    _dragReturn.OnComplete([self = engine::Ref<IntefaceJuego>(this), ball = engine::Ref<engine::RectTransform>(ball)] {
        if (!self) return;
        // The slide ends at the slot's origin; this sets the exact position the ball had when the
        // drag began.
        if (ball) ball->setAnchoredPosition(self->objInitialAnchoredPosition);
        self->_movingBack = false;
        self->dragingObj = nullptr;
    });
}

void IntefaceJuego::Colocabola() {
    engine::RectTransform* ball = dragingObj.get();
    if (!dragging || !ball) return;
    dragging = false;
    // UpdateDrag skips this ball during the quarter-second shrink, while another one can already
    // be dragged.
    _placing = ball;
    Tweens()
        .Scale(ball->transform(), glm::vec3(0.0f), 0.25f)
        .OnComplete([self = engine::Ref<IntefaceJuego>(this), ballRef = engine::Ref<engine::RectTransform>(ball)] {
            if (!self) return;
            if (ballRef) {
                engine::GameObject* slot = ballRef->gameObject().parent();
                // The slot leaves the list before it is destroyed, so the empty test below does
                // not count it. The remaining slots keep their places until the next CheckHuecos.
                std::erase_if(self->bolicas, [slot](const auto& s) { return !s || s.get() == slot; });
                if (slot) self->scene().Destroy(slot);
            }
            // Another ball may have been picked up during the shrink, and that drag must not be
            // cleared.
            if (self->dragingObj == ballRef) self->dragingObj = nullptr;
            self->_placing = nullptr;
            if (self->bolicas.empty()) {
                self->HideBolas();
                // Nothing is left to drag: the pointer's tutorial has done its work and would only
                // cover the puzzle.
                if (self->tutoriales && self->tutoriales->CurrentTutorial() == TutorialBase::TUTO_RATON)
                    self->tutoriales->HideTuto(nullptr, false);
            }
        });
}
