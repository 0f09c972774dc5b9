/*
 * Runs a loop room: the panels after it in the window become clones of it that blink between white
 * and black, each look with its own set of objects. InitResources comes first; Init follows once
 * the corridor is built and starts the timer. UpdateLoop then calls PonFlash, which repaints the
 * clones in _nextFondos and switches their objects through SetSubScreen. Two colours are kept
 * apart: _isBlanco for the clones and _isPropioBlanco for the room itself. The static methods
 * build the corridor, move the character within it, or put the real panels back, depending on
 * those colours and the balls picked.
 */
#include "stage/LevelLoopController.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>

#include "app/PlatformManager.h"
#include "app/UserData.h"
#include "audio/SoundManager.h"
#include "character/Personaja.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "objects/ObjetoBoton.h"
#include "objects/ObjetoPaloBola.h"
#include "stage/Escenario.h"
#include "stage/FondoData.h"
#include "stage/FondoEscenario.h"
#include "stage/LoopData.h"

namespace {

void PlayAparecerEscenarios(Escenario& stage) {
    if (SoundManager* m = stage.sonido.get()) m->PlayEffect(m->sonidoAparecerEscenarios);
}

// Position matters in these tables: kBotonesBola[k] belongs to sub-screen k + 1, and kPalos[k] to
// the flag bola1, bola2 or bola3 in PickBallClones.
constexpr std::array<const char*, 3> kBotonesBola = {"PulsadorLoopBola1", "PulsadorLoopBola2", "PulsadorLoopBola3"};
constexpr std::array<const char*, 3> kPalos = {"PALO_LOOP_1", "PALO_LOOP_2", "PALO_LOOP_3"};
constexpr std::array<const char*, 3> kLimites = {"Limite_160_9", "Limite_160_10", "Limite_160_11"};
constexpr std::array<const char*, 3> kFragmentos = {"FragmentoLoop1", "FragmentoLoop2", "FragmentoLoop3"};
constexpr std::array<const char*, 4> kGiros = {"Girar_lados_1", "Girar_lados_2", "Girar_lados_3", "Girar_lados_4"};

// The live object of that name directly below the panel; null when there is none.
engine::GameObject* Hijo(FondoEscenario& panel, const char* name) {
    for (const auto& child : panel.gameObject().children())
        if (child->name() == name && !child->destroyPending()) return child.get();
    return nullptr;
}

// Takes null, so a panel that lacks one of the named objects is simply passed over.
void Oculta(engine::GameObject* go) {
    if (go) go->SetActive(false);
}

void Muestra(engine::GameObject* go) {
    if (go) go->SetActive(true);
}

// Shows the object with its initial look.
void MuestraYResetea(engine::GameObject* go) {
    if (!go) return;
    go->SetActive(true);
    if (auto* boton = go->GetComponent<ObjetoBoton>()) boton->Reset();
    if (auto* palo = go->GetComponent<ObjetoPaloBola>()) palo->Reset();
}

}  // namespace

// The clip comes as a pointer to member, so it is read from the sound manager after the null check
// and callers need no check of their own.
void LevelLoopController::PlayEffect(SoundManager::Clip SoundManager::*clip) {
    if (SoundManager* m = _escenario ? _escenario->sonido.get() : nullptr) m->PlayEffect(m->*clip);
}

LevelLoopController::LevelLoopController(engine::GameObject& owner) : engine::Behaviour(owner) {}

LevelLoopController::~LevelLoopController() = default;

// Read from the settings at each use, so a change made while the room runs counts from the next
// blink.
bool LevelLoopController::ReduceFlashing() const {
    const Escenario* stage = Stage();
    return stage && stage->Ajustes().reduceFlashing;
}

Escenario* LevelLoopController::Stage() const {
    return _escenario;
}

FondoEscenario* LevelLoopController::OwnPanel() const {
    return gameObject().GetComponent<FondoEscenario>();
}

engine::Tweener& LevelLoopController::Tweens() const {
    return scene().engine().Use<engine::Tweener>();
}

void LevelLoopController::InitResources(Escenario& escenario, LoopData& data) {
    _escenario = &escenario;
    _data = &data;
    auto& resources = scene().engine().Use<engine::Resources>();
    _sprBlanco = resources.Load<engine::Sprite>(SPRITE_BLANCO);
    _sprNegro = resources.Load<engine::Sprite>(SPRITE_NEGRO);
    if (!_sprBlanco || !_sprNegro) spdlog::error("The loop room's pictures are missing; its corridor blinks unseen");

    // A repeated call gives the earlier pair of sources back before two new ones are taken.
    ReleaseSources();
    const auto clipBlanco = resources.Load<engine::AudioClip>("Sonidos/loopBlanca");
    const auto clipNegro = resources.Load<engine::AudioClip>("Sonidos/loopNegra");
    // Leaves a source looping, silent and stopped; Init starts it. A null source is passed over,
    // so the room also runs without sound.
    auto prepara = [](engine::AudioSource* source, const char* name, std::shared_ptr<engine::AudioClip> clip) {
        if (!source) return;
        source->gameObject().setName(name);
        source->setClip(std::move(clip));
        source->setVolume(0.0f);
        source->setLoop(true);
        source->Stop();
    };
    SoundManager* sonido = escenario.sonido.get();
    if (!sonido) spdlog::error("The loop room was given no sound manager; its corridor blinks silent");
    _audioSourceBlanco = sonido ? sonido->getAudioSource2D() : nullptr;
    _audioSourceNegro = sonido ? sonido->getAudioSource2D() : nullptr;
    prepara(_audioSourceBlanco.get(), "_audioSourceBlanco", clipBlanco);
    prepara(_audioSourceNegro.get(), "_audioSourceNegro", clipNegro);

    subScreen = SUBSCREEN_PALOS;
    if (FondoEscenario* own = OwnPanel()) SetSubScreen(*own, subScreen);
    _isPropioBlanco = true;
    // UpdateLoop stays idle until StartParpadeoCounter turns the timer on.
    _timerEnabled = false;
}

// Needs the corridor in place. PonPropioBlanco comes before StartParpadeoCounter because the
// counter sets the volumes from _isPropioBlanco.
void LevelLoopController::Init() {
    // The corridor as it stands now, so that the first light picture reaches it.
    _nextFondos = Stage() ? Stage()->GetNextEscenariosLoop() : std::vector<FondoEscenario*>{};
    for (engine::AudioSource* source : {_audioSourceBlanco.get(), _audioSourceNegro.get()}) {
        if (!source) continue;
        source->setVolume(0.0f);
        source->Play();
    }
    PonPropioBlanco();
    StartParpadeoCounter();
}

// Both loops are stopped and started together, so they run in step with each other and with the
// timer's zero. Both keep playing and the room's own colour decides which is heard: white gives
// volumes 1 and 0, black 0 and 1.
void LevelLoopController::RestartSources() {
    engine::AudioSource* blanco = _audioSourceBlanco.get();
    engine::AudioSource* negro = _audioSourceNegro.get();
    if (blanco) {
        blanco->Stop();
        blanco->setVolume(_isPropioBlanco ? 1.0f : 0.0f);
        blanco->Play();
    }
    if (negro) {
        negro->Stop();
        negro->setVolume(_isPropioBlanco ? 0.0f : 1.0f);
        negro->Play();
    }
}

// Starts a cycle from zero and collects the corridor again, since the stage may have moved or
// rebuilt panels. Callers that interrupt a running cycle call ResetFlash first, while _nextFondos
// still names the panels whose tint has to be restored.
void LevelLoopController::StartParpadeoCounter() {
    timeMiliSec = 0.0f;
    p1 = p2 = p3 = p4 = false;
    _nextFondos = Stage() ? Stage()->GetNextEscenariosLoop() : std::vector<FondoEscenario*>{};
    RestartSources();
    _timerEnabled = true;
}

void LevelLoopController::UpdateLoop() {
    if (!_timerEnabled) return;
    // Sums deltaTime as it comes, with no conversion to milliseconds, so the PARPADEO and RESET
    // limits must be in the unit of deltaTime.
    timeMiliSec += scene().engine().time().deltaTime;
    if (_isPropioBlanco) {
        // At most one blink per frame, each once per cycle.
        if (!p1 && timeMiliSec >= PARPADEO_1) {
            p1 = true;
            PonFlash(PARPADEO_1);
        } else if (!p2 && timeMiliSec >= PARPADEO_2) {
            p2 = true;
            PonFlash(PARPADEO_2);
        } else if (!p3 && timeMiliSec >= PARPADEO_3) {
            p3 = true;
            PonFlash(PARPADEO_3);
        } else if (!p4 && timeMiliSec >= PARPADEO_4) {
            p4 = true;
            PonFlash(PARPADEO_4);
        }
        // Clearing the four flags lets the blinks fire again. The time beyond RESET is dropped, so
        // a cycle can run longer by part of a frame.
        if (timeMiliSec >= RESET) {
            timeMiliSec = 0.0f;
            p1 = p2 = p3 = p4 = false;
        }
    } else {
        // A black room blinks once, on the first update of the cycle, and then waits for
        // RESET_NEGRO.
        if (!p1) {
            p1 = true;
            PonFlash(PARPADEO_1);
        }
        if (timeMiliSec >= RESET_NEGRO) {
            timeMiliSec = 0.0f;
            p1 = p2 = p3 = p4 = false;
        }
    }
}

// Turns the clones to the other colour for DURACION_FLASH and back. From white, PARPADEO_2 shows
// black with sub-screen 2, then white with the poles again. From black with sub-screen 2 it shows
// white with the poles, then black with 2 restored from previo. The time is compared exactly, so
// callers must pass the constants themselves; another value counts as the fourth blink.
void LevelLoopController::PonFlash(float time) {
    const int previo = subScreen;
    const bool eraBlanco = _isBlanco;
    PlayEffect(time == PARPADEO_4 ? &SoundManager::sonidoNeon2 : &SoundManager::sonidoNeon1);
    // Set just around the two repaints, so that PintaClon can tell a blink from a lasting change
    // of colour, which is painted in either setting.
    _enParpadeo = true;
    if (ReduceFlashing()) FundidoClones();
    if (_isBlanco) {
        if (time == PARPADEO_1)
            subScreen = 1;
        else if (time == PARPADEO_2)
            subScreen = 2;
        else if (time == PARPADEO_3)
            subScreen = 3;
        else
            subScreen = SUBSCREEN_FRAGMENTOS;
        PonNegros();
    } else {
        subScreen = SUBSCREEN_PALOS;
        PonBlancos();
    }
    _enParpadeo = false;
    // An older return still waiting would flip the clones in the middle of this blink.
    _delayCallFlash.Kill();
    // The callback holds a bare this; ResetFlash kills it, also on destruction.
    _delayCallFlash = Tweens().DelayedCall(DURACION_FLASH, [this, previo, eraBlanco] {
        _enParpadeo = true;
        if (eraBlanco) {
            subScreen = SUBSCREEN_PALOS;
            PonBlancos();
        } else {
            subScreen = previo;
            PonNegros();
        }
        _enParpadeo = false;
    });
}

// With reduced flashing a blink leaves the picture alone and FundidoClones dips the tint instead.
// The callers still switch the sub-screen, so the same objects can be reached in both settings.
void LevelLoopController::PintaClon(FondoEscenario& panel, const std::shared_ptr<engine::Sprite>& sprite) {
    if (_enParpadeo && ReduceFlashing()) return;
    SetPanelSprite(panel, sprite);
}

// The earlier dip is removed first, so each one starts from the untinted picture.
void LevelLoopController::FundidoClones() {
    QuitaFundido();
    for (FondoEscenario* fondo : _nextFondos) {
        auto* renderer = fondo ? fondo->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
        if (!renderer) continue;
        // The panel may be gone when the first half ends, so the second half looks the renderer up
        // through a reference.
        engine::Ref<engine::SpriteRenderer> ref(renderer);
        _fundidos.push_back(Tweens().Color(*renderer, TONO_FUNDIDO, FUNDIDO_ENTRADA).OnComplete([this, ref] {
            if (engine::SpriteRenderer* r = ref.get())
                _fundidos.push_back(Tweens().Color(*r, glm::vec4(1.0f), FUNDIDO_SALIDA));
        }));
    }
}

// A killed tween leaves the tint where it was, so it is set back to white here. The panels in
// _nextFondos must still be alive.
void LevelLoopController::QuitaFundido() {
    for (engine::TweenHandle& h : _fundidos) h.Kill();
    _fundidos.clear();
    for (FondoEscenario* fondo : _nextFondos)
        if (auto* r = fondo ? fondo->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr)
            r->setColor(glm::vec4(1.0f));
}

void LevelLoopController::SetPanelSprite(FondoEscenario& panel, const std::shared_ptr<engine::Sprite>& sprite) {
    if (auto* renderer = panel.gameObject().GetComponent<engine::SpriteRenderer>()) renderer->setSprite(sprite);
}

void LevelLoopController::QuitaTransPersonaja() {
    if (Stage() && Stage()->personaja) Stage()->personaja->QuitaTrans();
}

void LevelLoopController::PonBlancos() {
    for (FondoEscenario* fondo : _nextFondos) {
        if (!fondo) continue;
        // Both conditions count: with three balls but a black room the clones remain loop panels.
        // The subScreen field is not changed, so the next black blink still has its own set.
        if (BolasRecogidas() && _isPropioBlanco) {
            // The way out: the real panels, without the loop's objects.
            if (Stage()) Stage()->SetSpriteLoopRelative(*fondo);
            SetSubScreen(*fondo, SUBSCREEN_NADA);
        } else {
            PintaClon(*fondo, _sprBlanco);
            SetSubScreen(*fondo, subScreen);
        }
    }
    QuitaTransPersonaja();
    _isBlanco = true;
}

// Has no exception for the way out: after the third ball a white room's corridor switches between
// the real panels and these loop objects.
void LevelLoopController::PonNegros() {
    for (FondoEscenario* fondo : _nextFondos) {
        if (!fondo) continue;
        PintaClon(*fondo, _sprNegro);
        SetSubScreen(*fondo, subScreen);
    }
    QuitaTransPersonaja();
    _isBlanco = false;
}

void LevelLoopController::PonPropioBlanco() {
    FondoEscenario* own = OwnPanel();
    if (Stage())
        if (FondoEscenario* previo = Stage()->GetPreviousEscenarioLoop()) previo->ResetSprite();
    if (own) SetPanelSprite(*own, _sprBlanco);
    // Runs before subScreen and _isPropioBlanco change, so the clones keep the current sub-screen
    // while the room itself gets the poles.
    PonBlancos();
    subScreen = SUBSCREEN_PALOS;
    if (own) SetSubScreen(*own, subScreen);
    _isPropioBlanco = true;
    QuitaTransPersonaja();
}

// The room and the panel before it take the clones' black look, and the room also their current
// sub-screen, so that it matches the corridor.
void LevelLoopController::PonPropioNegro() {
    FondoEscenario* own = OwnPanel();
    if (Stage())
        if (FondoEscenario* previo = Stage()->GetPreviousEscenarioLoop()) SetPanelSprite(*previo, _sprNegro);
    if (own) {
        SetPanelSprite(*own, _sprNegro);
        SetSubScreen(*own, subScreen);
    }
    PonNegros();
    _isPropioBlanco = false;
    QuitaTransPersonaja();
}

// Stops the blinking and fades both loops from their present volume to silence. The sources stay
// with the controller for a later Init.
void LevelLoopController::Exit() {
    ResetFlash();
    for (engine::AudioSource* source : {_audioSourceBlanco.get(), _audioSourceNegro.get()}) {
        if (!source) continue;
        Tweens()
            .Value<float>(
                source->lifeToken().get(), engine::Ref<engine::Object>(source), [source] { return source->volume(); },
                [source](const float& v) { source->setVolume(v); }, 0.0f, 1.0f)
            .SetUnscaled();
    }
}

// Kills a waiting return as well, so the clones stay in whichever colour the blink had given them.
// ExitLoop and EndLoop read IsBlanco afterwards to give the room that same colour.
void LevelLoopController::ResetFlash() {
    _timerEnabled = false;
    timeMiliSec = 0.0f;
    p1 = p2 = p3 = p4 = false;
    _delayCallFlash.Kill();
    QuitaFundido();
}

// Applies the current sub-screen again to each clone, which resets the buttons, poles and
// fragments it shows. The room's own panel is not touched.
void LevelLoopController::ResetSubScreenClones() {
    for (FondoEscenario* fondo : _nextFondos)
        if (fondo) SetSubScreen(*fondo, subScreen);
    QuitaTransPersonaja();
}

// The parameter hides the field of the same name, so a panel can get another set than the current
// one. Sub-screen 2 shows PulsadorLoopBola2 and the four Girar_lados objects and hides the other
// buttons, poles, limits and fragments. SUBSCREEN_NADA hides them all. A value outside the known
// ones leaves the panel as it is.
void LevelLoopController::SetSubScreen(FondoEscenario& panel, int subScreen) {
    if (subScreen < 0 || (subScreen > SUBSCREEN_FRAGMENTOS && subScreen != SUBSCREEN_NADA)) return;
    for (int k = 0; k < 3; ++k) {
        engine::GameObject* boton = Hijo(panel, kBotonesBola[k]);
        if (subScreen == k + 1)
            MuestraYResetea(boton);
        else
            Oculta(boton);
    }
    for (const char* name : kPalos) {
        if (subScreen == SUBSCREEN_PALOS)
            MuestraYResetea(Hijo(panel, name));
        else
            Oculta(Hijo(panel, name));
    }
    for (const char* name : kLimites) {
        if (subScreen == SUBSCREEN_PALOS)
            Muestra(Hijo(panel, name));
        else
            Oculta(Hijo(panel, name));
    }
    for (const char* name : kFragmentos) {
        if (subScreen == SUBSCREEN_FRAGMENTOS)
            MuestraYResetea(Hijo(panel, name));
        else
            Oculta(Hijo(panel, name));
    }
    for (const char* name : kGiros) {
        if (subScreen == SUBSCREEN_NADA)
            Oculta(Hijo(panel, name));
        else
            Muestra(Hijo(panel, name));
    }
}

// True from the third ball on; without data the answer is no, which keeps the loop closed.
bool LevelLoopController::BolasRecogidas() const {
    return _data && _data->ballsPicked > 2;
}

bool LevelLoopController::FragmentosRecogidos() const {
    return _data && _data->fragmentsPicked > 2;
}

// The number returned is ballsPicked, which EndLoop compares with 2.
int LevelLoopController::RecuerdosRecogidos() const {
    return _data ? _data->ballsPicked : 0;
}

void LevelLoopController::PickFragmentoClones(const std::string& /*sender*/) {
    // Counting stops at three, so fragmentsPicked does not go beyond it.
    if (!_data || FragmentosRecogidos()) return;
    ResetSubScreenClones();
    ++_data->fragmentsPicked;
}

void LevelLoopController::PaloBolaEnabledClones(const std::string& /*paloBola*/) {
    ResetSubScreenClones();
    PlayEffect(&SoundManager::sonidoPuzzleAciertaPosicion);
}

void LevelLoopController::PickBallClones(const std::string& ball) {
    spdlog::debug("Racogiendo bola de palo {}", ball);
    ResetSubScreenClones();
    if (!_data) return;
    bool* bola = nullptr;
    if (ball == kPalos[0])
        bola = &_data->bola1;
    else if (ball == kPalos[1])
        bola = &_data->bola2;
    else if (ball == kPalos[2])
        bola = &_data->bola3;
    // The flag makes each pole count once: taking PALO_LOOP_2 twice raises ballsPicked by one. A
    // name outside kPalos leaves the count alone.
    if (bola && !*bola) {
        *bola = true;
        ++_data->ballsPicked;
    }
    if (_data->ballsPicked <= 2) return;
    TodasLasBolas();
}

// Plays the scene after the third ball as a chain: the animation, a pause of 1 s, the flashback,
// then the voice, after whose length the buttons and the achievement come. A missing hook runs the
// next link directly, since the buttons disabled here are given back by the last one.
void LevelLoopController::TodasLasBolas() {
    Escenario* stage = Stage();
    if (stage) stage->ProgresoJuego().allBalls = true;
    spdlog::debug("Ya tenemos las 3, vams a ver que hacemos con ellas");
    Personaja* personaja = stage ? stage->personaja : nullptr;
    if (personaja) {
        personaja->SetSpeed(0.0f);
        personaja->Quieto(true);
        personaja->DisableButtons();
    }
    // The corridor holds still during the scene; trasFlashBack starts a fresh cycle.
    ResetFlash();

    // The hooks may call back after the room has gone, so each link checks this reference before
    // it goes on.
    engine::Ref<LevelLoopController> self(this);
    auto trasVoz = [self] {
        LevelLoopController* c = self.get();
        if (!c) return;
        Escenario* s = c->Stage();
        if (s && s->personaja) s->personaja->EnableButtons();
        PlatformManager::UnlockAchievement(LOGRO_BOLAS);
    };
    auto trasFlashBack = [self, trasVoz] {
        LevelLoopController* c = self.get();
        if (!c) return;
        c->StartParpadeoCounter();
        const float duracion = c->Stage() ? c->Stage()->VoiceOffLength(VOZ_BOLAS, true) : 0.0f;
        c->_pending.push_back(c->Tweens().DelayedCall(duracion, trasVoz));
    };
    auto flashBack = [self, trasFlashBack] {
        LevelLoopController* c = self.get();
        if (!c) return;
        Escenario* s = c->Stage();
        if (s && s->hooks.showFlashBack) {
            s->hooks.showFlashBack(FLASHBACK_BOLAS, trasFlashBack);
        } else {
            spdlog::warn("No interface to show flashback {}; the loop room goes on without it", FLASHBACK_BOLAS);
            trasFlashBack();
        }
    };
    auto trasAnimacion = [self, flashBack] {
        if (LevelLoopController* c = self.get()) c->_pending.push_back(c->Tweens().DelayedCall(1.0f, flashBack));
    };
    if (stage && stage->hooks.animaBolasFinal) {
        stage->hooks.animaBolasFinal(trasAnimacion);
    } else {
        spdlog::warn("No interface to animate the final balls; the loop room goes on without it");
        trasAnimacion();
    }
}

// The tweens are killed first, because a fade begun by Exit would go on changing the volume of a
// source already handed back. The reference is emptied last, which makes a second call do nothing.
void LevelLoopController::ReleaseSources() {
    for (auto* ref : {&_audioSourceBlanco, &_audioSourceNegro}) {
        engine::AudioSource* source = ref->get();
        if (!source) continue;
        scene().engine().Use<engine::Tweener>().Kill(*source);
        source->Stop();
        source->setClip(nullptr);
        SoundManager::returnAudioSource(source);
        *ref = nullptr;
    }
}

void LevelLoopController::OnDestroy() {
    // The panels may be going with the controller: nothing of theirs to restore.
    for (engine::TweenHandle& h : _fundidos) h.Kill();
    _fundidos.clear();
    // Must be empty before ResetFlash, whose QuitaFundido would otherwise set colours on these
    // panels.
    _nextFondos.clear();
    ReleaseSources();
    ResetFlash();
    for (engine::TweenHandle& h : _pending) h.Kill();
    _pending.clear();
}

// ---- The stage's side ----

void LevelLoopController::EnterLoop(Escenario& stage, FondoData& fondoDataParent, bool isFirst) {
    Escenario* const s = &stage;
    if (s->enLoop) return;
    spdlog::info("EnterLoop");
    if (fondoDataParent.loopData.size() != 1) {
        // A corridor of clones of a plain panel would have no controller to let the character out.
        spdlog::error("Panel {} is no loop room; the character does not enter a loop", fondoDataParent.id);
        return;
    }
    LevelLoopController* controller = s->LoopController();
    // The build-up is shown step by step until the three balls are picked; after that the corridor
    // changes at once.
    const bool staged = !controller || !controller->BolasRecogidas();

    FondoEscenario* loopRoom = nullptr;
    for (FondoEscenario* fondo : s->_fondos)
        if (fondo->Id() == fondoDataParent.id) {
            loopRoom = fondo;
            break;
        }
    if (!loopRoom) {
        // Entering a loop whose room is not built would leave the stage inside a loop of nothing.
        spdlog::error("The loop room {} is not in the panel window; the character stays outside it",
                      fondoDataParent.id);
        return;
    }
    // Set after both checks have passed, so a refused entry leaves the stage's loop fields as they
    // were.
    s->enLoop = true;
    s->escenarioLoop = loopRoom;
    const int a = s->WindowPosition(loopRoom);
    const int n = static_cast<int>(s->_fondos.size());
    // Kept now because the first step overwrites that panel with a clone.
    s->escenarioLoopNextData = a + 1 < n ? s->_fondos[a + 1]->Data() : nullptr;
    const int orden = loopRoom->Orden();
    FondoData* data = loopRoom->Data();

    // Runs after the last clone is built, since Init collects the corridor and paints it.
    auto acaba = [s] {
        s->CheckFondosOrder();
        if (LevelLoopController* loop = s->LoopController()) loop->Init();
    };
    if (a + 1 >= n) {
        acaba();
        return;
    }
    s->_loopPending.clear();
    // Each step turns one more panel into a clone and moves the real next panel one place further.
    // With 5 panels and the room at 1, step 1 makes 2 a clone at depth 20 and puts the next panel
    // at 3, step 2 clones 3 and puts it at 4, and step 3 clones 4 and finishes. Staged, they come
    // at 0.25, 0.5 and 0.75 s. The clones share the room's order.
    for (int c = 1; a + c < n; ++c) {
        const int i = a + c;
        auto paso = [s, i, n, orden, data, acaba, staged, isFirst] {
            if (staged && isFirst) PlayAparecerEscenarios(*s);
            // The window may have become smaller while the step waited.
            if (i >= static_cast<int>(s->_fondos.size())) return;
            FondoEscenario* fondo = s->_fondos[i];
            fondo->DoReset();
            fondo->Init(*s, orden, 10.0f * static_cast<float>(i), data, true);
            if (i == n - 1) {
                acaba();
            } else if (s->escenarioLoopNextData) {
                FondoEscenario* siguiente = s->_fondos[i + 1];
                siguiente->DoReset();
                siguiente->Init(*s, orden + 1, 10.0f * static_cast<float>(i + 1), s->escenarioLoopNextData, true);
            }
        };
        if (staged && isFirst)
            s->_loopPending.push_back(s->scene().engine().Use<engine::Tweener>().DelayedCall(0.25f * c, paso));
        else
            paso();
    }
}

void LevelLoopController::ExitLoop(Escenario& stage) {
    Escenario* const s = &stage;
    if (!s->enLoop) return;
    spdlog::info("ExitLoop");
    LevelLoopController* controller = s->LoopController();
    // A black room does not let the character out: the position moves on by 2, the blinking starts
    // again and enLoop stays set.
    if (controller && !controller->IsBlancoPropio()) {
        spdlog::info("ExitLoop IsPropioBlanco false");
        controller->ResetFlash();
        // Whatever the log text says, the test is for ESPALDAS. In that case the room takes the
        // colour the clones show now.
        if (s->personaja && s->personaja->Posicion() == Personaja::ESPALDAS) {
            spdlog::info("ExitLoop IsPropioBlanco false FRENTE");
            if (controller->IsBlanco()) {
                spdlog::info("ExitLoop IsPropioBlanco false FRENTE isBlanco");
                controller->PonPropioBlanco();
            } else {
                spdlog::info("ExitLoop IsPropioBlanco false FRENTE isNegro");
                controller->PonPropioNegro();
            }
        }
        s->SetZ(s->Z() + 2.0f);
        s->UpdatePrimerPlano();
        s->CheckFondosOrder();
        s->SetScales();
        controller->StartParpadeoCounter();
        return;
    }
    spdlog::info("ExitLoop IsPropioBlanco");
    s->enLoop = false;

    const bool staged = !controller || !controller->BolasRecogidas();
    // The character stands still with its buttons off while the corridor is taken down in steps;
    // olvida gives them back on each way out.
    if (staged && s->personaja) {
        s->personaja->SetSpeed(0.0f);
        s->personaja->Quieto(true);
        s->personaja->DisableButtons();
    }
    const int f = s->WindowPosition(s->escenarioLoop);
    const int n = static_cast<int>(s->_fondos.size());
    // Must come last: the steps still read escenarioLoopNextData, and escenarioLoop is needed for
    // the order below.
    auto olvida = [s, staged] {
        s->CheckFondosOrder();
        s->escenarioLoop = nullptr;
        s->escenarioLoopNextData = nullptr;
        if (staged && s->personaja) s->personaja->EnableButtons();
    };
    // Without a position in the window there is no telling which panels are clones, so the loop's
    // fields are just let go.
    if (f < 0) {
        spdlog::error("The loop room left the panel window; the corridor is rebuilt as it stands");
        olvida();
        return;
    }
    // The panel before the room may still carry the black picture of PonPropioNegro.
    if (f > 0) s->_fondos[f - 1]->ResetSprite();
    if (controller) controller->Exit();
    if (f + 1 >= n) {
        olvida();
        return;
    }
    const int orden = s->escenarioLoop->Orden();
    s->_loopPending.clear();
    int b = 1;
    // Goes from the far end towards the room, the reverse of EnterLoop. With 5 panels and the room
    // at 1, panel 4 gets order + 3 and the next panel shows at 3; then 3 gets order + 2 and it
    // shows at 2; then 2 gets order + 1 for good and olvida runs.
    for (int i = n - 1; i > f; --i, ++b) {
        auto paso = [s, i, f, orden, staged, olvida] {
            if (staged) PlayAparecerEscenarios(*s);
            const int o = orden + (i - f);
            FondoEscenario* fondo = s->_fondos[i];
            fondo->DoReset();
            if (FondoData* data = s->GetDataAtOrder(o))
                fondo->Init(*s, o, 10.0f * static_cast<float>(i), data, false);
            else
                spdlog::error("No panel of order {} after the loop room", o);
            if (i == f + 1) {
                olvida();
            } else if (s->escenarioLoopNextData) {
                FondoEscenario* previo = s->_fondos[i - 1];
                previo->DoReset();
                previo->Init(*s, orden + 1, 10.0f * static_cast<float>(i - 1), s->escenarioLoopNextData, false);
            }
        };
        if (staged)
            s->_loopPending.push_back(s->scene().engine().Use<engine::Tweener>().DelayedCall(0.25f * b, paso));
        else
            paso();
    }
}

void LevelLoopController::EndLoop(Escenario& stage) {
    Escenario* const s = &stage;
    if (!s->escenarioLoop || s->_endingLoop || !s->enLoop) return;
    spdlog::info("EndLoop");
    // Moving the stage below may lead back here; a nested call returns at once.
    s->_endingLoop = true;
    LevelLoopController* controller = s->LoopController();
    // The way forward opens when the room and the clones are both white and three balls are
    // picked. During a black blink the character is still sent back.
    if (controller && controller->IsBlanco() && controller->IsBlancoPropio() && controller->RecuerdosRecogidos() > 2) {
        spdlog::info("EndLoop   para fuera");
        s->enLoop = false;
        const int a = s->WindowPosition(s->escenarioLoop);
        controller->Exit();
        const int orden = s->escenarioLoop->Orden();
        // Puts the real panels back in one go, without steps or sound. With the room at 2 and of
        // order 7, panel 3 gets order 8 at depth 30. A room outside the window, at -1, skips the
        // loop.
        for (int i = 1; a >= 0 && a + i < static_cast<int>(s->_fondos.size()); ++i) {
            FondoEscenario* fondo = s->_fondos[a + i];
            fondo->DoReset();
            if (FondoData* data = s->GetDataAtOrder(orden + i))
                fondo->Init(*s, orden + i, 10.0f * static_cast<float>(a + i), data, false);
            else
                spdlog::error("No panel of order {} after the loop room", orden + i);
        }
        s->CheckFondosOrder();
        s->escenarioLoop = nullptr;
        s->escenarioLoopNextData = nullptr;
    } else {
        spdlog::info("EndLoop   no puede salir");
        if (controller) {
            controller->ResetFlash();
            // The room takes the colour the clones show before the position goes back by 2, so the
            // corridor seems to go on without end.
            if (controller->IsBlanco())
                controller->PonPropioBlanco();
            else
                controller->PonPropioNegro();
        }
        s->SetZ(s->Z() - 2.0f);
        s->UpdatePrimerPlano();
        s->CheckFondosOrder();
        s->SetScales();
        if (controller) controller->StartParpadeoCounter();
    }
    s->_endingLoop = false;
}
