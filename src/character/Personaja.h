// The player character. It stands still on screen while the stage slides the panels past it: it owns
// its depth `z` (the stage integrates it), its facing, its signed walking speed, its animation, the
// side step and the stage quarter turns the player starts from it, its transparency behind things,
// its fades, its teleport animations and the four movement tutorials. Every frame it turns the input
// mapper's commands into these movements.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/UserGameData.h"
#include "audio/PersonajaSonido.h"
#include "character/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweener.h"

namespace engine {
class Animator;
class GameObject;
class SpriteRenderer;
}  // namespace engine

class BotonPersonaja;
class EscenarioPersonaja;
class GameInputManager;
class SonidoPersonaja;
class SoundManager;
class TutorialPersonaja;

class Personaja : public engine::Behaviour, public PersonajaSonido {
public:
    // Animation states are looked up by the enumerator's name (NombreAnimacion).
    enum ANIMACIONES : int {
        ANIM_QUIETO_ESPALDAS = 0,
        ANIM_SALTAR_ESPALDAS = 1,
        ANIM_CORRER_ESPALDAS = 2,
        ANIM_PARAR_ESPALDAS_GIRAR_A_FRENTE = 3,
        ANIM_ANDAR_DERECHA_ESPALDAS = 4,
        ANIM_ANDAR_IZQUIERDA_ESPALDAS = 5,
        ANIM_PASITO_DERECHA_ESPALDAS = 6,
        ANIM_PASITO_IZQUIERDA_ESPALDAS = 7,
        ANIM_PASITO_DERECHA_FRENTE = 8,
        ANIM_PASITO_IZQUIERDA_FRENTE = 9,
        ANIM_QUIETO_FRENTE = 10,
        ANIM_SALTAR_FRENTE = 11,
        ANIM_CORRER_FRENTE = 12,
        ANIM_PARAR_FRENTE_GIRAR_A_ESPALDAS = 13,
        ANIM_ANDAR_IZQUIERDA_FRENTE = 14,
        ANIM_ANDAR_DERECHA_FRENTE = 15,
        ANIM_TELETRANSPORTE_ENTRAR_ESPALDAS = 16,
        ANIM_TELETRANSPORTE_SALIR_ESPALDAS = 17,
        ANIM_TELETRANSPORTE_ENTRAR_FRENTE = 18,
        ANIM_TELETRANSPORTE_SALIR_FRENTE = 19,
    };
    // Facing: FRENTE looks at the viewer (walking lowers z), ESPALDAS shows the back (walking raises z).
    enum POSICION : int { FRENTE = 0, ESPALDAS = 1, NONE = 2 };
    enum STEP_TYPE : int { LATERAL_RIGHT = 0, LATERAL_LEFT = 1, FORWARD = 2, BACKWARD = 3 };

    static constexpr float SPEED_ANDAR = 1.1f;
    static constexpr float SPEED_SALTO = 1.65f;
    static constexpr float SPEED_ATERRIZAJE = 0.15f;
    static constexpr float DECAY_SPEED = 0.6f;

    explicit Personaja(engine::GameObject& owner);
    ~Personaja() override;

    // "" for values outside the enumeration.
    static const char* NombreAnimacion(int anim);

    // ---- Wiring (set by the bootstrap; each may be absent in tests) ----
    EscenarioPersonaja* escenario = nullptr;
    // The commands it walks, steps, turns and jumps by; null: it stands still.
    engine::Ref<GameInputManager> input;
    TutorialPersonaja* tutorial = nullptr;
    // Where the character's sounds go; null: silent (tests give a recorder, the game UsaSonido).
    SonidoPersonaja* sonido = nullptr;
    // Sends the character's sounds to the game's sound manager, which also follows the character.
    void UsaSonido(SoundManager& manager);
    // The progress record with the tutorial flags; null: a record of the character's own.
    UserGameData* userGameData = nullptr;

    // ---- Fields the stage and the buttons use directly ----
    float z = 2.0f;
    engine::Ref<engine::GameObject> sombra;
    bool can_move_left = false;
    bool can_move_right = false;
    bool can_rotate_left = false;
    bool can_rotate_right = false;

    // ---- Properties ----
    float GlobalZ() const override { return z; }
    float ZenEscenario() const override;
    float PosX() const override;
    int Posicion() const override { return _posicion; }
    void SetPosicion(POSICION p) { _posicion = p; }
    bool CanMove() const { return !_saltando && !girando && !waitingAnimEnd; }
    bool Saltando() const { return _saltando; }
    bool Girando() const { return girando; }
    bool Auto() const { return _auto; }
    bool WaitingAnimEnd() const { return waitingAnimEnd; }
    float Speed() const { return _speed; }
    bool ButtonsEnabled() const { return _buttonsEnabled; }
    ANIMACIONES CurrentAnimation() const { return currentAnimation; }
    int Cols() const { return _cols; }
    bool Trans() const { return _trans; }
    bool Hidden() const { return _hidden; }

    // ---- Operations ----
    void EnableButtons();
    void DisableButtons() override;
    void Quieto(bool force) override;
    void Andar(POSICION pos);
    void SetSpeed(float sp);
    BotonPersonaja* GetBotonCercano(bool sameRotation);
    void CheckTriggersButtonsInPlace();
    void CheckTuto(int tuto) override;
    void CheckTutoAndar(bool on);
    void CheckTutoSalto(bool on);
    void CheckTutoLados(bool on);
    void CheckTutoGiros(bool on);
    void EntraTeletrasporte(std::function<void()> onComplete);
    void SalTeletrasporte(std::function<void()> onComplete);
    void Hide(std::function<void()> onComplete, float time);
    void Show(std::function<void()> onComplete, float time);
    void PonTrans();
    void QuitaTrans();
    void Reset();
    Bounds GetFeetBounds() const;
    bool PlayAnimation(ANIMACIONES anim, bool force);
    void Salta();
    void Gira();
    void MueveIzquierdaYVuelve();
    void MueveDerechaYVuelve();
    void RotateToIzquierda();
    void RotateToDerecha();

    // ---- Clip events ----
    void OnBeginSalto();
    void OnEndSalto();
    void OnPaso();
    void OnComplete(int anim);

    // ---- Frame ----
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Component& other) override;
    void OnTriggerStay(engine::Component& other) override;
    void OnTriggerExit(engine::Component& other) override;

private:
    static bool PuedeOfrecer(int cur, int tuto);
    bool DelanteDeElla(const engine::Component& other) const;
    std::unique_ptr<SonidoPersonaja> _sonidoJuego;
    engine::Ref<SoundManager> _soundManager;
    engine::Animator* AnimatorPersonaja();
    engine::SpriteRenderer* SpriteSombra() const;
    UserGameData& Progreso() { return userGameData ? *userGameData : _progresoPropio; }
    static engine::Tweener& Tweens();
    void ClearPermisos();
    void StopWalkSound();
    void MueveYVuelve(bool izquierda);
    // The button's hit box meets the feet box in height and depth, whatever the lane.
    bool ALaAlturaDe(const BotonPersonaja& boton) const;
    void RotateTo(bool izquierda);
    void CallTeletransporte(const std::function<void()>& fn);

    // Sound calls through the seam, or SoundManager.
    void SonidoOnWalk(int status);
    void SonidoOnSalto(int status);
    void SonidoOnGiro(int sentido, bool isEscenario);
    void SonidoOnTeletransporte(int status);
    void SonidoOnPaso(int step);
    void SonidoUpdatePos();

    ANIMACIONES currentAnimation = ANIM_QUIETO_ESPALDAS;
    POSICION _posicion = ESPALDAS;
    bool waitingAnimEnd = false;
    bool _saltando = false;
    bool girando = false;
    bool _auto = false;
    float _speed = 0.0f;
    bool _buttonsEnabled = false;
    bool _tutoDes = false;
    std::function<void()> _onCompleteEntrarTeletransporte;
    std::function<void()> _onCompleteSalirTeletransporte;
    int _cols = 0;  // never below 0; the volumes in _delante
    std::vector<engine::Ref<engine::Component>> _delante;  // the counted overlaps, one entry each
    bool _trans = false;
    engine::TweenHandle _tweenerFade;
    bool _hidden = false;

    UserGameData _progresoPropio;
    engine::Animator* _animatorWired = nullptr;
};
