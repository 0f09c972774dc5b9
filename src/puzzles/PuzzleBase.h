// The common contract of the six puzzle kinds: one visit of one puzzle, from Init (board built under
// the puzzle camera, 2 s reveal) through placing collected balls into its slots and playing, to the
// exit (hide, door turned on, flashback) and the destruction by the stage. Kinds supply their
// settings and the hooks below: the board, how a slot shows it is filled, their moves and win test.
//
// Reaches the rest of the game through the ServiciosPuzzle it is built with: EscenarioPuzzle (stage,
// progress, pointer), InterfazPuzzle (ball panel, flashback, tutorial), SonidoPuzzle (sound), the
// puzzle camera and the input mapper.
#pragma once

#include <glm/glm.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Picker.h"
#include "engine/tween/Tweener.h"
#include "puzzles/ServiciosPuzzle.h"
#include "stage/PuzzleData.h"

namespace engine {
class Camera;
class GameObject;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

class PuzzleBase : public engine::Behaviour {
public:
    // How the board appears and disappears.
    enum class Revelado { FADE_SPRITES, FAR_PLANE, AMBOS };

    // What differs between kinds in the common steps.
    struct Ajustes {
        int slots = 3;
        // templateFlashPuertaDos (else templateFlashPuerta) of the puzzle camera.
        bool segundaPlantilla = true;
        // Place the door flash at flashPosicion, flashEscala (else it stays as its template made it).
        bool colocarFlash = false;
        glm::vec3 flashPosicion{0.0f};
        float flashEscala = 1.0f;
        Revelado revelado = Revelado::FADE_SPRITES;
        int flashback = 1;
        // Logs "Hit -> " + name for every object the placing ray meets.
        bool logHits = false;
        // Dragging from the ball panel only while a slot is free.
        bool arrastreSoloConHueco = false;
    };

    static constexpr float REVELADO_RETARDO = 1.0f;
    static constexpr float REVELADO_DURACION = 1.0f;
    static constexpr float FAR_ABIERTO = 50.0f;
    static constexpr float FAR_CERRADO = 1.0f;
    static constexpr float SALIDA_SIN_RESOLVER = 0.5f;
    static constexpr float SALIDA_RESUELTO = 2.5f;
    static constexpr float RETARDO_PUERTA = 1.0f;
    static constexpr float RETARDO_FLASHBACK = 2.0f;
    static constexpr float DISTANCIA_RAYO = 100.0f;
    static constexpr int VOZ_SIN_BOLAS = 7;
    static constexpr int VOZ_CON_BOLAS = 8;
    static constexpr int VOZ_RESUELTO = 9;
    // The door flash's pulse with reduced flashing: seconds each way, and its darkest tone.
    static constexpr float FUNDIDO_FLASH = 3.0f;
    static constexpr float TONO_FLASH = 0.6f;

    PuzzleBase(engine::GameObject& owner, Ajustes ajustes, ServiciosPuzzle servicios);
    ~PuzzleBase() override;

    // What it was built with.
    const ServiciosPuzzle& Servicios() const { return _servicios; }

    // Builds the visit of `data` (the stage's record, changed in place). Called once, right after
    // the component is added.
    virtual void Init(PuzzleData& data);
    // Leaves the visit, solved or not; runs once, later calls do nothing. The back command and
    // Escape leave it unsolved.
    virtual void ExitPuzzle(bool solved);

    // The generator's seed for the board of puzzle `id` in a run given `runSeed`: the same pair gives
    // the same board however the run came to it; odd and below 2^31, as the generator wants.
    static std::int64_t SemillaTablero(std::uint64_t runSeed, const std::string& id);

    PuzzleData* Data() const { return _data; }
    const Ajustes& ajustes() const { return _ajustes; }
    // Slot k (1-based) is filled.
    bool Colocado(int slot) const;
    bool TodosColocados() const;
    // The reveal is over and balls may be dragged in.
    bool ArrastrePermitido() const { return _arrastrePermitido; }
    // The pointer press held now has placed a ball: it drags that ball, not the board.
    bool PulsacionColocoBola() const { return _pulsacionColoco; }
    engine::GameObject* Flashpuerta() const { return flashpuerta.get(); }

    // The balls are all placed and moves count.
    bool started = false;
    // An exit is under way.
    bool exiting = false;
    // Input is ignored while set (kinds that apply a move over several frames).
    bool disableUpdate = false;

    void Update() override;
    void OnDestroy() override;

protected:
    // ---- Hooks of each kind ----
    // Slot flags from the record's ballsPositioned; the default fills from the last slot down.
    virtual void ColocadosDesde(int ballsPositioned);
    // Loads the kind's pictures and builds the board under `parent`, marking the free slots.
    virtual void ConstruirTablero(engine::GameObject& parent) = 0;
    // The free slot (1-based) that `hit` stands for; 0 when none. Default: a free "ball" + k.
    virtual int SlotDeHit(const engine::GameObject& hit) const;
    // Shows slot `slot`, object `hit`, as filled.
    virtual void MostrarColocado(int slot, engine::GameObject& hit) = 0;
    // Every slot is filled and the game begins (at the reveal's end or on the last ball).
    virtual void Empezar() {}
    // Per frame while the visit is open, after the common checks (pause, back command, balls).
    virtual void UpdateJuego() {}
    // Before the door flash goes at the exit (the kinds with a model destroy it here).
    virtual void AlSalir() {}
    // The board's reveal after Init and its hiding at the exit, by the settings' kind; kinds with
    // timings of their own override these with the seconds each takes.
    virtual void Revelar();
    virtual float DuracionRevelado() const { return REVELADO_RETARDO + REVELADO_DURACION; }
    virtual void Ocultar(bool solved);
    virtual float DuracionSalida(bool solved) const { return solved ? SALIDA_RESUELTO : SALIDA_SIN_RESOLVER; }

    // ---- Helpers for the kinds ----
    // In a run given a seed, seeds the toolkit generator for this puzzle's board (SemillaTablero) and
    // says so; otherwise leaves it as it stands.
    bool SembrarTablero();
    // The kind's win: solved in the record, started off, ExitPuzzle(true).
    void Resolver();
    // The puzzle camera, its object, or the puzzle's own object when there is no puzzle camera.
    engine::Camera* Camara() const;
    engine::GameObject& Raiz();
    // Objects under the pointer through the puzzle camera (nearest first); none without one.
    std::vector<engine::PickHit> RayoPuntero() const;
    // Loads a picture by path and remembers it, so the destruction releases it.
    std::shared_ptr<engine::Sprite> CargarSprite(const std::string& path);
    // A sprite object on the "PUZZLES" layer.
    engine::GameObject& CrearSprite(const std::string& name, engine::GameObject& parent,
                                    std::shared_ptr<engine::Sprite> sprite, int order, const glm::vec3& localPosition,
                                    const glm::vec3& scale);
    // A pick box over the object's sprite (a ball-sized square when it has none).
    static void DarForma(engine::GameObject& object);
    static void MostrarSprite(engine::GameObject& object, const std::shared_ptr<engine::Sprite>& sprite);
    // The door flash pulses ("flashpuertaanim"); with reduced flashing it keeps its still frame and
    // dims and brightens slowly instead.
    void PulsarFlashPuerta();
    // A delayed call in real time that dies with the puzzle.
    void Despues(float seconds, std::function<void()> fn);
    // Every sprite under the puzzle camera (or under the puzzle's own object without one).
    std::vector<engine::SpriteRenderer*> SpritesBajoCamara();

    PuzzleData* _data = nullptr;
    engine::Ref<engine::GameObject> flashpuerta;

private:
    void CrearFlashPuerta(engine::GameObject& parent);
    void FinRevelado();
    void ColocarBolas();
    void Colocar(int slot, engine::GameObject& hit);
    void PararTweensCamara();
    void DestruirFlashPuerta();
    // The visit's end: the puzzle camera off, the stage told (back: the character walks out).
    void Terminar(bool back);
    void CancelarPendientes();
    int BolasEnStock();

    Ajustes _ajustes;
    ServiciosPuzzle _servicios;
    std::vector<bool> _colocados;
    bool _arrastrePermitido = false;
    bool _pulsacionColoco = false;  // until the pointer is released
    std::vector<engine::TweenHandle> _pendientes;
    std::vector<std::string> _spritesCargados;
};
