/*
 * Runs the stage as a corridor: a short window of panels taken from the level's list, scaled by
 * depth so that walking reads as moving inwards. Init loads the level and builds the window;
 * FixedUpdate then applies edges, limits, door and buttons before it moves the depth, and Update
 * carries out scripted depth moves. A change of depth is followed by UpdatePrimerPlano,
 * CheckFondosOrder and SetScales, in that order. Triggers, teleports, turns, the loop room and the
 * endings are handed to helper classes. Reset drops the level lists, so Init has to run again
 * before play.
 */
#include "stage/Escenario.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <utility>

#include "app/Aplicacion.h"
#include "app/PlatformManager.h"
#include "audio/SoundManager.h"
#include "character/Personaja.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/PictureStreamer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweener.h"
#include "objects/ObjetoBoton.h"
#include "objects/ObjetoLimite.h"
#include "objects/ObjetoPuerta.h"
#include "objects/PoolManager.h"
#include "stage/AccionesEscenario.h"
#include "stage/CameraController.h"
#include "stage/CameraPuzzle.h"
#include "stage/FondoEscenario.h"
#include "stage/GiroEscenario.h"
#include "stage/JsonHelper.h"
#include "stage/LevelLoopController.h"
#include "stage/LevelStateFiles.h"
#include "stage/LevelValidation.h"
#include "stage/TeletransporteEscenario.h"
#include "toolkit/Textos.h"

Escenario* Escenario::instance = nullptr;

namespace {

using TIPO = BotonData::TIPO;
using ACTION = ActionData::ACTION_TYPE;

// The door name CheckPuerta compares with, then the voice numbers played at that door and, in
// CheckInit, when the progress says allBalls.
constexpr const char* kPuertaOjo = "Puerta_Ojo";
constexpr int kVozPuertaOjo = 6;
constexpr int kVozTodasLasBolas = 40;

// The whole text as an integer; 0 when it is none.
int ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars reads "12a" as 12 and stops at the letter, so the end pointer has to be compared
    // as well; such a text gives 0.
    return ec == std::errc() && ptr == end ? value : 0;
}

// Gives an empty string when there is no running engine or no such resource. Just the missing
// resource is logged, so callers have to cope with empty text themselves.
std::string ShippedText(const char* path) {
    auto* engine = engine::Engine::Current();
    if (!engine) return {};
    auto text = engine->Use<engine::Resources>().Load<engine::TextAsset>(path);
    if (!text) {
        spdlog::error("The shipped level text {} is missing", path);
        return {};
    }
    return text->text;
}

}  // namespace

// The three parts are owned here and keep a reference to this stage, and their callbacks capture
// it. That holds because the unique pointers end with the stage; a part must not be handed to
// anything that lives longer.
Escenario::Escenario(engine::GameObject& owner)
    : engine::Behaviour(owner),
      _acciones(std::make_unique<AccionesEscenario>(*this, owner)),
      _teletransporte(std::make_unique<TeletransporteEscenario>(*this, owner)),
      _giros(std::make_unique<GiroEscenario>(*this)) {
    _acciones->teletransporte = _teletransporte.get();
    // The speed set through this callback lasts for one move: UpdateTeletransporte puts the normal
    // speed back when the move ends, and Reset does so too.
    _teletransporte->setSpeedTeletransporte = [this](float speed) { _speedTeletransporte = speed; };
    // The parts' sounds go to the manager the stage is given (read at the call: it is set after construction).
    _acciones->sonido.onSecuencia = [this](int status, int extra) {
        if (sonido) sonido->OnSecuencia(status, extra);
    };
    _acciones->sonido.onGroupTriggered = [this](const std::string& groupId) {
        if (sonido) sonido->OnGroupTriggered(groupId);
    };
    _acciones->sonido.playVoiceOff = [this](int voice, bool force) {
        if (sonido) sonido->PlayVoiceOff(voice, force);
    };
    _giros->sonido.onGiro = [this](int sentido, bool isEscenario) {
        if (sonido) sonido->OnGiro(sentido, isEscenario);
    };
    _giros->sonido.onGiroAro = [this](int sentido, bool isEscenario) {
        if (sonido) sonido->OnGiroAro(sentido, isEscenario);
    };
}

Escenario::~Escenario() {
    Unwire();
}

// Delayed work of the parts is cancelled before the stage lets go of its registrations, so that no
// pending callback runs against a stage that is being taken down.
void Escenario::OnDestroy() {
    if (_acciones) _acciones->CancelPending();
    if (_teletransporte) _teletransporte->CancelPending();
    if (_giros) _giros->CancelPending();
    CancelLoopAndEnding();
    Unwire();
}

void Escenario::Unwire() {
    // Runs from OnDestroy and again from the destructor, so it has to bear repetition. Both
    // comparisons keep it from removing another stage that has registered itself in the meantime.
    if (instance == this) instance = nullptr;
    if (SoundManager* s = sonido.get(); s && s->escenario == this) s->escenario = nullptr;
}

// ---- Depth and progress ----

float Escenario::Z() const {
    // The character owns the depth. The stage's own value stands in while there is none, and SetZ
    // picks between the two by the same test, so a written depth is read back.
    return personaja ? personaja->z : _zSinPersonaja;
}

void Escenario::SetZ(float z) {
    if (personaja)
        personaja->z = z;
    else
        _zSinPersonaja = z;
}

void Escenario::UpdatePrimerPlano() {
    const float z = Z();
    // The remainder within the current panel, which is two units deep: depth 5 leaves 1, hence
    // scale 2. Over one panel the remainder runs from 0 to just under 2 and the scale from 1 to
    // just under 4.
    z_primer_plano = z - 2.0f * std::floor(z / 2.0f);
    _scalaPrimerPlano = std::pow(2.0f, std::fmod(z_primer_plano, 4.0f));
}

// The same scale as UpdatePrimerPlano, worked out from the depth of this moment and without
// touching the stored fields, so it is right even before the next update.
float Escenario::GetZ() const {
    const float z = Z();
    const float zpp = z - 2.0f * std::floor(z / 2.0f);
    return std::pow(2.0f, std::fmod(zpp, 4.0f));
}

UserGameData& Escenario::Progreso() {
    // Without an application controller the stage works on a progress record of its own. The rest
    // of the code can then read and write progress without asking whether a controller exists.
    return aplicacion ? aplicacion->ProgresoJuego() : _progresoPropio;
}

const UserGameData& Escenario::Progreso() const {
    return aplicacion ? aplicacion->ProgresoJuego() : _progresoPropio;
}

const UserData& Escenario::Ajustes() const {
    return aplicacion ? aplicacion->AjustesUsuario() : _ajustesPropios;
}

void Escenario::WarnUnbuilt(const std::string& key, const std::string& line) {
    // The set insert succeeds only for a key not seen before, so a condition met again at each
    // physics step is logged once.
    if (_warned.insert(key).second) spdlog::warn("{}", line);
}

// ---- Life cycle ----

void Escenario::Init(std::function<void()> onComplete) {
    instance = this;
    _ready = false;
    _endingLethe = false;

    // A false result means that reading the saved state failed, and it is tried once more. An
    // unplayable level returns true with _levelError set, so it is not retried. The second result
    // is not looked at: if the list is still empty, BuildWindow logs it and builds nothing.
    if (!LoadJSONEscenario()) LoadJSONEscenario();
    if (!_levelError.empty()) {
        // Nothing is built from a level that did not load, so nothing can be saved from it.
        _fondosBase.clear();
        _puzzlesData.clear();
        if (hooks.levelUnplayable)
            hooks.levelUnplayable(_levelError);
        else
            spdlog::error("The level cannot be played: {}", _levelError);
        return;
    }
    _acciones->SetLevel(&_fondosBase, &_puzzlesData);
    _teletransporte->SetLevel(&_fondosBase);
    _fondosSonido.clear();
    // Each sound view is given the address of a record in _fondosBase. The views are therefore
    // made after the load, and Reset clears them before the records; growing the list in between
    // would move the records.
    for (const FondoData& data : _fondosBase) _fondosSonido.push_back(std::make_unique<FondoSonidoData>(&data));

    if (PoolManager* pools = pool.get()) {
        if (sombraAnimadaTemplate) pools->sombraAnimadaTemplate = sombraAnimadaTemplate;
        pools->Init();
    } else {
        spdlog::error("No object pools: panels are built without buttons and limits");
    }

    // Has to come before BuildWindow, which picks the first panel from the depth.
    SetZ(Progreso().lastZ);

    gameObject().SetActive(true);
    if (personaja) personaja->gameObject().SetActive(true);
    DestroyWindow();
    BuildWindow();

    transform().setLocalEulerAngles({0.0f, 0.0f, Progreso().rotation});
    _calculateRotationNow = true;
    // The window from BuildWindow may start one panel too early, so the order is checked before
    // scaling. SetScales reads the scale stored here and the final positions, and must come last.
    UpdatePrimerPlano();
    CheckFondosOrder();
    SetScales();

    if (personaja) personaja->Quieto(false);
    SetCameraZoomEnabled(true);
    _ready = true;
    if (onComplete) onComplete();
}

void Escenario::BuildWindow() {
    const int n = static_cast<int>(_fondosBase.size());
    if (n == 0) {
        spdlog::error("The level has no panels; the stage stays empty");
        return;
    }
    const int count = std::min(WINDOW_SIZE, n);
    if (count < WINDOW_SIZE) spdlog::warn("The level has only {} panels; the window holds them all", n);
    // Panel orders count from 1, while records are indexed from 0. At depth 5 the window starts at
    // order 2, and CheckFondosOrder then turns it on to order 3. A start that would run past the
    // end is pulled back: with 20 panels and a window of 5, the last start is 16.
    int b = static_cast<int>(std::floor(Z() * 0.5f));
    if (b < 2) b = 1;
    if (b + count - 1 > n) {
        spdlog::warn("The saved depth {} lies past the level's last panels; the window holds the last {} panels", Z(),
                     count);
        b = n - count + 1;
    }
    for (int k = 0; k < count; ++k) {
        engine::GameObject& go = gameObject().CreateChild("fondo");
        go.AddComponent<engine::SpriteRenderer>();
        auto& fondo = go.AddComponent<FondoEscenario>();
        fondo.Init(*this, b + k, 10.0f * static_cast<float>(k), &_fondosBase[b + k - 1], false);
        _fondos.push_back(&fondo);
    }
    PrefetchNextSprites();
}

void Escenario::DestroyWindow() {
    for (FondoEscenario* fondo : _fondos) {
        // Pooled objects go back first, so that destroying the panel does not take them along.
        fondo->DoReset();
        scene().Destroy(&fondo->gameObject());
    }
    _fondos.clear();
}

// Returns false only when reading the saved state failed, so that Init can try again. True covers
// three outcomes: a loaded level, the shipped level without a controller, and an unplayable level.
// The last is told apart by _levelError, which SaveJSONEscenario also checks.
bool Escenario::LoadJSONEscenario() {
    Aplicacion* controller = aplicacion;
    const std::string shippedPanels = ShippedText("Levels/dataf");
    const std::string shippedPuzzles = ShippedText("Levels/datap");
    // Before anything is read or written: saved state must never be replaced from a broken level.
    _levelError.clear();
    if (auto why = LevelValidation::Unplayable(shippedPanels, shippedPuzzles, WINDOW_SIZE)) {
        _levelError = *why;
        return true;
    }
    if (controller) {
        const LevelStateFiles files(controller->DataFolder());
        // The save set is chosen first, then the progress is read, and further down the panels and
        // puzzles are asked for by the chosen generation. Another order could pair progress with
        // panels of a different save.
        controller->ChooseSaveSet({files.PanelsPath(), files.PuzzlesPath()});
        controller->LoadUserGameData();
    }

    if (!controller) {
        spdlog::error("No application controller: the level starts from the shipped data and is not saved");
        auto panels = JsonHelper::getRecords<FondoData>(shippedPanels);
        auto puzzles = JsonHelper::getRecords<PuzzleData>(shippedPuzzles);
        _fondosBase = panels ? std::move(*panels) : std::vector<FondoData>{};
        _puzzlesData = puzzles ? std::move(*puzzles) : std::vector<PuzzleData>{};
        SetZ(Progreso().lastZ);
        return true;
    }

    bool ok = false;
    try {
        std::string writeFailure;
        ok = LevelStateFiles(controller->DataFolder())
                 .Load(shippedPanels, shippedPuzzles, controller->ForceClean(), _fondosBase, _puzzlesData,
                       controller->chosenGeneration(), &writeFailure);
        // A failed write is reported apart from the load result, since the records can be usable
        // although writing them was not possible.
        if (!writeFailure.empty()) controller->ReportWriteFailure(writeFailure);
    } catch (const std::exception& e) {
        spdlog::error("Exception : {}", e.what());
        ok = false;
    }
    if (!ok) return false;
    SetZ(Progreso().lastZ);
    return true;
}

void Escenario::SaveJSONEscenario() {
    Aplicacion* controller = aplicacion;
    if (!controller) {
        spdlog::error("No application controller: the level state is not saved");
        return;
    }
    if (!_levelError.empty()) {
        spdlog::error("The level was not loaded: nothing is saved");
        return;
    }
    // One save point: panels, puzzles, then progress, all of one generation; a failure stops the
    // set, and the loader then takes the last whole one.
    controller->SaveLevelAndProgress([&](const SaveSet::Point& point) {
        LevelStateFiles(controller->DataFolder()).Save(_fondosBase, _puzzlesData, point);
    });
}

void Escenario::Reset() {
    if (engine::GameObject* puzzle = _currentPuzzle.get()) scene().Destroy(puzzle);
    _currentPuzzle = nullptr;
    if (CameraPuzzle* puzzleCamera = camaraPuzzle.get()) puzzleCamera->Reset();

    // Tweens on the stage are stopped before the rotation is cleared; a turn still under way would
    // otherwise write its own angle over the upright one.
    scene().engine().Use<engine::Tweener>().Kill(gameObject());
    transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _calculateRotationNow = true;
    _acciones->CancelPending();
    _teletransporte->CancelPending();
    _giros->CancelPending();
    _teletransporting = false;
    // A depth move cut off here never reports its end: the stored callback is dropped without
    // being run.
    _onTeletransportationCompleted = nullptr;
    _speedTeletransporte = SPEED_TELETRANSPORTE_NORMAL;

    if (personaja) personaja->Reset();
    if (hooks.resetTuto) hooks.resetTuto();

    Progreso().objectsStatus.clear();

    // The panels were given pointers to the records, so the window goes first. The two parts then
    // lose their list pointers, and after that the lists themselves are emptied.
    DestroyWindow();
    _acciones->SetLevel(nullptr, nullptr);
    _teletransporte->SetLevel(nullptr);
    _fondosSonido.clear();
    _fondosBase.clear();
    _puzzlesData.clear();
    CancelLoopAndEnding();
    escenarioLoop = nullptr;
    escenarioLoopNextData = nullptr;
    enLoop = false;
    _endingLoop = false;
    turn_target.clear();
    turn_aro.clear();
    _ready = false;
}

void Escenario::EnableGame() {
    _teletransporting = false;
    if (hooks.startInterfaceJuego) hooks.startInterfaceJuego();
    adelante = true;
    if (personaja) personaja->EnableButtons();
    SetCameraZoomEnabled(true);
    if (sonido) sonido->StartGame();
    if (hooks.enableMenu) hooks.enableMenu();
}

void Escenario::CheckInit() {
    spdlog::debug("CheckInit!!");
    const float z = Z();
    // A depth in this range was saved inside the loop room, so the room is entered again, with
    // isFirst false. Entering rebuilds the window that this loop walks over, which is why the loop
    // ends right after the call.
    if (z >= LOOP_REENTRY_MIN && z <= LOOP_REENTRY_MAX) {
        for (FondoEscenario* fondo : _fondos)
            if (fondo->gameObject().GetComponent<LevelLoopController>() && fondo->Data()) {
                EnterLoop(*fondo->Data(), false);
                break;
            }
    }
    if (Progreso().allBalls) VoiceOff(kVozTodasLasBolas, true);
    // The checks of one physics step, run without the movement, so that blocked directions and
    // pressed buttons are right before the character takes a step.
    CheckRotationCalculo();
    CheckCanMove();
    CheckLimites();
    CheckPuerta();
    CheckBotonesCercanos();
    if (hooks.showPauseButton) hooks.showPauseButton();
}

// The character and its shadow (a sprite of its own with its own animation) stop and go on together:
// a shadow animating under a still character would also redraw the paused screen.
void Escenario::SetPersonajaAnimationSpeed(float speed) {
    if (!personaja) return;
    if (auto* animator = personaja->gameObject().GetComponent<engine::Animator>()) animator->speed = speed;
    if (engine::GameObject* sombra = personaja->sombra.get())
        if (auto* animator = sombra->GetComponent<engine::Animator>()) animator->speed = speed;
}

void Escenario::Pause() {
    // A second pause changes nothing.
    if (_paused) return;
    _paused = true;
    if (personaja) {
        personaja->DisableButtons();
        SetPersonajaAnimationSpeed(0.0f);
    }
    adelante = false;
    scene().engine().Use<engine::Tweener>().PauseAll();
    if (aplicacion) aplicacion->EnableCursor();
}

// Tweens are started again only if this stage had paused them. The character's animation and the
// adelante flag are restored in either case, so the call also helps when no pause was active. With
// enablePer false the buttons stay off and the caller has to turn them on.
void Escenario::UnPause(bool enablePer) {
    if (_paused) {
        scene().engine().Use<engine::Tweener>().PlayAll();
        _paused = false;
    }
    if (personaja) {
        SetPersonajaAnimationSpeed(1.0f);
        if (enablePer) personaja->EnableButtons();
    }
    adelante = true;
    // An open puzzle keeps the pointer it plays with.
    if (aplicacion && !InPuzzle()) aplicacion->DisableCursor();
}

// ---- Records ----

FondoData* Escenario::GetEscenarioData(int index) {
    if (index < 0 || index >= static_cast<int>(_fondosBase.size())) return nullptr;
    return &_fondosBase[index];
}

// Which overload runs depends on the constness of the stage: a const stage gives the sound view,
// any other the editable record. Both return null outside the list, and the pointers hold only
// until the lists are rebuilt.
const FondoSonido* Escenario::GetEscenarioData(int index) const {
    if (index < 0 || index >= static_cast<int>(_fondosSonido.size())) return nullptr;
    return _fondosSonido[index].get();
}

FondoData* Escenario::GetDataAtOrder(int order) {
    return GetEscenarioData(order - 1);
}

int Escenario::GetIdEscenarioPersonaja() const {
    // The + 1.4 brings the change to the next panel forward, to 0.6 into each two-unit stretch:
    // depth 0.5 gives 1 and depth 0.6 gives 2. GetIdFondoPersonaja uses the number as an index
    // from 0, so at depth 5 the result 4 names the panel of order 5.
    return static_cast<int>(std::floor((Z() + 1.4f) * 0.5f)) + 1;
}

std::string Escenario::GetIdFondoPersonaja() const {
    const int index = GetIdEscenarioPersonaja();
    if (index < 0 || index >= static_cast<int>(_fondosBase.size())) return {};
    return _fondosBase[index].id;
}

// ---- Layout ----

std::string Escenario::SpritePathAtOrder(int order) {
    const FondoData* data = GetDataAtOrder(order);
    if (!data) return {};
    std::string name = data->id;
    // An ending panel shows its "_M" picture once recuerdos reaches 7. The name is put together at
    // each request, so a path asked for earlier can differ from the one asked for after the count
    // has changed.
    if (name.find("game_end_") != std::string::npos && Progreso().recuerdos > 6) name += "_M";
    return "Escenarios/" + name;
}

std::shared_ptr<engine::Sprite> Escenario::GetSpriteAtOrder(int order) {
    const std::string path = SpritePathAtOrder(order);
    if (path.empty()) {
        spdlog::error("No panel of order {}; no picture", order);
        return nullptr;
    }
    // Panel pictures are large: they come decoded ahead from a bounded cache of their own.
    return scene().engine().Use<engine::PictureStreamer>().Load(path);
}

void Escenario::PrefetchNextSprites() {
    const int n = static_cast<int>(_fondosBase.size());
    if (_fondos.empty() || n == 0) return;
    auto& streamer = scene().engine().Use<engine::PictureStreamer>();
    // The window's panels, the one before it and the one after it.
    streamer.setCapacity(static_cast<std::size_t>(WINDOW_SIZE) + 2);
    const int first = _fondos.front()->Orden();
    const int last = _fondos.back()->Orden();
    // Has to match what CheckFondosOrder will bring in, or the wrong picture is decoded ahead. The
    // orders form a ring, with 1 following the last, and inside the loop room the loop panel
    // follows once more.
    const int after = enLoop && escenarioLoop ? escenarioLoop->Orden() : (last + 1 > n ? 1 : last + 1);
    // Walking back, the one before shows at once larger than the screen; walking on, the one after
    // comes in at the far end of the window, a speck.
    const std::pair<int, engine::PictureStreamer::Ahead> ahead[] = {
        {first == 1 ? n : first - 1, engine::PictureStreamer::Ahead::Whole}, {after, engine::PictureStreamer::Ahead::Small}};
    for (const auto& [order, how] : ahead) {
        const std::string path = SpritePathAtOrder(order);
        if (!path.empty()) streamer.Prefetch(path, how);
    }
}

// Turns the window until its nearest panel is the one the depth asks for: depth 5 asks for
// floor(2.5) + 1 = 3. Panels are reused, never created here. One step forward is recognised by the
// second panel already having the wanted order; anything else turns backwards. A jump from 3 to 5
// in an ordinary level of 20 therefore goes through 2, 1, 20 and on down to 5, which is why the
// round limit is above the panel count.
void Escenario::CheckFondosOrder() {
    const int n = static_cast<int>(_fondosBase.size());
    if (_fondos.size() < 2 || n == 0) return;
    const int ord = static_cast<int>(std::floor(Z() / 2.0f)) + 1;
    // A depth outside the level never finds its panel: stop rather than turn forever.
    const int maxRounds = 2 * n + WINDOW_SIZE;
    bool moved = false;
    for (int round = 0; _fondos.front()->Orden() != ord; ++round) {
        if (round >= maxRounds) {
            spdlog::error("Depth {} lies outside the level's {} panels; the panel window stays as it is", Z(), n);
            return;
        }
        if (_fondos[1]->Orden() != ord) {
            // Moved back: the farthest panel becomes the one before the nearest.
            FondoEscenario* fondo = _fondos.back();
            _fondos.pop_back();
            fondo->DoReset();
            const int first = _fondos.front()->Orden();
            const int order = first == 1 ? n : first - 1;
            // Placed 10 units in front of the nearest panel just to keep the drawing order
            // meanwhile; SetScales later numbers the positions from 0 again.
            fondo->Init(*this, order, _fondos.front()->Z() - 10.0f, &_fondosBase[order - 1], false);
            _fondos.insert(_fondos.begin(), fondo);
        } else {
            // Moved forward: the nearest panel becomes the farthest.
            FondoEscenario* fondo = _fondos.front();
            _fondos.erase(_fondos.begin());
            fondo->DoReset();
            const float z = _fondos.back()->Z() + 10.0f;
            // Inside the loop room the loop panel's record is repeated at the far end instead of
            // the next level panel. When the panel being recycled is the loop panel itself, the
            // ordinary next order is taken.
            if (enLoop && escenarioLoop && escenarioLoop != fondo) {
                fondo->Init(*this, escenarioLoop->Orden(), z, escenarioLoop->Data(), true);
            } else {
                const int last = _fondos.back()->Orden();
                const int order = last + 1 > n ? 1 : last + 1;
                fondo->Init(*this, order, z, &_fondosBase[order - 1], false);
            }
            _fondos.push_back(fondo);
        }
        moved = true;
    }
    if (moved) PrefetchNextSprites();
}

void Escenario::SetScales() {
    const float s = _scalaPrimerPlano;
    for (std::size_t i = 0; i < _fondos.size(); ++i) {
        // Neighbouring panels differ by a factor of 4: with s = 1 the scales are 4, 1, 0.25 and so
        // on. Just before a panel change s is almost 4, so the second panel stands at almost 4.
        // After the change it is the first panel with s = 1, again 4, and no jump is seen.
        const float scale = s * std::pow(4.0f, 1.0f - static_cast<float>(i));
        _fondos[i]->transform().setLocalScale({scale, scale, 1.0f});
        _fondos[i]->SetZ(10.0f * static_cast<float>(i));
    }
}

void Escenario::UpdateAndaLoop() {
    // The scale and the panel order must change in the same call. With just one of them updated at
    // a panel border, the picture would jump by a factor of 4 for a frame.
    if (!adelante) return;
    SetZ(Z() + _speedScale);
    UpdatePrimerPlano();
    CheckFondosOrder();
    SetScales();
}

std::vector<int> Escenario::WindowOrders() const {
    std::vector<int> orders;
    orders.reserve(_fondos.size());
    for (const FondoEscenario* fondo : _fondos) orders.push_back(fondo->Orden());
    return orders;
}

float Escenario::RotationDegrees() const {
    return engine::NormalizeAngle(transform().localEulerAngles().z);
}

int Escenario::GetRotation() {
    float angle = RotationDegrees();
    if (angle < 0.0f) angle = 0.0f;
    // Not normalised after rounding: a stage a hair below 360 reads as no quarter turn.
    const float rounded = std::nearbyint(angle / 90.0f) * 90.0f;
    // Rounds to the nearest quarter: 134 degrees gives 90 and 136 gives 180. At exactly half way,
    // nearbyint in its default mode takes the even quarter, so 45 gives 0 and 135 gives 180.
    _rotation = rounded;
    if (_lastAng != rounded) _lastAng = rounded;
    return RotationQuarter::RotPosDeAngulo(static_cast<int>(rounded));
}

// Clearing the timer here makes the waiting time count from the last real reading, also when a
// turn or a teleport forced that reading early.
void Escenario::RefreshRotationCache() {
    _calculateRotationNow = false;
    _timerRotationCalc = 0.0f;
    _rotationPos = GetRotation();
}

int Escenario::Rotacion() {
    if (_calculateRotationNow) RefreshRotationCache();
    return _rotationPos;
}

// Marks the cached quarter turn as stale after the set time; the angle itself is read at the next
// Rotacion call. Code that sets the rotation directly raises the flag itself, so that the limits
// do not work with the old quarter.
void Escenario::CheckRotationCalculo() {
    if (_calculateRotationNow) return;
    _timerRotationCalc += engine::Time::kFixedDeltaTime;
    // A little slack: ten float steps of 0.02 fall just short of 0.2.
    if (_timerRotationCalc >= ROTATION_CACHE_TIME - 1e-4f) {
        _calculateRotationNow = true;
        _timerRotationCalc = 0.0f;
    }
}

engine::Transform& Escenario::TransformEscenario() {
    return transform();
}

// ---- Frame ----

void Escenario::Update() {
    if (_paused) return;
    // The loop room is served before the scripted move, so the room's update sees the depth as the
    // previous frame left it.
    if (enLoop)
        if (LevelLoopController* loop = LoopController()) loop->UpdateLoop();
    UpdateTeletransporte();
}

// One step of walking. CheckCanMove comes first because it resets both direction flags, which the
// limits and the door then clear. Movement comes last, with the speed those checks have left.
// Nothing runs during a scripted depth move or while the character's buttons are off, so those
// states also suspend limits and buttons.
void Escenario::FixedUpdate() {
    if (_paused || !personaja || !personaja->ButtonsEnabled() || _teletransporting) return;
    CheckRotationCalculo();
    CheckCanMove();
    CheckLimites();
    CheckPuerta();
    CheckBotonesCercanos();
    // Read after the checks on purpose: a limit or a closed door sets the speed to 0, and an
    // earlier reading would still carry the character one step into it.
    const float speed = personaja->Speed();
    _speedScale = speed * engine::Time::kFixedDeltaTime;
    CameraController* camera = camara.get();
    if (camera && camera->zoomEnabled) {
        // Far at full walking speed: the run sets exactly SPEED_ANDAR, and a stop or a landing decays
        // below it.
        camera->Zoom(std::fabs(speed) == Personaja::SPEED_ANDAR ? CameraController::ZOOM_LEJOS
                                                                : CameraController::ZOOM_CERCA);
        if (personaja->Posicion() == Personaja::FRENTE) camera->Zoom(CameraController::ZOOM_LEJOS);
    }
    UpdateAndaLoop();
}

// ---- Movement rules ----

void Escenario::CheckCanMove() {
    _canMoveForward = true;
    _canMoveBackwards = true;
    if (_fondosBase.empty()) return;
    if (Z() <= 0.1f) {
        SetZ(0.1f);
        _canMoveBackwards = false;
    }
    // Four panels always remain beyond the nearest one. With 20 panels the last depth is 30, where
    // the nearest panel has order 16 and orders 17 to 20 lie behind it.
    const float m = 2.0f * static_cast<float>(static_cast<int>(_fondosBase.size()) - 5);
    if (Z() >= m) {
        SetZ(m);
        _canMoveForward = false;
    }
}

// Limits that are switched off or waiting to be destroyed can still be listed by their panel, so
// they are sorted out here. The result is a copy of the pointers and goes stale once the window is
// rebuilt.
std::vector<ObjetoLimite*> Escenario::GetLimitesCercanos() const {
    std::vector<ObjetoLimite*> limites;
    for (const FondoEscenario* fondo : _fondos)
        for (ObjetoLimite* limite : fondo->Limites())
            if (limite->gameObject().activeInHierarchy() && !limite->gameObject().destroyPending())
                limites.push_back(limite);
    return limites;
}

// Stops the character at limits its feet touch and runs their actions. The stop flag is shared by
// the whole pass, so a solved puzzle's limit also lifts a stop set by an earlier limit, while a
// later one can set it again. The speed is therefore cleared only after the loop.
void Escenario::CheckLimites() {
    if (!personaja) return;
    const std::vector<ObjetoLimite*> limites = GetLimitesCercanos();
    if (limites.empty()) return;
    bool stop = false;
    const int facing = personaja->Posicion();
    const Bounds feet = personaja->GetFeetBounds();
    for (ObjetoLimite* limite : limites) {
        const int sentido = limite->Sentido();
        // A limit without direction applies whichever way the character faces and never blocks by
        // itself; it just runs its actions. A directed one has to be initialised and match the
        // facing.
        if (!(sentido == Personaja::NONE || (limite->IsInit() && sentido == facing))) continue;
        if (limite->Rotacion() != Rotacion()) continue;
        if (!limite->GetBounds().Intersects(feet)) continue;
        if (sentido == Personaja::ESPALDAS) {
            _canMoveForward = false;
            stop = true;
        } else if (sentido == Personaja::FRENTE) {
            _canMoveBackwards = false;
            stop = true;
        }
        if (!limite->Actions().empty() && !RunLimitActions(*limite, stop)) return;
    }
    if (stop) personaja->SetSpeed(0.0f);
}

// Returns false when the caller must end its pass at once: a puzzle has opened, the loop room was
// entered or left, or the depth has changed. After that the remaining limit pointers may no longer
// be on the stage. The stop flag is passed by reference so that a solved puzzle can clear it.
bool Escenario::RunLimitActions(ObjetoLimite& limite, bool& stop) {
    const std::string sender = limite.gameObject().name();
    const int facing = personaja ? personaja->Posicion() : Personaja::NONE;
    // Re-read after every action: an action may change the list.
    for (std::size_t k = 0; k < limite.Actions().size(); ++k) {
        ActionData& action = limite.Actions()[k];
        // Looked at just by the tutorial and voice actions below. The others run at each step the
        // feet touch the limit, and have to bear repetition.
        const bool runs = action.repeat == ActionData::REPEAT_TYPE::ALWAYS || !action.triggered;
        switch (action.type) {
            case ACTION::PICK_BALL:
                gameObject().BroadcastMessage("PickBall", action.target);
                break;
            case ACTION::START_PUZZLE: {
                if (!limite.gameObject().activeInHierarchy()) break;
                PuzzleData* puzzle = nullptr;
                for (PuzzleData& p : _puzzlesData)
                    if (p.id == action.target) {
                        puzzle = &p;
                        break;
                    }
                if (!puzzle) break;
                if (puzzle->solved) {
                    // A solved puzzle's limit lets the character through.
                    stop = false;
                    _canMoveForward = true;
                    _canMoveBackwards = true;
                } else if (!InPuzzle()) {
                    StartPuzzle(*puzzle);
                    if (InPuzzle()) return false;
                }
                break;
            }
            case ACTION::CHECK_TUTORIAL:
                if (!runs) break;
                action.triggered = true;
                if (personaja) personaja->CheckTuto(ParseInt(action.target));
                break;
            case ACTION::PLAY_OFF_VOICE: {
                if (!runs) break;
                action.triggered = true;
                // Copied because the call may change the action list, which would leave a
                // reference into it dangling.
                const std::string target = action.target;
                PlayVoiceOff(target, sender);
                break;
            }
            case ACTION::ENTER_LOOP:
                // Data "0" enters facing ESPALDAS, walking inwards, and data "1" facing FRENTE,
                // walking back. Other pairs do nothing, so a character that turns round on the
                // limit does not set it off.
                if ((action.data == "0" && facing == Personaja::ESPALDAS) ||
                    (action.data == "1" && facing == Personaja::FRENTE)) {
                    const bool before = enLoop;
                    if (FondoData* data = GetDataAtOrder(limite.Orden()))
                        EnterLoop(*data, action.data == "0");
                    else
                        spdlog::error("Limit {} enters a loop room of no panel", sender);
                    // The window was rebuilt: the limits of this pass may be back in their pool.
                    if (enLoop != before) return false;
                }
                break;
            case ACTION::EXIT_LOOP:
            case ACTION::END_LOOP: {
                const bool before = enLoop;
                // The depth is compared as well as the loop flag, because either one changing
                // means that the character no longer stands at this limit.
                const float z0 = Z();
                if (action.type == ACTION::EXIT_LOOP)
                    ExitLoop();
                else
                    EndLoop();
                if (enLoop != before || Z() != z0) return false;
                break;
            }
            case ACTION::END_LETHE:
            case ACTION::END_MNEMOSYNE:
                EndGame(action.type == ACTION::END_MNEMOSYNE);
                break;
            default:
                break;
        }
    }
    return true;
}

void Escenario::StartPuzzle(PuzzleData& puzzle) {
    auto unbuilt = [&](const std::string& why) {
        // The limit asks again at each step the character touches it, so the warning goes through
        // the log-once helper, keyed by the puzzle's id.
        WarnUnbuilt("puzzle:" + puzzle.id,
                    "Puzzle " + puzzle.id + " cannot start: " + why + "; its limit keeps blocking");
    };
    if (!iniciaPuzzle) {
        unbuilt("no puzzle kinds are wired");
        return;
    }
    // The puzzle first: one that cannot be opened leaves the character as it was, still blocked.
    engine::GameObject& go = scene().CreateGameObject(puzzle.id);
    // Set before the puzzle is built, so code called while building already finds the current
    // puzzle. A failed build takes the pointer back before the object is destroyed.
    _currentPuzzle = &go;
    std::string why;
    if (!iniciaPuzzle(go, puzzle, why)) {
        _currentPuzzle = nullptr;
        scene().DestroyImmediate(&go);
        unbuilt(why.empty() ? "it could not be built" : why);
        return;
    }
    if (CameraController* camera = camara.get()) camera->Zoom(CameraController::ZOOM_CERCA);
    if (hooks.showBolas) hooks.showBolas();
    if (personaja) {
        personaja->DisableButtons();
        personaja->Quieto(true);
        personaja->Hide(nullptr, 0.5f);
    }
    if (hooks.hidePauseButton) hooks.hidePauseButton();
}

// Does nothing when no puzzle is open, so a second call is harmless. The pointer is cleared before
// the object is destroyed, and the buttons come back last, which lets FixedUpdate run its checks
// again. With back set, the character walks away facing FRENTE.
void Escenario::ExitPuzzle(bool back) {
    engine::GameObject* puzzle = _currentPuzzle.get();
    if (!puzzle) return;
    _currentPuzzle = nullptr;
    scene().Destroy(puzzle);
    if (personaja) {
        personaja->Show(nullptr, 0.5f);
        if (back) personaja->Andar(Personaja::FRENTE);
    }
    if (hooks.showPauseButton) hooks.showPauseButton();
    if (personaja) personaja->EnableButtons();
}

// Looks at the second panel of the window only. Needs the flags of this step from CheckCanMove and
// CheckLimites: a character already held back by a limit does not set off the door's voice. A door
// that has opened, or a character that has stepped back, clears enPuerta, so the voice can play on
// the next arrival.
void Escenario::CheckPuerta() {
    if (_fondos.size() < 2 || !personaja) return;
    ObjetoPuerta* puerta = _fondos[1]->puerta;
    if (!puerta) return;
    const float z = Z();
    if (z >= puerta->GlobalZ() && puerta->Cerrada()) {
        // enPuerta is still false just on the step of arrival; without this test the voice would
        // start again at each step spent at the door.
        if (!puerta->enPuerta && _canMoveForward) {
            const std::string& name = puerta->Data() ? puerta->Data()->name : puerta->gameObject().name();
            if (personaja->Speed() > 0.0f && personaja->Posicion() == Personaja::ESPALDAS && name == kPuertaOjo)
                VoiceOff(kVozPuertaOjo, false);
        }
        puerta->enPuerta = true;
        _canMoveForward = false;
        // Only inward walking is stopped, so the character can turn and walk away from a closed
        // door.
        if (personaja->Posicion() == Personaja::ESPALDAS) personaja->SetSpeed(0.0f);
    } else {
        puerta->enPuerta = false;
    }
}

// Presses and releases buttons from the position of the feet. The kinds differ in what ends a
// press: push buttons and notes are released by stepping off or by the stage turning, tiles by
// stepping off in the same rotation, and switches, teleport exits and fragments are not released
// here at all.
void Escenario::CheckBotonesCercanos() {
    if (!personaja) return;
    const Bounds feet = personaja->GetFeetBounds();
    const bool saltando = personaja->Saltando();
    for (ObjetoBoton* boton : BotonesCercanos()) {
        if (!boton->gameObject().activeInHierarchy() || !boton->IsInit() || !boton->Data() || boton->Data()->inactive)
            continue;
        const bool same = boton->Rotacion() == Rotacion();
        // In the air nothing is touched, so jumping on a push button releases it and landing
        // presses it again.
        const bool touching = !saltando && boton->GetBounds().Intersects(feet);
        const bool pressed = boton->Pulsado();
        switch (boton->Type()) {
            case TIPO::PULSADOR:
            case TIPO::NOTA_MUSICA:
                if (same && touching) {
                    if (!pressed) boton->PulsaBoton(false);
                } else if (pressed) {
                    boton->DesPulsaBoton();
                }
                break;
            case TIPO::INTERRUPTOR:
            case TIPO::SALIDA_TELETRANSPORTE:
            case TIPO::FRAGMENTO:
                if (same && touching && !pressed) boton->PulsaBoton(false);
                break;
            // Called at each step without asking for the pressed state, unlike the kinds above, so
            // both calls have to bear being repeated.
            case TIPO::INTERRUPTOR_LUZ:
                if (same && touching)
                    boton->PulsaBoton(false);
                else
                    boton->DesPulsaBoton();
                break;
            // In another rotation the tile is left as it is: one that was pressed stays pressed
            // while the stage is turned away.
            case TIPO::LOSETA:
                if (!same) break;
                if (touching) {
                    if (!pressed) boton->PulsaBoton(false);
                } else if (pressed) {
                    boton->DesPulsaBoton();
                }
                break;
            case TIPO::ENTRADA_TELETRANSPORTE:
                if (!same) break;
                if (touching)
                    boton->PulsaBoton(false);
                else
                    boton->DesPulsaBoton();
                break;
        }
    }
}

std::vector<ObjetoBoton*> Escenario::BotonesCercanos() {
    std::vector<ObjetoBoton*> botones;
    // The nearest three panels suffice for the feet, and a window with fewer panels gives what it
    // has.
    const std::size_t count = std::min<std::size_t>(3, _fondos.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::vector<ObjetoBoton*> fondo = _fondos[i]->GetBotones();
        botones.insert(botones.end(), fondo.begin(), fondo.end());
    }
    return botones;
}

std::vector<BotonPersonaja*> Escenario::GetBotonesCercanos() {
    std::vector<BotonPersonaja*> botones;
    for (ObjetoBoton* boton : BotonesCercanos()) botones.push_back(boton);
    return botones;
}

// ---- Depth moves ----

void Escenario::GoToZ(float nextZ, std::function<void()> onComplete, bool force, int rotDest) {
    // A request made during a running move is dropped together with its callback. A forced move is
    // done, callback included, before this returns; any other is only noted here and carried out
    // by UpdateTeletransporte over the next frames.
    if (_teletransporting) return;
    _rot_dest = rotDest;
    if (force) {
        SetZ(nextZ);
        UpdatePrimerPlano();
        CheckFondosOrder();
        SetScales();
        if (onComplete) onComplete();
        return;
    }
    _onTeletransportationCompleted = std::move(onComplete);
    _teletransporting = true;
    _z_dest = nextZ;
    _z_prior = Z();
}

void Escenario::UpdateTeletransporte() {
    if (!_teletransporting) return;
    const float t = scene().engine().time().deltaTime;
    // A frame without time (time scale 0) moves nothing and must not end the move.
    if (t <= 0.0f) return;
    const float z = Z();
    const float d = _z_dest - z;
    // Constant speed while more than 1 unit is left, then a slowing approach. With 0.5 left and a
    // frame of 0.02 s the step is 0.5 * 0.02 * 8 = 0.08; the sign of d gives the direction in both
    // cases.
    const float step = std::fabs(d) > 1.0f ? std::copysign(t * _speedTeletransporte, d) : d * t * 8.0f;
    _speedScale = step;
    bool ended = false;
    // The approach never quite arrives, so a tiny step counts as the end. At 0.02 s a frame that
    // is about 0.006 from the target, and the depth stays there.
    if (std::fabs(step) < 0.001f) {
        ended = true;
        _teletransporting = false;
        _speedScale = 0.0f;
    }
    if (_rot_dest != RotationQuarter::ROT_NINGUNA) {
        const glm::quat target = engine::QuatFromEuler({0.0f, 0.0f, RotationQuarter::AnguloDeRotPos(_rot_dest)});
        if (!ended) {
            const float span = _z_dest - _z_prior;
            // The share of the way already covered, 0 at the start and 1 at the target. It blends
            // from the current rotation and not from the first one, so the turn runs ahead of the
            // depth. A move of no length counts as finished.
            const float factor = span != 0.0f ? std::fabs((z - _z_prior) / span) : 1.0f;
            const glm::quat current = transform().localRotation();
            // A quaternion and its negative are the same rotation; taking the one on the near side
            // makes the stage turn the short way round.
            const glm::quat towards = glm::dot(current, target) < 0.0f ? -target : target;
            transform().setLocalRotation(glm::normalize(current * (1.0f - factor) + towards * factor));
        } else {
            transform().setLocalRotation(target);
            _calculateRotationNow = true;
        }
    }
    SetZ(z + _speedScale);
    UpdatePrimerPlano();
    CheckFondosOrder();
    SetScales();
    if (ended) {
        _speedTeletransporte = SPEED_TELETRANSPORTE_NORMAL;
        // Moved out and cleared before the call, because the callback may start the next move and
        // store a callback of its own. By then depth, panels and scales are those of the finished
        // move.
        std::function<void()> done = std::move(_onTeletransportationCompleted);
        _onTeletransportationCompleted = nullptr;
        if (done) done();
    }
}

void Escenario::GotoZAndBack(float zz, std::function<void()> onComplete, bool withShake) {
    _teletransporte->GotoZAndBack(zz, std::move(onComplete), withShake);
}

void Escenario::GotoObjetoSalidaTeletransporte(int numSalida, bool lento) {
    _teletransporte->GotoObjetoSalidaTeletransporte(numSalida, lento);
}

// ---- Rotation of panels and rings ----

void Escenario::RotateFondoEscenario(int sentido, const std::string& escenarioId) {
    // Turns are run by _giros, which reports their sounds through the callbacks wired in the
    // constructor.
    _giros->RotateFondoEscenario(sentido, escenarioId);
}

void Escenario::RotateAro(int sentido, const std::string& aroId) {
    _giros->RotateAro(sentido, aroId);
}

// ---- Object status store and actions ----

void Escenario::SetObjectState(const std::string& name, bool value) {
    // Kept in the progress record, so the states go with the progress and are emptied by Reset. An
    // unknown name gets a new entry.
    Progreso().objectsStatus[name] = value;
}

bool Escenario::GetObjectState(const std::string& name) const {
    const auto& store = Progreso().objectsStatus;
    const auto it = store.find(name);
    // A name never stored reads as false, and asking does not add it.
    return it != store.end() && it->second;
}

const std::map<std::string, bool>& Escenario::ObjectsStatus() const {
    return Progreso().objectsStatus;
}

// This and the calls down to GetNextUnsolvedPuzzle pass straight on to _acciones, which works on
// the lists given by SetLevel. Between Reset and the next Init those lists are null.
void Escenario::SetObject(const std::string& name, bool value) {
    _acciones->SetObject(name, value);
}
void Escenario::SetObjectInactive(const std::string& name) {
    _acciones->SetObjectInactive(name);
}
void Escenario::ChangeState(const std::string& target) {
    _acciones->ChangeState(target);
}
void Escenario::SetTrigger(const std::string& trigger, const std::string& sender, bool on) {
    _acciones->SetTrigger(trigger, sender, on);
}
void Escenario::SetTriggerPuerta(const std::string& target, bool value, const std::string& sender) {
    _acciones->SetTriggerPuerta(target, value, sender);
}
void Escenario::SetTriggerTriple(const std::string& target, const std::string& sender) {
    _acciones->SetTriggerTriple(target, sender);
}
void Escenario::SetTriggerMusic(const std::string& target, const std::string& sender, const std::string& data) {
    _acciones->SetTriggerMusic(target, sender, data);
}
void Escenario::PlayTriggerMusic(const std::string& target, const std::string& sender) {
    _acciones->PlayTriggerMusic(target, sender);
}
void Escenario::SetTriggerGroup(const std::string& groupId, bool value, const std::string& sender) {
    _acciones->SetTriggerGroup(groupId, value, sender);
}
void Escenario::PlayVoiceOff(const std::string& target, const std::string& sender) {
    _acciones->PlayVoiceOff(target, sender);
}
TriggerData* Escenario::GetTriggerData(const std::string& name) {
    return _acciones->GetTriggerData(name);
}
void Escenario::PlayButtonNote(const std::string& target, bool withLight) {
    _acciones->PlayButtonNote(target, withLight);
}
std::optional<std::pair<int, PaloData*>> Escenario::GetPaloData(const std::string& name) {
    return _acciones->GetPaloData(name);
}
PuzzleData* Escenario::GetPuzzleData(const std::string& id) {
    return _acciones->GetPuzzleData(id);
}
PuzzleData* Escenario::GetNextUnsolvedPuzzle() {
    return _acciones->GetNextUnsolvedPuzzle();
}

void Escenario::PickFragmentoClones() {
    // Clones matter just inside the loop room; outside it the call is ignored. Inside, a missing
    // controller is logged, since the pick would otherwise be lost without a trace.
    if (!enLoop) return;
    if (LevelLoopController* loop = LoopController())
        loop->PickFragmentoClones("");
    else
        spdlog::error("No loop room controller: a fragment clone is not counted");
}

void Escenario::AddBola() {
    if (hooks.addBola)
        hooks.addBola();
    else
        spdlog::warn("No in-game interface: a picked ball is not shown");
}

void Escenario::PickBallClones(const std::string& targetName) {
    if (!enLoop) return;
    if (LevelLoopController* loop = LoopController())
        loop->PickBallClones(targetName);
    else
        spdlog::error("No loop room controller: a ball picked on a clone is not counted");
}

void Escenario::PaloBolaEnabledClones() {
    if (!enLoop) return;
    if (LevelLoopController* loop = LoopController())
        loop->PaloBolaEnabledClones("");
    else
        spdlog::error("No loop room controller: a post clone is not marked");
}

CameraController* Escenario::Camara() {
    return camara.get();
}

void Escenario::HideTuto() {
    if (hooks.hideTuto) hooks.hideTuto();
}

void Escenario::AddBolaRecuerdo() {
    if (hooks.addBolaRecuerdo) hooks.addBolaRecuerdo();
}

// ---- Sound and camera ----

void Escenario::VoiceOff(int voice, bool force) {
    // The hook takes the voice when it is set, and the sound manager is not asked as well, so a
    // voice does not sound twice.
    if (hooks.playVoiceOff)
        hooks.playVoiceOff(voice, force);
    else if (sonido)
        sonido->PlayVoiceOff(voice, force);
}

void Escenario::SetCameraZoomEnabled(bool on) {
    if (CameraController* camera = camara.get()) camera->zoomEnabled = on;
}

// ---- Loop room ----

int Escenario::WindowPosition(const FondoEscenario* fondo) const {
    // A panel that is null or no longer in the window gives -1, which the loop room functions
    // below take as nothing to do.
    if (!fondo) return -1;
    const auto it = std::find(_fondos.begin(), _fondos.end(), fondo);
    return it == _fondos.end() ? -1 : static_cast<int>(it - _fondos.begin());
}

// The known loop panel is asked first. The search through the window covers the time before
// escenarioLoop is set, such as CheckInit after loading a save made in the room.
LevelLoopController* Escenario::LoopController() const {
    if (escenarioLoop)
        if (auto* controller = escenarioLoop->gameObject().GetComponent<LevelLoopController>()) return controller;
    for (FondoEscenario* fondo : _fondos)
        if (auto* controller = fondo->gameObject().GetComponent<LevelLoopController>()) return controller;
    return nullptr;
}

// The panels farther away than the loop panel: with the loop panel at position 1 in a window of 5,
// those at 2, 3 and 4.
std::vector<FondoEscenario*> Escenario::GetNextEscenariosLoop() const {
    const int a = WindowPosition(escenarioLoop);
    if (a < 0) return {};
    return {_fondos.begin() + a + 1, _fondos.end()};
}

FondoEscenario* Escenario::GetPreviousEscenarioLoop() const {
    const int a = WindowPosition(escenarioLoop);
    return a > 0 ? _fondos[a - 1] : nullptr;
}

// Shows on a panel the picture it would have if the level simply went on past the loop panel. With
// the loop panel of order 12 at position 1, the panel at position 3 gets the picture of order 14.
// The orders do not wrap here; one outside the level gives no picture.
void Escenario::SetSpriteLoopRelative(FondoEscenario& fe) {
    const int a = WindowPosition(escenarioLoop);
    const int position = WindowPosition(&fe);
    if (a < 0 || position < 0) return;
    const int order = position - a + escenarioLoop->Orden();
    if (auto* renderer = fe.gameObject().GetComponent<engine::SpriteRenderer>())
        renderer->setSprite(GetSpriteAtOrder(order));
}

// Plays the voice and returns what the sound manager reports for it. The hook reports nothing, so
// with it set, or with no sound manager, the result is 0 and callers must not wait on it alone.
float Escenario::VoiceOffLength(int voice, bool force) {
    if (hooks.playVoiceOff) {
        hooks.playVoiceOff(voice, force);
        return 0.0f;
    }
    return sonido ? sonido->PlayVoiceOff(voice, force) : 0.0f;
}

// Stops the delayed steps of the loop room and the endings. Both lists are emptied after the
// handles are killed, and clearing _andaEndLethe keeps LateUpdate from walking the ending on.
void Escenario::CancelLoopAndEnding() {
    for (engine::TweenHandle& handle : _loopPending) handle.Kill();
    for (engine::TweenHandle& handle : _finalPending) handle.Kill();
    _loopPending.clear();
    _finalPending.clear();
    _andaEndLethe = false;
}

// ---- Endings ----

void Escenario::EnterLoop(FondoData& fondoDataParent, bool isFirst) {
    // The rules of the loop room and of the endings are in LevelLoopController and LevelGameEnd,
    // as functions that are given this stage and change its window and flags. RunLimitActions
    // therefore compares enLoop before and after such a call.
    LevelLoopController::EnterLoop(*this, fondoDataParent, isFirst);
}

void Escenario::ExitLoop() {
    LevelLoopController::ExitLoop(*this);
}

void Escenario::EndLoop() {
    LevelLoopController::EndLoop(*this);
}

void Escenario::EndGame(bool isMnemosyne) {
    LevelGameEnd::EndGame(*this, isMnemosyne);
}

void Escenario::LateUpdate() {
    // The flag is the only switch for this walk; Reset and OnDestroy clear it through
    // CancelLoopAndEnding.
    if (_andaEndLethe) LevelGameEnd::AndaEndLethe(*this);
}

void Escenario::OnCompleteAndarLethe() {
    LevelGameEnd::OnCompleteAndarLethe(*this);
}

void Escenario::PonCreditosFinales(std::function<void()> onComplete) {
    LevelGameEnd::PonCreditosFinales(*this, std::move(onComplete));
}

void Escenario::AcabaYReinicia() {
    LevelGameEnd::AcabaYReinicia(*this);
}
