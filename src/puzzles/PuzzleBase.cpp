/*
 * Runs one visit to a puzzle from reveal to exit and leaves the board and its game to derived
 * classes. Init keeps the puzzle's record, builds the flash and the board and starts the reveal;
 * FinRevelado then allows dragging, and Update places dragged balls until the slots are full and
 * Empezar starts the game. Resolver or a back key leads to ExitPuzzle, which hides the board and
 * ends in Terminar. Timed steps go through Despues, so that CancelarPendientes can drop them. The
 * flags exiting, started and _arrastrePermitido keep these phases apart.
 */
#include "puzzles/PuzzleBase.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

#include "app/UserData.h"
#include "app/UserGameData.h"
#include "character/GameInputManager.h"
#include "character/TutorialPersonaja.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformRandom.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/PickShape.h"
#include "engine/render/RenderLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweener.h"
#include "puzzles/EscenarioPuzzle.h"
#include "puzzles/InterfazPuzzle.h"
#include "puzzles/PlantillaPuzzle.h"
#include "puzzles/SonidoPuzzle.h"
#include "stage/CameraPuzzle.h"
#include "toolkit/Random.h"

namespace {
// A free slot without a picture still needs a box the pointer can find (a ball is about half a unit).
constexpr float kFormaSinSprite = 0.5f;
}  // namespace

// A negative slot count becomes 0, since as a vector size it would turn into a huge number.
PuzzleBase::PuzzleBase(engine::GameObject& owner, Ajustes ajustes, ServiciosPuzzle servicios)
    : engine::Behaviour(owner),
      _ajustes(ajustes),
      _servicios(std::move(servicios)),
      _colocados(std::max(0, ajustes.slots), false) {}

PuzzleBase::~PuzzleBase() = default;

// Slots count from 1 and the vector from 0; a number outside the board reads as not filled.
bool PuzzleBase::Colocado(int slot) const {
    return slot >= 1 && slot <= static_cast<int>(_colocados.size()) && _colocados[slot - 1];
}

// True for a board with no slots, which therefore starts its game as soon as the reveal ends.
bool PuzzleBase::TodosColocados() const {
    return std::all_of(_colocados.begin(), _colocados.end(), [](bool c) { return c; });
}

// Rebuilds the slots from a bare count, filling from the last one back: with 3 slots and 1 ball
// slot 3 is filled, with 2 balls slots 2 and 3. Which slots the player used is not kept, so a ball
// put in slot 1 shows in slot 3 on the next visit.
void PuzzleBase::ColocadosDesde(int ballsPositioned) {
    const int n = static_cast<int>(_colocados.size());
    for (int k = 1; k <= n; ++k) _colocados[k - 1] = ballsPositioned >= n - k + 1;
}

// Matches the objects named "ball1", "ball2" and so on, which the board must use for its slots.
// Filled slots are skipped, and 0 can mean "none" because slots start at 1.
int PuzzleBase::SlotDeHit(const engine::GameObject& hit) const {
    for (int k = 1; k <= static_cast<int>(_colocados.size()); ++k)
        if (!_colocados[k - 1] && hit.name() == "ball" + std::to_string(k)) return k;
    return 0;
}

// ---- Board seed ----

std::int64_t PuzzleBase::SemillaTablero(std::uint64_t runSeed, const std::string& id) {
    // FNV-1a over the id, then mixed with the run's seed (splitmix64's finaliser).
    std::uint64_t h = 1469598103934665603ull;
    // Read as unsigned char so that bytes above 127 hash alike whether or not plain char is
    // signed.
    for (unsigned char c : id) h = (h ^ c) * 1099511628211ull;
    std::uint64_t x = h ^ (runSeed + 0x9E3779B97F4A7C15ull);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    // Keeps 31 bits and sets the lowest, so the seed is positive and not zero: 6 becomes 7, and 7
    // stays 7.
    return static_cast<std::int64_t>((x & 0x7FFFFFFFull) | 1ull);
}

// Needs Init to have run, since the puzzle's id is part of the seed: one run seed gives each
// puzzle its own board, the same on every visit. On false the generator is left as it was.
bool PuzzleBase::SembrarTablero() {
    const auto* random = scene().engine().Find<engine::PlatformRandom>();
    const auto given = random ? random->GivenSeed() : std::nullopt;
    if (!given || !_data) return false;
    Quillfen::Math::Random::setSeed(SemillaTablero(*given, _data->id));
    return true;
}

// ---- Init ----

void PuzzleBase::Init(PuzzleData& data) {
    if (_data) {
        spdlog::warn("Puzzle {} is already open; a second Init is ignored", _data->id);
        return;
    }
    // Held by pointer, not copied: the balls placed and the solved flag are written straight into
    // the caller's record, which must outlive the visit.
    _data = &data;
    exiting = false;
    std::fill(_colocados.begin(), _colocados.end(), false);
    ColocadosDesde(data.ballsPositioned);

    // The factory opens none without its services; anyone else who does is told here.
    if (const std::string faltas = _servicios.Faltas(); !faltas.empty())
        spdlog::error("Wiring: puzzle {} is opened without its {}; it goes without them", data.id, faltas);
    if (SonidoPuzzle* sonido = _servicios.sonido.get()) sonido->OnPuzzle(0);

    engine::GameObject& parent = Raiz();
    // Flash and board come before Revelar, which hides and fades only the sprites it finds under
    // the camera at that moment.
    CrearFlashPuerta(parent);
    ConstruirTablero(parent);

    const bool conBolas = data.ballsPositioned == data.requiredBalls || BolasEnStock() >= data.requiredBalls;
    if (SonidoPuzzle* sonido = _servicios.sonido.get()) sonido->PlayVoiceOff(conBolas ? VOZ_CON_BOLAS : VOZ_SIN_BOLAS);

    if (CameraPuzzle* camara = _servicios.camara.get()) camara->EnableCamera();
    Revelar();
    // An exit during the reveal cancels this call, so the game does not start on a closing board.
    Despues(DuracionRevelado(), [this] { FinRevelado(); });
}

void PuzzleBase::CrearFlashPuerta(engine::GameObject& parent) {
    const CameraPuzzle* camara = _servicios.camara.get();
    // Without a camera there is no template to copy, and the prefab of the same kind is tried
    // instead.
    const engine::GameObject* plantilla =
        camara ? (_ajustes.segundaPlantilla ? camara->templateFlashPuertaDos : camara->templateFlashPuerta) : nullptr;
    engine::GameObject* flash = PlantillaPuzzle::Crear(
        plantilla, _ajustes.segundaPlantilla ? "Prefabs/FlashPuerta2" : "Prefabs/FlashPuerta", parent);
    // flashpuerta stays null then; the code that uses it tests for that, so the puzzle plays on
    // without a flash.
    if (!flash) return;
    flash->setLayerRecursively(engine::RenderLayers::kPuzzles);
    if (_ajustes.colocarFlash) {
        flash->transform().setLocalPosition(_ajustes.flashPosicion);
        flash->transform().setLocalScale(glm::vec3(_ajustes.flashEscala));
    }
    flashpuerta = flash;
}

// Plays the flash's animation, or with reduced flashing a slow swing of its brightness. The swing
// loops without end; PararTweensCamara stops it on exit, since the flash hangs under the same root
// as the board.
void PuzzleBase::PulsarFlashPuerta() {
    engine::GameObject* flash = flashpuerta.get();
    if (!flash) return;
    const EscenarioPuzzle* escenario = _servicios.escenario.get();
    // Without a stage the settings cannot be read, and the normal animation plays.
    if (!escenario || !escenario->Ajustes().reduceFlashing) {
        if (auto* animator = flash->GetComponent<engine::Animator>()) animator->Play("flashpuertaanim");
        return;
    }
    auto* r = flash->GetComponent<engine::SpriteRenderer>();
    if (!r) return;
    // The tone only, so that the reveal's and the exit's fades of its opacity still apply.
    scene()
        .engine()
        .Use<engine::Tweener>()
        .Value<float>(
            r->lifeToken().get(), engine::Ref<engine::Object>(r), [r] { return r->color().r; },
            [r](const float& tono) {
                const glm::vec4 c = r->color();
                r->setColor({tono, tono, tono, c.a});
            },
            TONO_FLASH, FUNDIDO_FLASH)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUnscaled();
}

void PuzzleBase::Revelar() {
    engine::Tweener& tweener = scene().engine().Use<engine::Tweener>();
    engine::Camera* camera = Camara();
    // Two tests for three cases: FAR_PLANE moves only the camera's far plane, FADE_SPRITES only
    // fades, and any other value does both.
    const bool fade = _ajustes.revelado != Revelado::FAR_PLANE;
    const bool far = _ajustes.revelado != Revelado::FADE_SPRITES;
    if (fade) {
        // The plane must be open for a pure fade, or the sprites could be cut off; when both run,
        // the far block closes it again just below.
        if (camera) camera->setFarClipPlane(FAR_ABIERTO);
        for (engine::SpriteRenderer* r : SpritesBajoCamara()) {
            glm::vec4 c = r->color();
            c.a = 0.0f;
            r->setColor(c);
            // Ends at full opacity whatever the sprite had before, so a board cannot rely on a
            // half-transparent sprite staying so.
            tweener.Fade(*r, 1.0f, REVELADO_DURACION).SetDelay(REVELADO_RETARDO).SetUnscaled();
        }
    }
    if (far && camera) {
        camera->setFarClipPlane(FAR_CERRADO);
        tweener.CameraFar(*camera, FAR_ABIERTO, REVELADO_DURACION)
            .SetDelay(REVELADO_RETARDO)
            .SetEase(engine::Ease::InQuad)
            .SetUnscaled();
    }
}

// Opens the board to the player once the reveal is over; until then Update places no balls,
// because _arrastrePermitido is still false.
void PuzzleBase::FinRevelado() {
    if (exiting || !_data) return;
    InterfazPuzzle* interfaz = _servicios.interfaz.get();
    if (interfaz && (_data->ballsPositioned == _data->requiredBalls || BolasEnStock() > 0))
        interfaz->ShowTuto(TutorialPersonaja::TUTO_RATON);
    const bool todos = TodosColocados();
    // A board already full when opened starts here, as Colocar, the other place that starts the
    // game, runs only for a free slot.
    if (todos && !started) {
        started = true;
        Empezar();
    }
    // With arrastreSoloConHueco a full board leaves the panel's drag off, matching what Colocar
    // does after the last ball.
    if (interfaz && (!_ajustes.arrastreSoloConHueco || !todos)) interfaz->EnableDrag(true);
    _arrastrePermitido = true;
    if (EscenarioPuzzle* escenario = _servicios.escenario.get()) escenario->EnableCursor();
}

// ---- Frame ----

void PuzzleBase::Update() {
    if (!_data || exiting) return;
    // Without its stage (only at the teardown) nothing moves.
    const EscenarioPuzzle* escenario = _servicios.escenario.get();
    const GameInputManager* input = _servicios.input.get();
    // Stands before the back keys on purpose: while the stage is paused or disableUpdate is set,
    // the puzzle cannot be left by key either.
    if (!escenario || !input || escenario->Paused() || disableUpdate) return;
    // Escape (or the pad's Start), which opens no pause menu inside a puzzle, leaves it as back does.
    if (input->GetKeyBack() || input->GetEscape()) {
        // Returns at once, so that UpdateJuego does not run on a board that is closing.
        ExitPuzzle(false);
        return;
    }
    // Stays set from the placing of a ball until the button is released, so a derived game can
    // tell that press from a new one.
    if (!input->GetPointerButton()) _pulsacionColoco = false;
    const InterfazPuzzle* interfaz = _servicios.interfaz.get();
    if (_arrastrePermitido && !TodosColocados() && interfaz && interfaz->Dragging()) ColocarBolas();
    UpdateJuego();
}

void PuzzleBase::ColocarBolas() {
    bool colocada = false;
    for (const engine::PickHit& hit : RayoPuntero()) {
        if (_ajustes.logHits) spdlog::info("Hit -> {}", hit.object->name());
        // At most one ball per call, in the first free slot the ray meets; the loop goes on only
        // so that logHits lists every hit.
        if (colocada) continue;
        if (const int slot = SlotDeHit(*hit.object); slot > 0 && !Colocado(slot)) {
            Colocar(slot, *hit.object);
            colocada = true;
        }
    }
}

// The caller must pass a free slot within the board, since the index is not checked, and Init must
// have set _data. Slot, record and stock change before the derived class draws the ball and the
// panel consumes it: a stock of 2 with 1 placed becomes 1 and 2.
void PuzzleBase::Colocar(int slot, engine::GameObject& hit) {
    _colocados[slot - 1] = true;
    _pulsacionColoco = true;
    _data->ballsPositioned += 1;
    EscenarioPuzzle* escenario = _servicios.escenario.get();
    if (UserGameData* progreso = escenario ? escenario->Progreso() : nullptr) {
        // The panel lets a ball be dragged only from a stock above zero; never count below it.
        if (progreso->balls > 0)
            progreso->balls -= 1;
        else
            spdlog::warn("A ball went into puzzle {} with an empty stock", _data->id);
    }
    MostrarColocado(slot, hit);
    InterfazPuzzle* interfaz = _servicios.interfaz.get();
    if (interfaz) interfaz->Colocabola();
    if (SonidoPuzzle* sonido = _servicios.sonido.get()) sonido->OnPuzzle(4);
    if (!TodosColocados()) return;
    if (interfaz && _ajustes.arrastreSoloConHueco) interfaz->EnableDrag(false);
    // Set before Empezar, so the game starts once even if Empezar leads back here.
    if (!started) {
        started = true;
        Empezar();
    }
}

std::vector<engine::PickHit> PuzzleBase::RayoPuntero() const {
    engine::Camera* camera = Camara();
    const GameInputManager* mando = _servicios.input.get();
    // An empty list is a normal answer: callers loop over it and find nothing under the pointer.
    if (!camera || !mando) return {};
    engine::Engine& engine = scene().engine();
    const engine::Input* input = engine.Find<engine::Input>();
    const glm::vec2 pantalla = input ? glm::vec2(input->screenWidth(), input->screenHeight()) : glm::vec2(1920, 1080);
    return engine::Picker::Pick(scene(), *camera, mando->GetPointerPosition(), pantalla, DISTANCIA_RAYO);
}

// ---- Exit ----

void PuzzleBase::Resolver() {
    if (!_data || exiting) return;
    // Recorded before the exit's delays, so a visit cut short during them still counts as solved;
    // only the door's opening waits.
    _data->solved = true;
    started = false;
    ExitPuzzle(true);
}

// The first call wins: exiting stays set until the next Init, so a back key after the solution, or
// a second one, changes nothing. Old delays and tweens are dropped before new ones are made; in
// the other order this would cancel its own exit.
void PuzzleBase::ExitPuzzle(bool solved) {
    if (exiting || !_data) return;
    exiting = true;
    // The reveal's end must not start a game that is already closing.
    CancelarPendientes();
    PararTweensCamara();
    if (SonidoPuzzle* sonido = _servicios.sonido.get()) sonido->OnPuzzle(1);
    if (EscenarioPuzzle* escenario = _servicios.escenario.get()) escenario->DisableCursor();
    started = false;

    if (!solved) {
        Ocultar(false);
        // Waits for the board to fade before taking it apart, then reports back = true so that the
        // character walks out.
        Despues(DuracionSalida(false), [this] {
            AlSalir();
            DestruirFlashPuerta();
            // The stage destroys this puzzle's object (at the frame's end), not the interface.
            InterfazPuzzle* interfaz = _servicios.interfaz.get();
            Terminar(true);
            if (interfaz) interfaz->HideBolas();
        });
        return;
    }
    if (SonidoPuzzle* sonido = _servicios.sonido.get()) {
        sonido->OnPuzzle(2);
        sonido->PlayVoiceOff(VOZ_RESUELTO);
    }
    Ocultar(true);
    // The solved exit is a chain of delays: hide the board, open the door after RETARDO_PUERTA,
    // show the flashback after RETARDO_FLASHBACK, then Terminar. Each link is made by the one
    // before, so destroying the puzzle at any point stops the rest.
    Despues(DuracionSalida(true), [this] {
        AlSalir();
        DestruirFlashPuerta();
        if (InterfazPuzzle* interfaz = _servicios.interfaz.get()) interfaz->HideBolas();
        Despues(RETARDO_PUERTA, [this] {
            if (EscenarioPuzzle* escenario = _servicios.escenario.get())
                escenario->SetObject(_data->puertaAsociada, true);
            Despues(RETARDO_FLASHBACK, [this] {
                // The interface may keep this callback beyond the puzzle's life, where
                // CancelarPendientes cannot reach it, so it checks a Ref instead of trusting a
                // bare this.
                engine::Ref<PuzzleBase> self(this);
                auto fin = [self] {
                    // The stage may have closed the visit meanwhile (a reset); then there is nothing to end.
                    if (self) self->Terminar(false);
                };
                // An interface gone since the puzzle opened must not keep the visit from ending.
                if (InterfazPuzzle* interfaz = _servicios.interfaz.get())
                    interfaz->ShowFlashBack(_ajustes.flashback, fin);
                else
                    fin();
            });
        });
    });
}

// Mirrors Revelar's choice by mode but sets no starting values, so an exit in the middle of the
// reveal goes on from what is on screen.
void PuzzleBase::Ocultar(bool solved) {
    engine::Tweener& tweener = scene().engine().Use<engine::Tweener>();
    engine::Camera* camera = Camara();
    const float seconds = DuracionSalida(solved);
    if (_ajustes.revelado != Revelado::FAR_PLANE)
        for (engine::SpriteRenderer* r : SpritesBajoCamara()) tweener.Fade(*r, 0.0f, seconds).SetUnscaled();
    if (_ajustes.revelado != Revelado::FADE_SPRITES && camera)
        tweener.CameraFar(*camera, FAR_CERRADO, seconds).SetEase(engine::Ease::InQuad).SetUnscaled();
}

// Must run before Ocultar, whose tweens act on the same camera and sprites and would be killed
// with the rest. Without it a reveal still running would pull against the hiding.
void PuzzleBase::PararTweensCamara() {
    engine::Tweener& tweener = scene().engine().Use<engine::Tweener>();
    engine::GameObject& raiz = Raiz();
    tweener.Kill(raiz);
    if (engine::Camera* camera = Camara()) tweener.Kill(*camera);
    for (engine::SpriteRenderer* r : SpritesBajoCamara()) tweener.Kill(*r);
}

void PuzzleBase::DestruirFlashPuerta() {
    if (engine::GameObject* flash = flashpuerta.get()) scene().Destroy(flash);
    // Cleared so that OnDestroy, which follows a normal exit, does not destroy the flash twice.
    flashpuerta = nullptr;
}

// The stage comes last because its ExitPuzzle has this object destroyed.
void PuzzleBase::Terminar(bool back) {
    if (CameraPuzzle* camara = _servicios.camara.get()) camara->DisableCamera();
    if (EscenarioPuzzle* escenario = _servicios.escenario.get()) escenario->ExitPuzzle(back);
}

// ---- Destruction ----

void PuzzleBase::OnDestroy() {
    // Also covers a visit that ended without ExitPuzzle, so it repeats the cleaning; each step
    // does nothing when already done or when its service is gone.
    CancelarPendientes();
    if (CameraPuzzle* camara = _servicios.camara.get()) camara->Reset();
    DestruirFlashPuerta();
    if (auto* resources = scene().engine().Find<engine::Resources>())
        for (const std::string& path : _spritesCargados) resources->Release(path);
    _spritesCargados.clear();
    if (InterfazPuzzle* interfaz = _servicios.interfaz.get(); interfaz && _data) interfaz->HideTuto(true);
}

// ---- Helpers ----

engine::Camera* PuzzleBase::Camara() const {
    const CameraPuzzle* camara = _servicios.camara.get();
    return camara ? camara->camara() : nullptr;
}

// The parent of everything the puzzle builds; without a camera the puzzle's own object takes that
// place.
engine::GameObject& PuzzleBase::Raiz() {
    CameraPuzzle* camara = _servicios.camara.get();
    return camara ? camara->gameObject() : gameObject();
}

std::shared_ptr<engine::Sprite> PuzzleBase::CargarSprite(const std::string& path) {
    auto* resources = scene().engine().Find<engine::Resources>();
    if (!resources) {
        spdlog::error("No resources: picture {} is not loaded", path);
        return nullptr;
    }
    auto sprite = resources->Load<engine::Sprite>(path);
    // Each path is listed once however often it is loaded, so OnDestroy releases it once; a failed
    // load is not listed.
    if (sprite && std::find(_spritesCargados.begin(), _spritesCargados.end(), path) == _spritesCargados.end())
        _spritesCargados.push_back(path);
    return sprite;
}

// A null sprite is accepted: the object is made without a picture, and DarForma can still give it
// a box.
engine::GameObject& PuzzleBase::CrearSprite(const std::string& name, engine::GameObject& parent,
                                            std::shared_ptr<engine::Sprite> sprite, int order,
                                            const glm::vec3& localPosition, const glm::vec3& scale) {
    engine::GameObject& object = parent.CreateChild(name);
    object.setLayer(engine::RenderLayers::kPuzzles);
    object.transform().setLocalPosition(localPosition);
    object.transform().setLocalScale(scale);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.setSprite(std::move(sprite));
    renderer.setSortingOrder(order);
    return object;
}

// Call it after the sprite is set, as the shape is fitted to the picture of that moment;
// MostrarSprite does not refit it. An existing shape is reused and switched on, so calling again
// is harmless.
void PuzzleBase::DarForma(engine::GameObject& object) {
    auto* shape = object.GetComponent<engine::PickShape>();
    if (!shape) shape = &object.AddComponent<engine::PickShape>();
    shape->enabled = true;
    const auto* renderer = object.GetComponent<engine::SpriteRenderer>();
    if (renderer && renderer->sprite()) {
        shape->FitSprite(*renderer);
    } else {
        shape->kind = engine::PickShape::Kind::Box;
        shape->size = glm::vec3(kFormaSinSprite, kFormaSinSprite, 0.0f);
    }
}

void PuzzleBase::MostrarSprite(engine::GameObject& object, const std::shared_ptr<engine::Sprite>& sprite) {
    if (auto* renderer = object.GetComponent<engine::SpriteRenderer>()) renderer->setSprite(sprite);
}

// Collected afresh at each call, so sprites made since the last one are included; do not keep the
// bare pointers across frames.
std::vector<engine::SpriteRenderer*> PuzzleBase::SpritesBajoCamara() {
    std::vector<engine::SpriteRenderer*> out;
    Raiz().GetComponentsInChildren<engine::SpriteRenderer>(out, true);
    return out;
}

// fn usually captures a bare this, so it runs only while self still points to the puzzle. The
// handle is kept until CancelarPendientes, even after the call has fired.
void PuzzleBase::Despues(float seconds, std::function<void()> fn) {
    engine::Ref<PuzzleBase> self(this);
    _pendientes.push_back(scene().engine().Use<engine::Tweener>().DelayedCall(
        seconds,
        [self, fn = std::move(fn)] {
            if (self) fn();
        },
        true));
}

void PuzzleBase::CancelarPendientes() {
    for (engine::TweenHandle& h : _pendientes) h.Kill();
    _pendientes.clear();
}

// No stage or no record counts as an empty stock.
int PuzzleBase::BolasEnStock() {
    EscenarioPuzzle* escenario = _servicios.escenario.get();
    const UserGameData* progreso = escenario ? escenario->Progreso() : nullptr;
    return progreso ? progreso->balls : 0;
}
