/*
 * Builds a door from its record, keeps the latest report of each sender, and turns the reports
 * into opening and closing tweens. Init must run before anything else has an effect, since the
 * other entry points return early while _data is null. Reports enter through TriggerPuerta, are
 * stored in _triggers and judged by CheckTriggers, which calls Abre or Cierra; messages by name
 * reach those two directly. The open or closed state lives in the record's cerrada flag, changed
 * when a motion starts rather than when it ends, so later calls during the motion already see the
 * new state.
 */
#include "objects/ObjetoPuerta.h"

#include <spdlog/spdlog.h>

#include "app/PlatformManager.h"
#include "app/RotationQuarter.h"
#include "app/UserData.h"
#include "audio/SoundManager.h"
#include "character/Personaja.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "objects/EscenarioObjetos.h"
#include "objects/ObjetoControladorPuertaPulpo.h"
#include "objects/ObjetoControladorTriangulos.h"
#include "objects/ObjetoInterruptorLuz.h"
#include "stage/CameraController.h"
#include "stage/PuzzleData.h"

namespace {

const std::string kElementos = "Escenarios/elementos/";
// Distance of each side leaf from the door's centre; the left leaf uses the same values negated,
// so closed is 2.2 and -2.2, open is 8 and -8.
constexpr float kLeafClosedX = 2.2f;
constexpr float kLeafOpenX = 8.0f;
constexpr float kClosedY = -0.2f;
// Depth ahead of the character beyond which a first opening is shown by a glide; exactly 3 still
// counts as near.
constexpr float kFarDoor = 3.0f;
constexpr float kShakeTime = 2.0f;
constexpr float kShakeStrength = 0.25f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeDelayInMove = 0.75f;

// Null when no engine is current. Callers must then finish their state changes without a tween, or
// a door would stay marked as moving.
engine::Tweener* Tweens() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->Use<engine::Tweener>() : nullptr;
}

// Compares the squared length, so vectors shorter than about 0.00001 count as zero: (0, 0,
// 0.000001) gives 1e-12, below 1e-10. Init reads such a vector in the record as "not given" and
// keeps its default.
bool IsZero(const glm::vec3& v) {
    return glm::dot(v, v) < 1e-10f;
}

}  // namespace

// The handlers take a name or puzzle id and leave the filtering to the methods they call, so a
// message meant for another door changes nothing here. They capture this, so they must not be run
// after the component is gone.
ObjetoPuerta::ObjetoPuerta(engine::GameObject& owner) : engine::Behaviour(owner) {
    OnMessage("TurnOnObject", [this](const std::string& n) { TurnOnObject(n); });
    OnMessage("TurnOffObject", [this](const std::string& n) { TurnOffObject(n); });
    OnMessage("Puzzle1On", [this](const std::string& id) { Puzzle1On(id); });
    OnMessage("Puzzle2On", [this](const std::string& id) { Puzzle2On(id); });
}

ObjetoPuerta::~ObjetoPuerta() = default;

// ---- Building ----

void ObjetoPuerta::Init(PuertaData& data, int orderParent) {
    // The record is kept by address and written to by Abre and Cierra, so it must outlive the
    // door, and a rebuilt door finds the state its predecessor left.
    _data = &data;
    _ordenParent = orderParent;
    _triggers.clear();
    gameObject().setName(data.name);
    const bool pulpo = data.name == NOMBRE_PUERTA_PULPO;

    // The 3D source comes from the sound manager and goes back to it in OnDestroy. Its clip plays
    // from the start for a door that is closed; an open one is left silent here.
    if (engine::AudioSource* source = (servicios.sonido ? servicios.sonido->getAudioSource3D() : nullptr)) {
        auto* clips = (servicios.sonido ? servicios.sonido->SonidosObjetos() : nullptr);
        auto clip = clips ? clips->getAudioIfExists(data.audioClipKey) : nullptr;
        source->setClip(clip);
        source->setLoop(data.audioLoop);
        source->gameObject().setName(data.name);
        if (data.cerrada && clip) source->Play();
        _audioSource = source;
    }

    transform().setLocalPosition({0.0f, kClosedY, 1.0f});
    // The leaves are children and inherit this scale: a closed leaf at 2.2 sits 2.42 from the
    // door's centre in the parent's units.
    transform().setLocalScale(glm::vec3(data.cierre == PuertaData::CIERRE::LADOS ? 1.1f : 1.0f));

    auto* own = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!own) own = &gameObject().AddComponent<engine::SpriteRenderer>();
    if (data.cierre == PuertaData::CIERRE::LADOS) {
        // This name differs from NOMBRE_PUERTA_PULPO, so the pulpo flag is not set for the door
        // whose leaves sit at height 0.
        const float y = data.name == "PUERTA_PUZZLE_PULPO" ? 0.0f : 0.2f;
        const float x = data.cerrada ? kLeafClosedX : kLeafOpenX;
        // The two leaves do the drawing, so the door's own renderer must show nothing between
        // them.
        own->setSprite(nullptr);
        puertaDer = &MakeLeaf("puerta_der", x, y, data.spriteNormal);
        puertaIzq = &MakeLeaf("puerta_izq", -x, y, data.spriteNormalDos);
    } else {
        SetSprite(*own, data.spriteNormal);
        own->setMaskInteraction(engine::MaskInteraction::None);
        own->setEnabled(true);
        // The record's position and scale replace the defaults set above, and the open pose that
        // follows is applied on top of them. Reversing the order would put a saved open door back
        // at its closed height or size.
        if (!IsZero(data.lposvector)) transform().setLocalPosition(data.lposvector);
        if (!IsZero(data.lscalvector)) transform().setLocalScale(data.lscalvector);
        if (!data.cerrada) {
            if (data.cierre == PuertaData::CIERRE::ESCALA) {
                transform().setLocalScale(glm::vec3(30.0f));
                // An open ESCALA door is hidden, matching the end of the opening tween in Abre;
                // Cierra enables the renderer again.
                own->setEnabled(false);
            } else if (data.cierre == PuertaData::CIERRE::ARRIBA) {
                // Only the height changes, so an x or z taken from lposvector survives.
                glm::vec3 p = transform().localPosition();
                p.y = pulpo ? Y_MAX_CIERRE_ARRIBA_PULPO : Y_MAX_CIERRE_ARRIBA;
                transform().setLocalPosition(p);
            }
        }
    }
    // Runs after lposvector has been applied, because that vector may carry another depth.
    if (pulpo) {
        glm::vec3 p = transform().localPosition();
        p.z = 1.0f;
        transform().setLocalPosition(p);
    }

    _puzzleData = nullptr;
    EscenarioObjetos* e = servicios.escenario;
    if (!data.puzzleAsociado.empty()) {
        _puzzleData = e ? e->GetPuzzleData(data.puzzleAsociado) : nullptr;
        if (!_puzzleData) spdlog::warn("Puerta {}: no puzzle named {}", data.name, data.puzzleAsociado);
        // Markers exist for rotation puzzles alone. For other puzzles puzz1 and puzz2 stay null,
        // which Puzzle1On, Puzzle2On and SetMarkersActive test for.
        if (_puzzleData && _puzzleData->type == PuzzleData::TYPE::ROTATION) {
            // The markers ride on the leaves; a door of one piece carries them itself.
            engine::GameObject& der = puertaDer ? *puertaDer : gameObject();
            engine::GameObject& izq = puertaIzq ? *puertaIzq : gameObject();
            puzz1 = &MakeMarker(der, "puzz1", 0.75f, _puzzleData->solved1, _puzzleData->pos1On, _puzzleData->pos1Off,
                                !data.cerrada);
            puzz2 = &MakeMarker(izq, "puzz2", -0.75f, _puzzleData->solved2, _puzzleData->pos2On, _puzzleData->pos2Off,
                                !data.cerrada);
        }
    }

    // Picks up what the named objects reported before this door was built. A name with no status
    // yet is left out of _triggers instead of being stored as false, a difference CheckTriggers
    // relies on for triggerOff.
    if (e) {
        const auto& states = e->ObjectsStatus();
        for (const auto* list : {&data.triggerOn, &data.triggerOff})
            for (const std::string& name : *list)
                if (auto it = states.find(name); it != states.end()) AddTrigger(name, it->second);
    }

    if (data.name == NOMBRE_PUERTA_TRIANGULOS) {
        // The triangle controller decides when this door opens.
        _sinControlador = false;
        // An existing controller is reused, so a repeated Init does not add a second one. The
        // return below skips CheckTriggers, which could otherwise open or close the door by the
        // record's lists at build time.
        auto* controlador = gameObject().GetComponent<ObjetoControladorTriangulos>();
        if (!controlador) controlador = &gameObject().AddComponent<ObjetoControladorTriangulos>();
        controlador->servicios = servicios;
        controlador->Init(data);
        return;
    }
    if (pulpo) {
        // The face-door controller follows the face triggers and opens the door itself.
        _sinControlador = false;
        auto* controlador = gameObject().GetComponent<ObjetoControladorPuertaPulpo>();
        if (!controlador) controlador = &gameObject().AddComponent<ObjetoControladorPuertaPulpo>();
        controlador->servicios = servicios;
        controlador->Init(data);
        return;
    }
    _sinControlador = false;
    // Brings the saved state into line with the reports: a closed door whose conditions hold
    // opens, an open one whose conditions fail closes. A door without trigger lists keeps its
    // saved state.
    CheckTriggers(true);
}

// The returned object is a child of the door; Init keeps it in a Ref, and Abre and Cierra later
// move it along its local x.
engine::GameObject& ObjetoPuerta::MakeLeaf(const char* name, float x, float y, const std::string& sprite) {
    engine::GameObject& leaf = gameObject().CreateChild(name);
    leaf.transform().setLocalPosition({x, y, 0.0f});
    leaf.transform().setLocalScale(glm::vec3(1.0f));
    auto& renderer = leaf.AddComponent<engine::SpriteRenderer>();
    SetSprite(renderer, sprite);
    renderer.setMaskInteraction(engine::MaskInteraction::None);
    return leaf;
}

// hideWhenOpen is given as "the door is open now" and acts once, at creation. From then on
// SetMarkersActive shows and hides the marker as the door moves.
engine::GameObject& ObjetoPuerta::MakeMarker(engine::GameObject& parent, const char* name, float x, bool solved,
                                             const std::string& onSprite, const std::string& offSprite,
                                             bool hideWhenOpen) {
    engine::GameObject& marker = parent.CreateChild(name);
    marker.transform().setLocalPosition({x, 0.0f, 0.0f});
    marker.transform().setLocalScale(glm::vec3(1.0f));
    auto& renderer = marker.AddComponent<engine::SpriteRenderer>();
    renderer.setSortingOrder(1);
    renderer.setMaskInteraction(engine::MaskInteraction::None);
    SetSprite(renderer, solved ? onSprite : offSprite);
    if (hideWhenOpen) marker.SetActive(false);
    return marker;
}

// The path is relative to kElementos. An empty path, or no current engine, clears the renderer's
// sprite instead of leaving the old one.
void ObjetoPuerta::SetSprite(engine::SpriteRenderer& renderer, const std::string& path) {
    std::shared_ptr<engine::Sprite> sprite;
    engine::Engine* e = engine::Engine::Current();
    if (e && !path.empty()) sprite = e->Use<engine::Resources>().Load<engine::Sprite>(kElementos + path);
    renderer.setSprite(std::move(sprite));
}

// ---- Reports ----

void ObjetoPuerta::TriggerPuerta(const TriggerPuertaParameters& param) {
    if (!_data || param.target != _data->name) return;
    // The triangle door's reports belong to its controller.
    if (auto* controlador = gameObject().GetComponent<ObjetoControladorTriangulos>()) {
        // The report is handed over whole and not written to this door's _triggers.
        controlador->TriggerPuerta(param);
        return;
    }
    AddTrigger(param);
    if (_sinControlador) return;
    CheckTriggers(false);
}

void ObjetoPuerta::AddTrigger(const std::string& sender, bool status) {
    // One entry per sender, the last report winning: on followed by off leaves off. Storing alone
    // does not move the door; CheckTriggers has to follow.
    _triggers[sender] = status;
}

void ObjetoPuerta::AddTrigger(const TriggerPuertaParameters& param) {
    AddTrigger(param.sender, param.status);
}

// Every triggerOn name must have reported true and no triggerOff name may have reported true. With
// A and B in triggerOn and C in triggerOff, A on alone keeps the door shut; A and B on open it
// even if C is silent; C turning on closes it again. With both lists empty the method leaves the
// door alone, so one worked by name is not shut here.
void ObjetoPuerta::CheckTriggers(bool init) {
    if (!_data || (_data->triggerOn.empty() && _data->triggerOff.empty())) return;
    bool ok = true;
    for (const std::string& name : _data->triggerOn) {
        auto it = _triggers.find(name);
        // A missing report counts as off for this list.
        ok = ok && it != _triggers.end() && it->second;
    }
    // A triggerOff sender that never reported does not hold the door.
    for (const std::string& name : _data->triggerOff) {
        auto it = _triggers.find(name);
        if (it != _triggers.end()) ok = ok && !it->second;
    }
    // Without the empty test, a door that has only triggerOff names would open before anything had
    // reported.
    if (ok && !_triggers.empty()) {
        if (_data->cerrada) Abre(init, nullptr);
    } else if (!_data->cerrada) {
        Cierra(init);
    }
}

// ---- Motions ----

void ObjetoPuerta::KillMotion() {
    // Run before each new motion. An opening left running beside a closing would pull the same
    // transform the other way, and its completion would write cerrada back to false.
    _tweenerPuerta.Kill();
    _tweenerPuertaIzq.Kill();
    _tweenerPuerta = {};
    _tweenerPuertaIzq = {};
}

// Order matters: the first opening is noted, the record is marked open, the staging starts, and
// then the door's own tween begins. init withholds the sound and the achievement but not the
// staging or the shake.
void ObjetoPuerta::Abre(bool init, std::function<void()> onComplete) {
    if (!_data) return;
    if (!_data->cerrada && !init) return;
    // Taken before abriertaPrimeraVez is set further down; the staging, the sound and the
    // achievements all depend on the old value.
    const bool first = !_data->abriertaPrimeraVez;
    _data->cerrada = false;

    EscenarioObjetos* e = servicios.escenario;
    if (first) {
        // During a teleport the character and camera are not taken over for a staging; a delayed
        // shake is all that marks the opening.
        if (e && !e->Teletransporting()) {
            StageFirstOpening(std::move(onComplete));
        } else if (engine::Tweener* tweens = Tweens()) {
            tweens->DelayedCall(kShakeDelayInMove, [e] { ObjetoPuerta::ShakeCamera(e); });
        }
    }
    if (!init && servicios.sonido) servicios.sonido->OnOpenDoor(this, first);
    if (first && !init) {
        if (_data->name == "PUERTA_7")
            PlatformManager::UnlockAchievement(PlatformManager::Achievement::NEW_ACHIEVEMENT_1_0);
        else if (_data->name == "Puerta_Ojo")
            PlatformManager::UnlockAchievement(PlatformManager::Achievement::NEW_ACHIEVEMENT_1_1);
    }

    _data->abriertaPrimeraVez = true;
    KillMotion();
    _animando = true;
    engine::Tweener* tweens = Tweens();
    // The tween can finish after the door is destroyed, so its callbacks go through this reference
    // and stop when it is empty.
    engine::Ref<ObjetoPuerta> self(this);
    auto done = [self] {
        if (!self) return;
        self->_data->cerrada = false;
        self->_animando = false;
    };
    const bool pulpo = _data->name == NOMBRE_PUERTA_PULPO;
    switch (_data->cierre) {
        case PuertaData::CIERRE::LADOS:
            if (tweens && puertaDer && puertaIzq) {
                _tweenerPuertaIzq =
                    tweens->MoveLocalAxis(puertaIzq->transform(), 0, -kLeafOpenX, 1.0f).SetEase(engine::Ease::InCubic);
                // Both leaves take one second, so the completion on the right one alone serves for
                // the pair.
                _tweenerPuerta = tweens->MoveLocalAxis(puertaDer->transform(), 0, kLeafOpenX, 1.0f)
                                     .SetEase(engine::Ease::InCubic)
                                     .OnComplete(done);
            } else {
                done();
            }
            break;
        case PuertaData::CIERRE::ESCALA:
            if (tweens) {
                // The door grows to twenty times its size and is hidden only once the growth ends;
                // hiding it earlier would cut the motion off.
                _tweenerPuerta = tweens->Scale(transform(), glm::vec3(20.0f), 1.5f)
                                     .SetEase(engine::Ease::InExpo)
                                     .OnComplete([self, done] {
                                         if (!self) return;
                                         if (auto* r = self->gameObject().GetComponent<engine::SpriteRenderer>())
                                             r->setEnabled(false);
                                         done();
                                     });
            } else {
                done();
            }
            break;
        case PuertaData::CIERRE::ARRIBA:
            if (tweens) {
                // Axis 1 is y; the side leaves above use axis 0, x.
                _tweenerPuerta =
                    tweens->MoveLocalAxis(transform(), 1, pulpo ? Y_MAX_CIERRE_ARRIBA_PULPO : Y_MAX_CIERRE_ARRIBA, 1.5f)
                        .SetEase(engine::Ease::InCubic)
                        .OnComplete(done);
            } else {
                done();
            }
            break;
        default:
            // ABAJO, DERECHA, IZQUIERDA: the state changes without a motion.
            done();
            break;
    }
    // The markers vanish as the opening starts, without waiting for the tween.
    SetMarkersActive(false);
}

// Unlike Abre there is no early return for a door already in the wanted state: closing a closed
// door restarts the motion, though silently.
void ObjetoPuerta::Cierra(bool init) {
    if (!_data) return;
    // Must come before cerrada is set to true below, since the old value tells whether there is
    // anything to be heard closing.
    if (!init && !_data->cerrada && servicios.sonido) servicios.sonido->OnCloseDoor(this);
    KillMotion();
    _animando = true;
    _data->cerrada = true;
    engine::Tweener* tweens = Tweens();
    engine::Ref<ObjetoPuerta> self(this);
    auto done = [self] {
        if (!self) return;
        self->_data->cerrada = true;
        self->_animando = false;
    };
    switch (_data->cierre) {
        case PuertaData::CIERRE::LADOS:
            if (tweens && puertaDer && puertaIzq) {
                _tweenerPuertaIzq = tweens->MoveLocalAxis(puertaIzq->transform(), 0, -kLeafClosedX, 0.75f)
                                        .SetEase(engine::Ease::OutBounce);
                _tweenerPuerta = tweens->MoveLocalAxis(puertaDer->transform(), 0, kLeafClosedX, 0.75f)
                                     .SetEase(engine::Ease::OutBounce)
                                     .OnComplete(done);
            } else {
                done();
            }
            break;
        case PuertaData::CIERRE::ESCALA:
            // The opening left the renderer disabled, so it is enabled before the shrinking starts
            // or the motion would not be seen.
            if (auto* r = gameObject().GetComponent<engine::SpriteRenderer>()) r->setEnabled(true);
            if (tweens) {
                _tweenerPuerta =
                    tweens->Scale(transform(), glm::vec3(1.0f), 0.75f).SetEase(engine::Ease::OutExpo).OnComplete(done);
            } else {
                done();
            }
            break;
        case PuertaData::CIERRE::ARRIBA:
            if (tweens) {
                _tweenerPuerta = tweens->MoveLocalAxis(transform(), 1, kClosedY, 0.75f)
                                     .SetEase(engine::Ease::OutBounce)
                                     .OnComplete(done);
            } else {
                done();
            }
            break;
        default:
            done();
            break;
    }
    SetMarkersActive(true);
}

void ObjetoPuerta::SetMarkersActive(bool active) {
    if (puzz1) puzz1->SetActive(active);
    if (puzz2) puzz2->SetActive(active);
}

// ---- The first opening's staging ----

void ObjetoPuerta::StageFirstOpening(std::function<void()> onComplete) {
    // Chooses between glide and camera zoom by how far the door lies ahead of the character. Both
    // branches use the stage and the character without testing them again, so the check here is
    // their precondition.
    EscenarioObjetos* e = servicios.escenario;
    Personaja* p = e ? e->Character() : nullptr;
    if (!p) {
        spdlog::warn("Puerta {}: no character to show the first opening to", _data->name);
        return;
    }
    // With posZ 1 on panel 4 this gives 1 + 8 - 3 = 6, half a unit beyond GlobalZ's 5.5. A
    // character at 2 is 4 away and gets the glide; one at 3.5 is 2.5 away and gets the zoom. A
    // door behind the character gives a negative distance and also counts as near.
    const float zz = _data->posZ + 2.0f * float(_ordenParent) - 3.0f;
    const float z0 = p->z;
    if (zz - z0 > kFarDoor)
        StageFarDoor(zz, z0, std::move(onComplete));
    else
        StageNearDoor(std::move(onComplete));
}

// The glide there and back outlives the door (its panel is rebuilt on the way), so nothing here
// holds the door: only the stage, the character and the camera, each checked when used.
void ObjetoPuerta::StageFarDoor(float zz, float z0, std::function<void()> onComplete) {
    // The lambdas below are written in reverse order of running: Hide, glide to zz, arrived, a
    // wait of 1.5, glide back to z0, back, Show, shown. Each step is started by the end of the one
    // before, so a step that drops its callback would leave the buttons disabled and the zoom off.
    EscenarioObjetos* e = servicios.escenario;
    engine::Ref<Personaja> personaja(e->Character());
    personaja->DisableButtons();
    personaja->Quieto(true);
    auto setZoom = [e](bool on) {
        if (EscenarioObjetos* s = e)
            if (CameraController* c = s->Camara()) c->zoomEnabled = on;
    };
    // The single end of the sequence, reached also when the character is gone by the time of the
    // return; it undoes the locks and then tells the opener.
    auto shown = [personaja, setZoom, onComplete] {
        if (personaja) personaja->EnableButtons();
        setZoom(true);
        if (onComplete) onComplete();
    };
    auto back = [e, personaja, shown] {
        EscenarioObjetos* s = e;
        if (!personaja || !s) return shown();
        // Light switches under the feet have had their step: they are not pressed again on arrival.
        const Bounds feet = personaja->GetFeetBounds();
        const int rotacion = s->Rotacion();
        for (ObjetoBoton* b : s->BotonesCercanos()) {
            auto* luz = dynamic_cast<ObjetoInterruptorLuz*>(b);
            if (luz && luz->IsInit() && luz->Rotacion() == rotacion && luz->GetBounds().Intersects(feet))
                luz->dentro = true;
        }
        personaja->Show(shown, 0.5f);
    };
    auto arrived = [e, z0, back] {
        engine::Tweener* tweens = Tweens();
        // Without a tweener there is no wait and no glide back, but the sequence still reaches its
        // end.
        if (!tweens) return back();
        tweens->DelayedCall(
            1.5f,
            [e, z0, back] {
                if (EscenarioObjetos* s = e)
                    s->GoToZ(z0, back, false, RotationQuarter::ROT_NINGUNA);
            },
            true);
    };
    personaja->Hide(
        [e, zz, setZoom, arrived] {
            setZoom(false);
            if (EscenarioObjetos* s = e)
                s->GoToZ(zz, arrived, false, RotationQuarter::ROT_NINGUNA);
        },
        0.5f);
}

// Zooms to size 2.5 in 1.5 seconds and back to the former size in 2.5, four seconds in all, while
// the door's own tween runs alongside.
void ObjetoPuerta::StageNearDoor(std::function<void()> onComplete) {
    EscenarioObjetos* e = servicios.escenario;
    engine::Ref<Personaja> personaja(e->Character());
    CameraController* controller = e->Camara();
    engine::Camera* camera = controller ? controller->camara() : nullptr;
    personaja->DisableButtons();
    personaja->Quieto(true);
    engine::Tweener* tweens = Tweens();
    // Nothing would ever complete to release the character here, so the buttons are given back at
    // once. onComplete then runs inside Abre, before the door's tween has been created.
    if (!camera || !tweens) {
        spdlog::warn("Puerta {}: no camera to shake for the first opening", _data->name);
        personaja->EnableButtons();
        if (onComplete) onComplete();
        return;
    }
    engine::Ref<CameraController> zoom(controller);
    engine::Ref<engine::Camera> cam(camera);
    // Read before the zoom starts, as it is the size to return to.
    const float s0 = camera->orthographicSize();
    // Stays off until finish, so that the controller's zoom is not enabled while the two size
    // tweens run.
    controller->zoomEnabled = false;
    ShakeCamera(e);
    tweens->CameraSize(*camera, 2.5f, 1.5f).OnComplete([e, personaja, zoom, cam, s0, onComplete] {
        // An open puzzle also keeps the buttons disabled here, whoever opened the door.
        EscenarioObjetos* s = e;
        // An opener that goes on after the opening (the face door) gives the control back itself:
        // handing it over here would let the player turn rings that its next step turns again.
        if (personaja && !onComplete && !(s && s->InPuzzle())) personaja->EnableButtons();
        auto finish = [zoom, onComplete] {
            if (zoom) zoom->zoomEnabled = true;
            if (onComplete) onComplete();
        };
        engine::Tweener* t = Tweens();
        // If the camera has gone meanwhile, the zoom back is skipped but the controller's zoom and
        // onComplete still get their turn.
        if (!cam || !t) return finish();
        t->CameraSize(*cam, s0, 2.5f).OnComplete(finish);
    });
}

// Static and given the stage, so the delayed call in Abre can run it without the door. The
// player's camera shake setting is tested here, which covers both callers.
void ObjetoPuerta::ShakeCamera(EscenarioObjetos* e) {
    CameraController* controller = e ? e->Camara() : nullptr;
    engine::Camera* camera = controller ? controller->camara() : nullptr;
    engine::Tweener* tweens = Tweens();
    if (!camera || !tweens || !e->Ajustes().cameraShake) return;
    // The strength has no z part, so the camera keeps its depth while it shakes.
    tweens->Shake(camera->transform(), kShakeTime, glm::vec3(kShakeStrength, kShakeStrength, 0.0f), kShakeVibrato, true)
        .SetEase(engine::Ease::Linear);
}

// ---- Names and puzzles ----

void ObjetoPuerta::TurnOnObject(const std::string& objName) {
    // A door already open ignores the call, so repeated messages do not restart its motion.
    if (_data && objName == _data->name && _data->cerrada) Abre(false, nullptr);
}

void ObjetoPuerta::TurnOffObject(const std::string& objName) {
    if (_data && objName == _data->name) Cierra(false);
}

void ObjetoPuerta::Puzzle1On(const std::string& idPuzz) {
    // Swaps the marker's picture only; it neither marks the puzzle solved nor opens the door.
    if (!puzz1 || !_puzzleData || _puzzleData->id != idPuzz) return;
    if (auto* r = puzz1->GetComponent<engine::SpriteRenderer>()) SetSprite(*r, _puzzleData->pos1On);
}

void ObjetoPuerta::Puzzle2On(const std::string& idPuzz) {
    if (!puzz2 || !_puzzleData || _puzzleData->id != idPuzz) return;
    if (auto* r = puzz2->GetComponent<engine::SpriteRenderer>()) SetSprite(*r, _puzzleData->pos2On);
}

// ---- Derived values ----

bool ObjetoPuerta::Cerrada() const {
    return _data && _data->cerrada;
}
float ObjetoPuerta::Z() const {
    return _data ? _data->posZ : 0.0f;
}
float ObjetoPuerta::GlobalZ() const {
    // Panels are 2 units deep along z: posZ 1 on panel 3 gives 1 + 4 - 1.5 = 3.5.
    return Z() + 2.0f * float(_ordenParent - 1) - 1.5f;
}
int ObjetoPuerta::cierre() const {
    return _data ? static_cast<int>(_data->cierre) : 0;
}

// ---- Frame ----

void ObjetoPuerta::Update() {
    if (!_data) return;
    // A paused stage stops both the spin and the updating of the 3D sound.
    if (servicios.escenario && servicios.escenario->Paused()) return;
    // Turns one degree per call, not per second, so a full turn takes 360 updates whatever the
    // frame rate.
    if (_data->cierre == PuertaData::CIERRE::ESCALA)
        transform().setLocalRotation(transform().localRotation() *
                                     glm::angleAxis(glm::radians(-1.0f), glm::vec3(0, 0, 1)));
    if (_audioSource && servicios.sonido) servicios.sonido->Update3DSound(_audioSource.get(), _data->posX, GlobalZ());
}

void ObjetoPuerta::OnDestroy() {
    // The motion is stopped first, while the transforms it drives still belong to a live door;
    // then the borrowed source is returned and the reference cleared so it cannot be used again
    // from here.
    KillMotion();
    SoundManager::returnAudioSource(_audioSource.get());
    _audioSource = nullptr;
}
