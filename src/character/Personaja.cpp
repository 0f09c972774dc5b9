/*
 * Drives the player's character. Each frame Update turns a held command into a jump, a walk, a
 * side step or a turn, as long as the controls are on and no earlier move still owns her. Walks
 * and jumps set a speed and start a clip; the animator's events come back through one hook to
 * finish jumps, turns and teleports, so the flags that block input depend on them. Side steps and
 * stage turns are chains of tweens that hold _auto until the end, when the buttons at her feet are
 * pressed again. Sounds leave through an adapter to the sound manager.
 */
#include "character/Personaja.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include <cmath>
#include <vector>

#include "app/RotationQuarter.h"
#include "audio/SoundManager.h"
#include "character/BotonPersonaja.h"
#include "character/EscenarioPersonaja.h"
#include "character/GameInputManager.h"
#include "character/SonidoPersonaja.h"
#include "character/TutorialPersonaja.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

namespace {
// How far a side step goes. A wall button of a floor tile stands 5.7a + 2.6 local units aside where
// the floor is 7a + 3 below the centre (a from its posZ), so when its depth meets the feet (y = -4.6)
// its centre lies between x 3.82 (near edge, a = 1) and 3.99 (far edge, a = 0). At 3.9 the feet box
// (1.25 wide) spans 3.275..4.525 and covers the centre of every such button; at 2.5 it ended at
// 3.125, short of all of them.
constexpr float kPasoX = 3.9f;
// One way of a side step, in seconds. With kPausaPaso before the return and again before control
// comes back, a whole step takes 0.65 + 0.1 + 0.65 + 0.1 = 1.5 s.
constexpr float kPasoTiempo = 0.65f;
constexpr float kPausaPaso = 0.1f;
constexpr float kGiroTiempo = 1.3f;
constexpr float kAlphaTrans = 0.8f;
constexpr float kFadeTrans = 0.5f;
constexpr float kTutoAndarHide = 1.5f;
// Reach of GetBotonCercano in depth. The comparison is strict, so a button exactly 2.0 away is not
// found.
constexpr float kBotonCercano = 2.0f;
constexpr float kAntesBotonPaso = 0.05f;
constexpr float kAntesBotonGiro = 0.1f;

// Indexed by the ANIMACIONES value, so the order must match that enum; each string is also the
// name of the animator state to play.
const char* const kNombres[] = {
    "ANIM_QUIETO_ESPALDAS",
    "ANIM_SALTAR_ESPALDAS",
    "ANIM_CORRER_ESPALDAS",
    "ANIM_PARAR_ESPALDAS_GIRAR_A_FRENTE",
    "ANIM_ANDAR_DERECHA_ESPALDAS",
    "ANIM_ANDAR_IZQUIERDA_ESPALDAS",
    "ANIM_PASITO_DERECHA_ESPALDAS",
    "ANIM_PASITO_IZQUIERDA_ESPALDAS",
    "ANIM_PASITO_DERECHA_FRENTE",
    "ANIM_PASITO_IZQUIERDA_FRENTE",
    "ANIM_QUIETO_FRENTE",
    "ANIM_SALTAR_FRENTE",
    "ANIM_CORRER_FRENTE",
    "ANIM_PARAR_FRENTE_GIRAR_A_ESPALDAS",
    "ANIM_ANDAR_IZQUIERDA_FRENTE",
    "ANIM_ANDAR_DERECHA_FRENTE",
    "ANIM_TELETRANSPORTE_ENTRAR_ESPALDAS",
    "ANIM_TELETRANSPORTE_SALIR_ESPALDAS",
    "ANIM_TELETRANSPORTE_ENTRAR_FRENTE",
    "ANIM_TELETRANSPORTE_SALIR_FRENTE",
};
}  // namespace

namespace {
// The character's sounds, told to the game's sound manager while it lives.
class SonidoPersonajaJuego : public SonidoPersonaja {
public:
    explicit SonidoPersonajaJuego(SoundManager& manager) : _manager(&manager) {}
    void OnWalk(int status) override {
        if (_manager) _manager->OnWalk(status);
    }
    void OnSalto(int status) override {
        if (_manager) _manager->OnSalto(status);
    }
    void OnGiro(int sentido, bool isEscenario) override {
        if (_manager) _manager->OnGiro(sentido, isEscenario);
    }
    void OnTeletransporte(int status) override {
        if (_manager) _manager->OnTeletransporte(status);
    }
    void OnPaso(int idEscenario, const FondoSonido* data, int step) override {
        if (_manager) _manager->OnPaso(idEscenario, data, step);
    }
    void UpdatePersonEscenayPos(int idEscenario, const FondoSonido* data) override {
        if (_manager) _manager->UpdatePersonEscenayPos(idEscenario, data);
    }

private:
    // A checked reference: it tests false once the manager is destroyed, and the calls above are
    // then dropped.
    engine::Ref<SoundManager> _manager;
};
}  // namespace

Personaja::Personaja(engine::GameObject& owner) : engine::Behaviour(owner) {}

// The animator's event hook holds a checked reference, so it goes quiet with the character; the
// sound manager, which may outlive it, forgets it.
Personaja::~Personaja() {
    if (SoundManager* m = _soundManager.get(); m && m->personaja == this) m->personaja = nullptr;
}

// Links both sides: she owns the adapter and reaches it through sonido, and the manager learns who
// its character is. The destructor undoes the second link if it still points at her.
void Personaja::UsaSonido(SoundManager& manager) {
    _soundManager = &manager;
    _sonidoJuego = std::make_unique<SonidoPersonajaJuego>(manager);
    sonido = _sonidoJuego.get();
    manager.personaja = this;
}

const char* Personaja::NombreAnimacion(int anim) {
    if (anim < 0 || anim >= int(std::size(kNombres))) return "";
    return kNombres[anim];
}

engine::Tweener& Personaja::Tweens() {
    return engine::Engine::Get().Use<engine::Tweener>();
}

// ---- Properties ----

float Personaja::ZenEscenario() const {
    // Floored modulo: a negative depth still lands in [0, 2).
    float r = std::fmod(z + 1.4f, 2.0f);
    // fmod keeps the sign of its first argument: z = -2 gives -0.6, which becomes 1.4 here. Adding
    // 2 to a tiny negative remainder can round to exactly 2, which the next line folds back to 0.
    if (r < 0.0f) r += 2.0f;
    if (r >= 2.0f) r = 0.0f;
    return r;
}

float Personaja::PosX() const {
    return transform().localPosition().x;
}

Bounds Personaja::GetFeetBounds() const {
    float height = 0.0f;
    float depth = 0.0f;
    if (const auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>(); renderer && renderer->sprite()) {
        // A sprite is flat: its drawn bounds have no depth. The whole frame's height, whatever part
        // of it the frame draws.
        height = renderer->sprite()->frameWorldSize().y * std::abs(transform().lossyScale().y);
    }
    const glm::vec3& p = transform().localPosition();
    // A strip 0.02 high at the bottom of the frame: with a frame 4.7 high it is centred at y =
    // -4.6. Its depth of 0 can still meet a hit box, because Bounds compares closed intervals.
    return Bounds{{p.x, 0.1f - height, p.z}, {1.25f, 0.02f, depth}};
}

// ---- Wiring helpers ----

engine::Animator* Personaja::AnimatorPersonaja() {
    auto* animator = gameObject().GetComponent<engine::Animator>();
    // The hook is set once for each animator, so calling this often costs little and a replaced
    // animator gets wired again. Event names that match none of the four are ignored.
    if (animator && animator != _animatorWired) {
        _animatorWired = animator;
        animator->onEvent = [self = engine::Ref<Personaja>(this)](const std::string& fn, int param) {
            if (!self) return;
            if (fn == "OnBeginSalto")
                self->OnBeginSalto();
            else if (fn == "OnEndSalto")
                self->OnEndSalto();
            else if (fn == "OnPaso")
                self->OnPaso();
            else if (fn == "OnComplete")
                self->OnComplete(param);
        };
    }
    return animator;
}

engine::SpriteRenderer* Personaja::SpriteSombra() const {
    return sombra ? sombra->GetComponent<engine::SpriteRenderer>() : nullptr;
}

void Personaja::SonidoOnWalk(int status) {
    if (sonido) sonido->OnWalk(status);
}
void Personaja::SonidoOnSalto(int status) {
    if (sonido) sonido->OnSalto(status);
}
void Personaja::SonidoOnGiro(int sentido, bool isEscenario) {
    if (sonido) sonido->OnGiro(sentido, isEscenario);
}
void Personaja::SonidoOnTeletransporte(int status) {
    if (sonido) sonido->OnTeletransporte(status);
}
void Personaja::SonidoOnPaso(int step) {
    // Without a stage the step is still reported, as panel 0 with no record; SonidoUpdatePos
    // reports nothing in that case.
    const int id = escenario ? escenario->GetIdEscenarioPersonaja() : 0;
    const FondoSonido* data = escenario ? escenario->GetEscenarioData(id) : nullptr;
    if (sonido) sonido->OnPaso(id, data, step);
}
void Personaja::SonidoUpdatePos() {
    if (!escenario) return;
    const int id = escenario->GetIdEscenarioPersonaja();
    const FondoSonido* data = escenario->GetEscenarioData(id);
    if (sonido) sonido->UpdatePersonEscenayPos(id, data);
}

// The stop is reported only if she was moving, so repeated calls do not send it twice.
void Personaja::StopWalkSound() {
    if (_speed != 0.0f) SonidoOnWalk(0);
    _speed = 0.0f;
}

void Personaja::ClearPermisos() {
    can_move_left = can_move_right = can_rotate_left = can_rotate_right = false;
}

// ---- Control ----

void Personaja::EnableButtons() {
    // A leftover wait would refuse the next unforced clip, so it goes first. The stage checks its
    // buttons and limits before the ones at her feet are pressed, which means that regaining
    // control while standing on a button presses it without her having to move.
    waitingAnimEnd = false;
    _buttonsEnabled = true;
    if (escenario) {
        escenario->CheckBotonesCercanos();
        escenario->CheckLimites();
    }
    CheckTriggersButtonsInPlace();
    SonidoUpdatePos();
}

void Personaja::DisableButtons() {
    // Only shuts out Update: a speed already set or a clip in progress goes on. Callers that need
    // her still must also call Quieto or StopWalkSound.
    _buttonsEnabled = false;
}

void Personaja::SetSpeed(float sp) {
    if (sp == 0.0f && _speed != 0.0f) SonidoOnWalk(0);
    _speed = sp;
}

// ---- Frame ----

void Personaja::Start() {
    AnimatorPersonaja();
}

void Personaja::Update() {
    const GameInputManager* mando = input.get();
    // A jump, a turn or an automatic move keeps the keys out until it ends. Below, one command is
    // taken per frame, in the order jump, walk, left, right.
    if (!_buttonsEnabled || !mando || !escenario || escenario->Paused() || _saltando || girando || _auto) return;

    if (mando->GetKeyJump()) {
        Salta();
        return;
    }
    // With both keys held and both ways open, forward wins; if forward is blocked, back is taken.
    const bool forward = mando->GetKeyForward() && escenario->CanMoveForward();
    if (forward || (mando->GetKeyBack() && escenario->CanMoveBackwards())) {
        CheckTutoAndar(false);
        Andar(forward ? ESPALDAS : FRENTE);
        return;
    }
    if (mando->GetKeyLeft()) {
        // Her own permissions come first, the side step before the stage turn. Only without them
        // does the key turn the panel, or else the ring, that the stage names. The right key
        // follows the same order.
        if (can_move_left)
            MueveIzquierdaYVuelve();
        else if (can_rotate_left)
            RotateToIzquierda();
        else if (!escenario->TurnTarget().empty())
            escenario->RotateFondoEscenario(EscenarioPersonaja::TO_LEFT, escenario->TurnTarget());
        else if (!escenario->TurnAro().empty())
            escenario->RotateAro(EscenarioPersonaja::TO_LEFT, escenario->TurnAro());
        return;
    }
    if (mando->GetKeyRight()) {
        if (can_move_right)
            MueveDerechaYVuelve();
        else if (can_rotate_right)
            RotateToDerecha();
        else if (!escenario->TurnTarget().empty())
            escenario->RotateFondoEscenario(EscenarioPersonaja::TO_RIGHT, escenario->TurnTarget());
        else if (!escenario->TurnAro().empty())
            escenario->RotateAro(EscenarioPersonaja::TO_RIGHT, escenario->TurnAro());
        return;
    }
    // With no command she goes idle if CanMove permits, and the start of the idle clip zeroes the
    // speed. A speed still left after that is multiplied by DECAY_SPEED on each such frame.
    if (CanMove()) Quieto(false);
    if (_speed != 0.0f) _speed *= DECAY_SPEED;
}

void Personaja::LateUpdate() {
    if (_speed != 0.0f) SonidoUpdatePos();
}

// ---- Animation ----

bool Personaja::PlayAnimation(ANIMACIONES anim, bool force) {
    // An unforced clip is refused while waitingAnimEnd is up. Every clip but the two idle ones
    // raises it, and OnPaso or OnComplete lowers it, so idling never blocks what comes next.
    if (force)
        waitingAnimEnd = false;
    else if (waitingAnimEnd)
        return false;
    if (anim != ANIM_QUIETO_ESPALDAS && anim != ANIM_QUIETO_FRENTE) waitingAnimEnd = true;
    const std::string name = NombreAnimacion(anim);
    engine::Animator* animator = AnimatorPersonaja();
    if (!animator) {
        spdlog::warn("Personaja has no animator for {}", name);
        return false;
    }
    // False can simply mean that this clip is already playing, which lets callers act once, at the
    // change of clip. A forced call starts the same clip over.
    if (!force && animator->currentState() == name) return false;
    if (!animator->Play(name)) return false;
    currentAnimation = anim;
    return true;
}

void Personaja::Andar(POSICION pos) {
    // Asked to go the way she is not facing, she only turns. The walk begins on a later frame,
    // once the turn's OnComplete has lowered girando.
    if (pos != _posicion) {
        Gira();
        return;
    }
    // The sign of the speed follows the facing: positive with her back to us, negative from the
    // front. The walk sound starts only from rest and only if the clip really began.
    const float oldSpeed = _speed;
    ANIMACIONES anim;
    if (_posicion == ESPALDAS) {
        _speed = SPEED_ANDAR;
        anim = ANIM_CORRER_ESPALDAS;
    } else if (_posicion == FRENTE) {
        _speed = -SPEED_ANDAR;
        anim = ANIM_CORRER_FRENTE;
    } else {
        return;
    }
    if (PlayAnimation(anim, false) && oldSpeed == 0.0f) SonidoOnWalk(1);
}

void Personaja::Gira() {
    POSICION nueva;
    bool started;
    if (_posicion == ESPALDAS) {
        started = PlayAnimation(ANIM_PARAR_ESPALDAS_GIRAR_A_FRENTE, true);
        nueva = FRENTE;
    } else if (_posicion == FRENTE) {
        started = PlayAnimation(ANIM_PARAR_FRENTE_GIRAR_A_ESPALDAS, true);
        nueva = ESPALDAS;
    } else {
        return;
    }
    // If the clip did not start, no event would come to lower girando and Update would stay shut,
    // so nothing is changed.
    if (!started) return;
    StopWalkSound();
    girando = true;
    // The facing turns at the start of the clip; OnComplete ends the turn.
    _posicion = nueva;
}

void Personaja::Quieto(bool force) {
    if (force) {
        // A forced idle gives up any jump or turn in progress, since the event that closes it
        // belongs to the clip being replaced.
        waitingAnimEnd = false;
        _saltando = false;
        girando = false;
    }
    ANIMACIONES anim;
    if (_posicion == ESPALDAS)
        anim = ANIM_QUIETO_ESPALDAS;
    else if (_posicion == FRENTE)
        anim = ANIM_QUIETO_FRENTE;
    else
        return;
    if (PlayAnimation(anim, force)) StopWalkSound();
}

void Personaja::Salta() {
    if (_saltando) return;
    ANIMACIONES anim;
    // She jumps only the way she faces, and only where walking that way is allowed. Her speed is 0
    // from the key press until OnBeginSalto sets the jump speed; OnEndSalto changes it to the
    // landing speed and OnComplete back to 0.
    if (_posicion == ESPALDAS && escenario && escenario->CanMoveForward())
        anim = ANIM_SALTAR_ESPALDAS;
    else if (_posicion == FRENTE && escenario && escenario->CanMoveBackwards())
        anim = ANIM_SALTAR_FRENTE;
    else
        return;
    if (!PlayAnimation(anim, true)) return;
    StopWalkSound();
    _saltando = true;
    SonidoOnSalto(0);
    CheckTutoSalto(false);
}

void Personaja::OnBeginSalto() {
    SonidoOnSalto(1);
    _speed = _posicion == ESPALDAS ? SPEED_SALTO : (_posicion == FRENTE ? -SPEED_SALTO : 0.0f);
}

void Personaja::OnEndSalto() {
    SonidoOnSalto(2);
    _speed = _posicion == ESPALDAS ? SPEED_ATERRIZAJE : (_posicion == FRENTE ? -SPEED_ATERRIZAJE : 0.0f);
}

void Personaja::OnPaso() {
    STEP_TYPE step;
    // A side step is known by its clip, since _posicion tells only the facing; any other step
    // takes its direction from the facing.
    if (currentAnimation == ANIM_PASITO_DERECHA_ESPALDAS || currentAnimation == ANIM_PASITO_DERECHA_FRENTE)
        step = LATERAL_RIGHT;
    else if (currentAnimation == ANIM_PASITO_IZQUIERDA_ESPALDAS || currentAnimation == ANIM_PASITO_IZQUIERDA_FRENTE)
        step = LATERAL_LEFT;
    else
        step = _posicion == FRENTE ? BACKWARD : FORWARD;
    // Lowering the wait at each footfall lets her leave a run at the next step instead of only
    // when the clip completes.
    waitingAnimEnd = false;
    SonidoOnPaso(step);
}

void Personaja::OnComplete(int anim) {
    switch (anim) {
        case ANIM_SALTAR_ESPALDAS:
        case ANIM_SALTAR_FRENTE:
            SonidoOnSalto(3);
            _speed = 0.0f;
            waitingAnimEnd = false;
            _saltando = false;
            break;
        case ANIM_PARAR_ESPALDAS_GIRAR_A_FRENTE:
        case ANIM_PARAR_FRENTE_GIRAR_A_ESPALDAS:
            girando = false;
            _speed = 0.0f;
            waitingAnimEnd = false;
            break;
        case ANIM_TELETRANSPORTE_ENTRAR_ESPALDAS:
        case ANIM_TELETRANSPORTE_ENTRAR_FRENTE:
            // The teleport cases leave waitingAnimEnd up, so unforced clips stay refused until a
            // forced one or EnableButtons clears it.
            CallTeletransporte(_onCompleteEntrarTeletransporte);
            break;
        case ANIM_TELETRANSPORTE_SALIR_ESPALDAS:
        case ANIM_TELETRANSPORTE_SALIR_FRENTE:
            CallTeletransporte(_onCompleteSalirTeletransporte);
            break;
        default:
            waitingAnimEnd = false;
            break;
    }
}

void Personaja::CallTeletransporte(const std::function<void()>& fn) {
    // A copy: the callback may start the next teleport and replace the stored one.
    if (auto copy = fn) copy();
}

// ---- Buttons ----

BotonPersonaja* Personaja::GetBotonCercano(bool sameRotation) {
    // Finds the initialised button nearest in depth, or null when none is within kBotonCercano.
    // With sameRotation it must also be on the side the stage is turned to, read afresh. On equal
    // distances the first one found stays.
    if (!escenario) return nullptr;
    std::vector<BotonPersonaja*> botones;
    escenario->TransformEscenario().gameObject().GetComponentsInChildren<BotonPersonaja>(botones, false);
    const int rotacion = sameRotation ? escenario->GetRotation() : 0;
    BotonPersonaja* best = nullptr;
    float bestDistance = kBotonCercano;
    for (BotonPersonaja* b : botones) {
        if (!b->IsInit()) continue;
        if (sameRotation && b->Rotacion() != rotacion) continue;
        const float d = std::abs(b->GlobalZ() - z);
        if (d < bestDistance) {
            best = b;
            bestDistance = d;
        }
    }
    return best;
}

void Personaja::CheckTriggersButtonsInPlace() {
    if (!escenario) return;
    const Bounds feet = GetFeetBounds();
    for (BotonPersonaja* b : escenario->GetBotonesCercanos()) {
        // Passes over inactive buttons, those whose object is off and those on another side of the
        // stage; in mid-jump nothing is pressed.
        if (!b || b->Inactive() || !b->ActivoEnEscena() || b->Rotacion() != escenario->Rotacion() || _saltando)
            continue;
        if (b->GetBounds().Intersects(feet)) b->PulsaBoton(true);
    }
}

// ---- Side steps and stage turns ----

bool Personaja::ALaAlturaDe(const BotonPersonaja& boton) const {
    // Across: the button may stand on a wall lane, so only height and depth are compared.
    Bounds b = boton.GetBounds();
    const Bounds feet = GetFeetBounds();
    b.center.x = feet.center.x;
    return b.Intersects(feet);
}

void Personaja::MueveIzquierdaYVuelve() {
    spdlog::info("MueveIzquierdaYVuelve");
    MueveYVuelve(true);
}

void Personaja::MueveDerechaYVuelve() {
    MueveYVuelve(false);
}

void Personaja::MueveYVuelve(bool izquierda) {
    CheckTutoLados(false);
    // _auto keeps Update out until the last pause has passed. The permissions are dropped too, so
    // another step depends on the button press at the end granting them again.
    _auto = true;
    StopWalkSound();
    ClearPermisos();
    // The glide brings the feet level with the button. When they already are (the character stands on
    // the tile that allows the step, with its wall buttons at the same depth) it would only move them
    // off the tile's front edge, and the press at the end of the step would find no tile to grant the
    // next step.
    if (BotonPersonaja* b = GetBotonCercano(true); b && !ALaAlturaDe(*b))
        escenario->GoToZ(b->GlobalZ() - kAntesBotonPaso, nullptr, false, RotationQuarter::ROT_NINGUNA);

    const bool frente = _posicion == FRENTE;
    const ANIMACIONES ida = izquierda ? (frente ? ANIM_PASITO_IZQUIERDA_FRENTE : ANIM_PASITO_IZQUIERDA_ESPALDAS)
                                      : (frente ? ANIM_PASITO_DERECHA_FRENTE : ANIM_PASITO_DERECHA_ESPALDAS);
    PlayAnimation(ida, true);

    engine::Ref<Personaja> self(this);
    // Out to x = -3.9 or 3.9 and back to 0, each leg started by the completion of the one before.
    // Each callback tests the reference first, since she may be gone by the time it runs.
    Tweens()
        .MoveLocalAxis(transform(), 0, izquierda ? -kPasoX : kPasoX, kPasoTiempo)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self, izquierda] {
            if (!self) return;
            self->Quieto(false);
            Tweens()
                .MoveLocalAxis(self->transform(), 0, 0.0f, kPasoTiempo)
                .SetEase(engine::Ease::Linear)
                .SetDelay(kPausaPaso)
                .OnStart([self, izquierda] {
                    if (!self) return;
                    const bool deFrente = self->_posicion == FRENTE;
                    // On the way back she walks the opposite way, so the clip is the mirror of the
                    // first. The facing is read again when this leg starts.
                    self->PlayAnimation(
                        izquierda ? (deFrente ? ANIM_PASITO_DERECHA_FRENTE : ANIM_PASITO_DERECHA_ESPALDAS)
                                  : (deFrente ? ANIM_PASITO_IZQUIERDA_FRENTE : ANIM_PASITO_IZQUIERDA_ESPALDAS),
                        false);
                })
                .OnComplete([self] {
                    if (!self) return;
                    self->Quieto(false);
                    Tweens().DelayedCall(
                        kPausaPaso,
                        [self] {
                            if (!self) return;
                            // Pressed before _auto falls, so that any permission it grants is in
                            // place when Update next reads the keys.
                            self->CheckTriggersButtonsInPlace();
                            self->_auto = false;
                        },
                        true);
                });
        });
}

void Personaja::RotateToIzquierda() {
    spdlog::info("RotateToIzquierda");
    RotateTo(true);
}

void Personaja::RotateToDerecha() {
    RotateTo(false);
}

void Personaja::RotateTo(bool izquierda) {
    // The controls are shut by two flags, and the end of the chain must lower both: _auto directly
    // and the buttons through EnableButtons.
    DisableButtons();
    _auto = true;
    StopWalkSound();
    CheckTutoGiros(false);
    ClearPermisos();
    SonidoOnGiro(izquierda ? 1 : 0, false);
    if (!escenario) {
        // Nothing to turn: give the controls back as the end of the turn would.
        _auto = false;
        EnableButtons();
        return;
    }
    if (BotonPersonaja* b = GetBotonCercano(true))
        escenario->GoToZ(b->GlobalZ() - kAntesBotonGiro, nullptr, false, RotationQuarter::ROT_NINGUNA);

    const bool frente = _posicion == FRENTE;
    PlayAnimation(izquierda ? (frente ? ANIM_PASITO_IZQUIERDA_FRENTE : ANIM_PASITO_IZQUIERDA_ESPALDAS)
                            : (frente ? ANIM_PASITO_DERECHA_FRENTE : ANIM_PASITO_DERECHA_ESPALDAS),
                  true);

    engine::Transform& stage = escenario->TransformEscenario();
    // A quarter turn from wherever the stage stands: from 90 degrees, left aims at 180 and right
    // at 0.
    const float e = engine::NormalizeAngle(stage.localEulerAngles().z);
    const float target = izquierda ? e + 90.0f : e - 90.0f;
    engine::Ref<Personaja> self(this);
    Tweens()
        .RotateLocal(stage, engine::QuatFromEuler({0.0f, 0.0f, target}), kGiroTiempo)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            if (!self) return;
            self->Quieto(false);
            Tweens().DelayedCall(
                kPausaPaso,
                [self] {
                    if (!self) return;
                    self->_auto = false;
                    self->EnableButtons();
                    self->CheckTriggersButtonsInPlace();
                },
                true);
        });
}

// ---- Transparency and fades ----

// Every far panel is drawn small around the middle of the screen, right where the character stands,
// so most volumes that touch her box lie behind her. Only one drawn over her (or one with no
// picture at all) stands in front and makes her see-through.
bool Personaja::DelanteDeElla(const engine::Component& other) const {
    const auto* own = gameObject().GetComponent<engine::SpriteRenderer>();
    const auto* theirs = other.gameObject().GetComponent<engine::SpriteRenderer>();
    // A missing picture on either side counts as in front. Sorting layers decide first and orders
    // only within the same layer; equal in both counts as behind.
    if (!own || !theirs) return true;
    return theirs->sortingLayer() > own->sortingLayer() ||
           (theirs->sortingLayer() == own->sortingLayer() && theirs->sortingOrder() > own->sortingOrder());
}

void Personaja::OnTriggerEnter(engine::Component& other) {
    if (_hidden || !DelanteDeElla(other)) return;
    // _cols is the count and _delante remembers which volumes went into it, so OnTriggerExit can
    // tell them from those that began behind her.
    _cols += 1;
    _delante.push_back(engine::Ref<engine::Component>(&other));
    if (_cols > 0 && !_trans) PonTrans();
}

void Personaja::OnTriggerStay(engine::Component& other) {
    // Catches a volume that came in front after the overlap began, or one met while she was
    // hidden. It is not counted, so with no others in front its exit finds _cols at 0 and ends the
    // transparency.
    if (!_hidden && !_trans && DelanteDeElla(other)) PonTrans();
}

void Personaja::OnTriggerExit(engine::Component& other) {
    if (_hidden) return;
    // Only an overlap that was counted comes off the count (one that began behind her was not).
    auto it = std::find_if(_delante.begin(), _delante.end(), [&](const auto& r) { return r.get() == &other; });
    if (it != _delante.end()) {
        _delante.erase(it);
        _cols = std::max(_cols - 1, 0);
    }
    std::erase_if(_delante, [](const auto& r) { return !r; });
    if (_cols == 0 && _trans) QuitaTrans();
}

void Personaja::PonTrans() {
    // The opposite fade may still be running on the same sprite, and two would fight over its
    // alpha.
    _tweenerFade.Kill();
    _trans = true;
    if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>())
        _tweenerFade = Tweens().Fade(*renderer, kAlphaTrans, kFadeTrans);
}

void Personaja::QuitaTrans() {
    _tweenerFade.Kill();
    _cols = 0;
    _delante.clear();
    _trans = false;
    if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>())
        _tweenerFade = Tweens().Fade(*renderer, 1.0f, kFadeTrans);
}

void Personaja::Hide(std::function<void()> onComplete, float time) {
    _hidden = true;
    // A transparency fade still running would bring the sprite back after the fade-out.
    _tweenerFade.Kill();
    engine::TweenHandle last;
    if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>())
        last = Tweens().Fade(*renderer, 0.0f, time);
    if (auto* shadow = SpriteSombra()) last = Tweens().Fade(*shadow, 0.0f, time);
    if (!onComplete) return;
    // Both fades last the same time, so the callback rides on the one started last. With neither a
    // sprite nor a shadow to fade, a plain delay of the same length calls it.
    if (last.IsActive())
        last.OnComplete(std::move(onComplete));
    else
        Tweens().DelayedCall(time, std::move(onComplete));
}

void Personaja::Show(std::function<void()> onComplete, float time) {
    // Overlaps counted before she was hidden are forgotten; OnTriggerStay brings the transparency
    // back if something still covers her.
    QuitaTrans();
    _hidden = false;
    auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>();
    auto* shadow = SpriteSombra();
    // With time 0 the callback runs before Show returns, not on a later frame.
    if (time == 0.0f) {
        if (renderer) renderer->setColor(glm::vec4(1.0f));
        if (shadow) shadow->setColor(glm::vec4(1.0f));
        if (onComplete) onComplete();
        return;
    }
    engine::TweenHandle last;
    if (renderer) last = Tweens().Fade(*renderer, 1.0f, time);
    if (shadow) last = Tweens().Fade(*shadow, 1.0f, time);
    if (!onComplete) return;
    if (last.IsActive())
        last.OnComplete(std::move(onComplete));
    else
        Tweens().DelayedCall(time, std::move(onComplete));
}

// ---- Teleports ----

void Personaja::EntraTeletrasporte(std::function<void()> onComplete) {
    // Stored before the clip starts, because the call comes from OnComplete when the animator
    // reports the end of the entry clip.
    _onCompleteEntrarTeletransporte = std::move(onComplete);
    SonidoOnTeletransporte(0);
    if (PlayAnimation(_posicion == FRENTE ? ANIM_TELETRANSPORTE_ENTRAR_FRENTE : ANIM_TELETRANSPORTE_ENTRAR_ESPALDAS,
                      true))
        StopWalkSound();
}

void Personaja::SalTeletrasporte(std::function<void()> onComplete) {
    _onCompleteSalirTeletransporte = std::move(onComplete);
    if (PlayAnimation(_posicion == FRENTE ? ANIM_TELETRANSPORTE_SALIR_FRENTE : ANIM_TELETRANSPORTE_SALIR_ESPALDAS,
                      true))
        StopWalkSound();
}

// ---- Tutorials ----

bool Personaja::PuedeOfrecer(int cur, int tuto) {
    // A move's tutorial offered where the move is needed (a tile, a limit) replaces another move's
    // tutorial still up, say the jump's that the player walked past: else it would never show. The
    // walking one leaves as soon as the player walks, and the pointer's belongs to a puzzle: both stay.
    const bool otroMovimiento = cur == TutorialPersonaja::TUTO_SALTO || cur == TutorialPersonaja::TUTO_LADOS ||
                                cur == TutorialPersonaja::TUTO_GIRO;
    // With the jump's tutorial up, the side step's may take its place, but the jump's own is not
    // offered again.
    return cur == TutorialPersonaja::TUTO_NINGUNO || (otroMovimiento && cur != tuto);
}

void Personaja::CheckTutoAndar(bool on) {
    const int cur = tutorial ? tutorial->CurrentTutorial() : TutorialPersonaja::TUTO_NINGUNO;
    if (on) {
        if (cur == TutorialPersonaja::TUTO_NINGUNO && !Progreso().tutoAndar && tutorial)
            tutorial->ShowTuto(TutorialPersonaja::TUTO_AVANZAR_RETROCEDER);
        return;
    }
    // Update comes here on every frame of a walk, so _tutoDes lets the hiding be scheduled only
    // once. The progress is marked at once, while the tutorial stays up for another 1.5 s.
    if (cur == TutorialPersonaja::TUTO_AVANZAR_RETROCEDER && !_tutoDes) {
        Progreso().tutoAndar = true;
        _tutoDes = true;
        Tweens().DelayedCall(
            kTutoAndarHide,
            [self = engine::Ref<Personaja>(this)] {
                if (self && self->tutorial) self->tutorial->HideTuto(nullptr, false);
            },
            true);
    }
}

void Personaja::CheckTutoSalto(bool on) {
    const int cur = tutorial ? tutorial->CurrentTutorial() : TutorialPersonaja::TUTO_NINGUNO;
    if (on) {
        if (PuedeOfrecer(cur, TutorialPersonaja::TUTO_SALTO) && !Progreso().tutoSalto && tutorial)
            tutorial->ShowTuto(TutorialPersonaja::TUTO_SALTO);
        return;
    }
    // A jump counts as learnt only while its tutorial is up, whereas side steps and stage turns
    // are marked on first use, shown or not. Past this test tutorial cannot be null, since cur
    // would then be TUTO_NINGUNO.
    if (cur == TutorialPersonaja::TUTO_SALTO) {
        Progreso().tutoSalto = true;
        tutorial->HideTuto(nullptr, false);
    }
}

void Personaja::CheckTutoLados(bool on) {
    const int cur = tutorial ? tutorial->CurrentTutorial() : TutorialPersonaja::TUTO_NINGUNO;
    if (on) {
        if (PuedeOfrecer(cur, TutorialPersonaja::TUTO_LADOS) && !Progreso().tutoLados && tutorial)
            tutorial->ShowTuto(TutorialPersonaja::TUTO_LADOS);
        return;
    }
    Progreso().tutoLados = true;
    if (cur == TutorialPersonaja::TUTO_LADOS) tutorial->HideTuto(nullptr, false);
}

void Personaja::CheckTutoGiros(bool on) {
    const int cur = tutorial ? tutorial->CurrentTutorial() : TutorialPersonaja::TUTO_NINGUNO;
    if (on) {
        if (PuedeOfrecer(cur, TutorialPersonaja::TUTO_GIRO) && !Progreso().tutoGiro && tutorial)
            tutorial->ShowTuto(TutorialPersonaja::TUTO_GIRO);
        return;
    }
    Progreso().tutoGiro = true;
    if (cur == TutorialPersonaja::TUTO_GIRO) tutorial->HideTuto(nullptr, false);
}

// Lets others offer a tutorial by number, as the opening narration does after its second line.
// Numbers without a case are ignored.
void Personaja::CheckTuto(int tuto) {
    switch (tuto) {
        case TutorialPersonaja::TUTO_SALTO:
            CheckTutoSalto(true);
            break;
        case TutorialPersonaja::TUTO_AVANZAR_RETROCEDER:
            CheckTutoAndar(true);
            break;
        case TutorialPersonaja::TUTO_LADOS:
            CheckTutoLados(true);
            break;
        case TutorialPersonaja::TUTO_GIRO:
            CheckTutoGiros(true);
            break;
        default:
            break;
    }
}

// ---- Reset ----

void Personaja::Reset() {
    // The controls stay off after a reset; EnableButtons has to be called to give them back.
    DisableButtons();
    // Reaches every tween in the engine's shared tweener, not just hers. The chains that would
    // have lowered _auto are cut here, so the state they leave behind is restored by hand below.
    Tweens().KillAll();
    if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) renderer->setColor(glm::vec4(1.0f));
    if (auto* shadow = SpriteSombra()) shadow->setColor(glm::vec4(1.0f));
    _tutoDes = false;
    ClearPermisos();
    _posicion = ESPALDAS;
    // The killed tweens may have been a side step or a turn half done: nothing of them may stay.
    _auto = false;
    _trans = false;
    _cols = 0;
    _delante.clear();
    _hidden = false;
    // A teleport cut off by the reset must not call back into what was going on before it.
    _onCompleteEntrarTeletransporte = nullptr;
    _onCompleteSalirTeletransporte = nullptr;
    glm::vec3 p = transform().localPosition();
    p.x = 0.0f;
    transform().setLocalPosition(p);
    // Comes last because it picks the idle clip from _posicion. Being forced, it also clears the
    // jump, turn and wait flags.
    Quieto(true);
}
