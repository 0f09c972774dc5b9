/*
 * Runs a four-step ring puzzle beside a door. Init builds the symbols, finds the first trigger
 * record that has not fired and makes that one alone active. After that TriggerPuertaCara drives
 * the sequence: it switches the fired trigger off, turns the rings, moves the symbols and the next
 * trigger on, and gives the character its buttons back after a delay worked out from the number of
 * rings turned. The third step may have to wait for the door's callback, so TerceraCaraAbierta
 * finishes it. The delayed callbacks hold Refs or copied handles instead of this, because the
 * controller may be gone when they run.
 */
#include "objects/ObjetoControladorPuertaPulpo.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <vector>

#include "audio/SoundManager.h"
#include "character/Personaja.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweener.h"
#include "objects/EscenarioAros.h"
#include "objects/EscenarioObjetos.h"
#include "objects/ObjetoAro.h"
#include "objects/ObjetoPuerta.h"
#include "stage/PuertaData.h"
#include "stage/TriggerData.h"

namespace {

using C = ObjetoControladorPuertaPulpo;

// Indexed by SIMBOLO, so the order must stay CIRCULO, CUADRADO, ROMBO, TRIANGULO. NUM_CARAS sizes
// the symbols, positions, steps, triggers and rings alike.
constexpr const char* kSprites[C::NUM_CARAS] = {
    "Escenarios/elementos/aros/simbolos/simbolo_circulo", "Escenarios/elementos/aros/simbolos/simbolo_cuadrado",
    "Escenarios/elementos/aros/simbolos/simbolo_rombo", "Escenarios/elementos/aros/simbolos/simbolo_triangulo"};
constexpr const char* kNombresPosiciones[C::NUM_CARAS] = {"Arriba", "Abajo", "Derecha", "Izquierda"};
// Offsets local to the symbols' parent, in POSICION order: a small diamond centred near x 0, y
// 5.1.
constexpr glm::vec3 kPosiciones[C::NUM_CARAS] = {
    {0.0f, 5.8f, 0.0f}, {0.0f, 4.5f, 0.0f}, {0.7f, 5.1f, 0.0f}, {-0.7f, 5.1f, 0.0f}};

// The symbols of each step, by position (Arriba, Abajo, Derecha, Izquierda).
constexpr C::SIMBOLO kTabla[C::NUM_CARAS][C::NUM_CARAS] = {
    {C::CIRCULO, C::ROMBO, C::CUADRADO, C::TRIANGULO},
    {C::TRIANGULO, C::CUADRADO, C::ROMBO, C::CIRCULO},
    {C::CUADRADO, C::TRIANGULO, C::CIRCULO, C::ROMBO},
    {C::ROMBO, C::CIRCULO, C::CUADRADO, C::TRIANGULO},
};

// Null without a running engine; callers then skip the animation and delays instead of failing.
engine::Tweener* Tweens() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->Use<engine::Tweener>() : nullptr;
}

Personaja* Character(EscenarioObjetos* e) {
    return e ? e->Character() : nullptr;
}

}  // namespace

ObjetoControladorPuertaPulpo::ObjetoControladorPuertaPulpo(engine::GameObject& owner) : engine::Behaviour(owner) {
    // Registered before Init has run; until then the trigger array holds only nulls, so a message
    // finds no record and is dropped.
    OnMessage("TriggerPuertaCara", [this](const std::string& name) { TriggerPuertaCara(name); });
}

ObjetoControladorPuertaPulpo::~ObjetoControladorPuertaPulpo() = default;

ObjetoControladorPuertaPulpo::SIMBOLO ObjetoControladorPuertaPulpo::SimboloEnPaso(int paso, POSICION posicion) {
    // Step TERMINADO falls outside the table on purpose and gives NINGUNO, which is how the
    // symbols go blank at the end. Within it, step 1 at DERECHA reads kTabla[1][2], ROMBO.
    if (paso < 0 || paso >= NUM_CARAS || posicion < 0 || posicion >= NUM_CARAS) return NINGUNO;
    return kTabla[paso][posicion];
}

// Keeps a pointer to the record, which must outlive the controller's use of it. Calling it again
// is allowed: the old symbols are destroyed first and the step is worked out afresh.
void ObjetoControladorPuertaPulpo::Init(PuertaData& data) {
    _data = &data;
    DestruyeSimbolos();

    engine::Engine* e = engine::Engine::Current();
    for (int i = 0; i < NUM_CARAS; ++i)
        _sprites[i] = e ? e->Use<engine::Resources>().Load<engine::Sprite>(kSprites[i]) : nullptr;
    // Beside the door, on its panel, so that the symbols do not follow the door's motion.
    engine::GameObject* panel = gameObject().parent() ? gameObject().parent() : &gameObject();
    // CIRCULO is only a starting value; SetImages below replaces it, or the symbols are hidden.
    for (int i = 0; i < NUM_CARAS; ++i) {
        engine::GameObject& simbolo = panel->CreateChild(kNombresPosiciones[i]);
        simbolo.transform().setLocalPosition(kPosiciones[i]);
        simbolo.transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        simbolo.transform().setLocalScale(glm::vec3(ESCALA_SIMBOLO));
        auto& renderer = simbolo.AddComponent<engine::SpriteRenderer>();
        renderer.setSprite(_sprites[CIRCULO]);
        renderer.setSortingOrder(1);
        _simbolos[i] = &simbolo;
        _mostrados[i] = CIRCULO;
    }

    auto* aros = dynamic_cast<EscenarioAros*>(servicios.escenario);
    // All the triggers are switched off first, so that just the one chosen below ends up active.
    for (int i = 0; i < NUM_CARAS; ++i) {
        _triggerDatas[i] = aros ? aros->GetTriggerData(NombreTrigger(i)) : nullptr;
        if (!_triggerDatas[i])
            spdlog::warn("{}: the level has no trigger {}; the face sequence cannot pass it", data.name,
                         NombreTrigger(i));
        else
            _triggerDatas[i]->active = false;
    }
    // Stays TERMINADO if the loop finds every record triggered. A missing record counts as not
    // fired, so the sequence halts there: with faces 1 and 2 fired the result is 2, and the third
    // trigger becomes active.
    _currentTrigger = TERMINADO;
    for (int i = 0; i < NUM_CARAS; ++i) {
        if (!_triggerDatas[i] || !_triggerDatas[i]->triggered) {
            _currentTrigger = i;
            if (_triggerDatas[i]) _triggerDatas[i]->active = true;
            break;
        }
    }
    spdlog::debug("CurrentTrigger ->{}", _currentTrigger);

    // A closed door with all four faces fired also comes here, and SetImages then clears the
    // sprites.
    if (data.cerrada || _currentTrigger < TERMINADO) {
        SetImages();
    } else {
        // Hiding leaves _mostrados at CIRCULO, which is why SimboloMostrado checks activeSelf
        // before trusting it.
        for (auto& simbolo : _simbolos)
            if (simbolo) simbolo->SetActive(false);
    }
}

void ObjetoControladorPuertaPulpo::SetImages() {
    for (int i = 0; i < NUM_CARAS; ++i) {
        const SIMBOLO simbolo = SimboloEnPaso(_currentTrigger, static_cast<POSICION>(i));
        _mostrados[i] = simbolo;
        engine::GameObject* go = _simbolos[i].get();
        auto* renderer = go ? go->GetComponent<engine::SpriteRenderer>() : nullptr;
        // NINGUNO is -1 and must never index _sprites, hence the null sprite for it.
        if (renderer) renderer->setSprite(simbolo == NINGUNO ? nullptr : _sprites[simbolo]);
    }
}

// The name only finds the record whose flags are read and changed; the step to run comes from
// _currentTrigger. The record's triggered flag must already be set when the message arrives,
// otherwise the call does nothing.
void ObjetoControladorPuertaPulpo::TriggerPuertaCara(const std::string& triggerName) {
    TriggerData* record = nullptr;
    for (TriggerData* t : _triggerDatas) {
        if (t && t->name == triggerName) {
            record = t;
            break;
        }
    }
    if (!record || !record->triggered) return;
    if (_currentTrigger >= TERMINADO) {
        // Nothing would give the control back.
        spdlog::warn("{}: {} fired after the face sequence ended; ignored", _data ? _data->name : "PuertaPulpo",
                     triggerName);
        return;
    }

    // The buttons go off 0.2 s later, well before DevuelveControl's earliest return at 3 s, so the
    // two delayed calls cannot swap order.
    if (engine::Tweener* tweens = Tweens()) {
        engine::Ref<Personaja> personaja(Character(servicios.escenario));
        tweens->DelayedCall(
            ESPERA_QUITA_CONTROL,
            [personaja] {
                if (!personaja) return;
                personaja->DisableButtons();
                personaja->Quieto(true);
            },
            true);
    }
    // A face that has been passed must not stay active while the rings turn.
    record->active = false;

    EscenarioObjetos* e = servicios.escenario;
    switch (_currentTrigger) {
        case 3: {
            // The step changes before SetImages so that all four positions look up NINGUNO and go
            // blank. It also makes the guard above reject later firings.
            _currentTrigger = TERMINADO;
            SetImages();
            const int girados = RotaArosAleatorio(true);
            if (e) {
                for (int i = 0; i < NUM_CARAS; ++i) e->SetObject(NombreAro(i), false);
                e->SetObjectState(ESTADO_TERMINADO, true);
            }
            DevuelveControl(EsperaDevuelveControl(girados));
            break;
        }
        // _currentTrigger stays at 2 until TerceraCaraAbierta runs, and no trigger is active
        // during the staging.
        case 2: {
            auto* door = gameObject().GetComponent<ObjetoPuerta>();
            // The door calls back only from the staging of its first opening; without one the
            // sequence goes on at once rather than wait for a call that never comes.
            const bool staged = door && _data && _data->cerrada && !_data->abriertaPrimeraVez && e &&
                                !e->Teletransporting() && e->Character();
            if (staged) {
                // The door may call back after the panel has been rebuilt, so both the controller
                // and the character are held by Ref and tested then.
                engine::Ref<ObjetoControladorPuertaPulpo> self(this);
                engine::Ref<Personaja> personaja(Character(servicios.escenario));
                door->Abre(false, [self, personaja] {
                    if (self)
                        self->TerceraCaraAbierta();
                    else if (personaja)
                        personaja->EnableButtons();  // the panel went meanwhile: nothing else would
                });
            } else {
                if (door) door->Abre(false, nullptr);
                TerceraCaraAbierta();
            }
            break;
        }
        // Steps 0 and 1. The increment comes before SetImages, so the symbols show the orientation
        // wanted next: after the first face, step 1 and the second trigger.
        default: {
            const int girados = RotaArosAleatorio(false);
            ++_currentTrigger;
            SetImages();
            if (_currentTrigger < TERMINADO) {
                TriggerData* next = _triggerDatas[_currentTrigger];
                spdlog::debug("TriggerPuertaCara -> poniendo trigger en activo {}",
                             next ? next->name : NombreTrigger(_currentTrigger));
                if (next) next->active = true;
            }
            DevuelveControl(EsperaDevuelveControl(girados));
            break;
        }
    }
}

// Disables the buttons at once, since the staged path arrives here long after the trigger fired.
// The ring count must be known before the return of control can be timed.
void ObjetoControladorPuertaPulpo::TerceraCaraAbierta() {
    QuitaControl();
    _currentTrigger = 3;
    if (TriggerData* cuarto = _triggerDatas[3]) cuarto->active = true;
    SetImages();
    DevuelveControl(EsperaDevuelveControl(RotaArosAleatorio(false)));
}

// Four rings stop at 1.5 + 0.5 * 3 + 1.0 = 4.0 s, so control returns then; with two rings the sum
// is 3.0 s, equal to the minimum, and with none the minimum alone applies.
float ObjetoControladorPuertaPulpo::EsperaDevuelveControl(int girados) {
    // Not before the last ring has stopped: a turn of the player's own would fight the ring's.
    const float ultimo = girados > 0 ? RETARDO_GIRO_ARO + RETARDO_ENTRE_AROS * float(girados - 1) + TIEMPO_GIRO_ARO : 0.0f;
    return std::max(ESPERA_DEVUELVE_CONTROL, ultimo);
}

int ObjetoControladorPuertaPulpo::RotaArosAleatorio(bool last) {
    engine::Tweener* tweens = Tweens();
    if (!tweens) return 0;
    auto* aros = dynamic_cast<EscenarioAros*>(servicios.escenario);
    engine::GameObject* root = aros ? aros->RaizEscenario() : nullptr;
    // Without a stage root the search starts from the topmost ancestor, so rings on other panels
    // under it are still found.
    if (!root) {
        root = &gameObject();
        while (root->parent()) root = root->parent();
    }
    std::vector<ObjetoAro*> found;
    root->GetComponentsInChildren<ObjetoAro>(found, false);
    int i = 0;
    for (ObjetoAro* aro : found) {
        // The marker may sit anywhere in the name. Rings about to be destroyed are skipped so that
        // they neither take an angle nor lengthen the wait.
        if (aro->gameObject().destroyPending() || aro->IdName().find(PREFIJO_AROS_CARA) == std::string::npos) continue;
        if (i >= NUM_CARAS) {
            spdlog::warn("{}: more than four face rings; {} is not turned", _data ? _data->name : "PuertaPulpo",
                         aro->IdName());
            continue;
        }
        // The angle follows the order in which the rings are found, not the number in their names:
        // the third one found goes to 180 degrees, starting after 1.5 + 0.5 * 2 = 2.5 s.
        const float angle = last ? 180.0f : 90.0f * static_cast<float>(i);
        engine::Ref<ObjetoAro> ref(aro);
        tweens->RotateLocalZ(aro->transform(), angle, TIEMPO_GIRO_ARO)
            .SetEase(engine::Ease::InOutSine)
            .SetDelay(RETARDO_GIRO_ARO + RETARDO_ENTRE_AROS * static_cast<float>(i))
            .OnStart([sonido = servicios.sonido] {
                if (sonido) sonido->OnGiro(0, true);
            })
            .OnComplete([ref] {
                // The triggers are reset and the rotation saved only once the ring has reached its
                // final angle; the ring may have been destroyed during the turn.
                if (!ref) return;
                ref->ResetTriggers();
                ref->SaveRotation();
            });
        ++i;
    }
    return i;
}

void ObjetoControladorPuertaPulpo::QuitaControl() {
    if (Personaja* p = Character(servicios.escenario)) p->DisableButtons();
}

void ObjetoControladorPuertaPulpo::DevuelveControl(float delay) {
    engine::Tweener* tweens = Tweens();
    engine::Ref<Personaja> personaja(Character(servicios.escenario));
    // With no tweener there is no delay to wait for, and the buttons must not stay disabled.
    if (!tweens) {
        if (personaja) personaja->EnableButtons();
        return;
    }
    // Held by the character alone: the panel may be rebuilt meanwhile, and the control must come back.
    tweens->DelayedCall(
        delay,
        [personaja] {
            if (personaja) personaja->EnableButtons();
        },
        true);
}

TriggerData* ObjetoControladorPuertaPulpo::GetTriggerData(int index) const {
    return index >= 0 && index < NUM_CARAS ? _triggerDatas[index] : nullptr;
}

engine::GameObject* ObjetoControladorPuertaPulpo::Simbolo(POSICION posicion) const {
    return posicion >= 0 && posicion < NUM_CARAS ? _simbolos[posicion].get() : nullptr;
}

// Answers from what was last set, and gives NINGUNO for a bad position, a destroyed symbol or a
// hidden one.
ObjetoControladorPuertaPulpo::SIMBOLO ObjetoControladorPuertaPulpo::SimboloMostrado(POSICION posicion) const {
    engine::GameObject* go = Simbolo(posicion);
    if (!go || !go->activeSelf()) return NINGUNO;
    return _mostrados[posicion];
}

// A symbol may already have gone with its panel, so only live ones are destroyed. Clearing the
// Refs makes Simbolo return null at once.
void ObjetoControladorPuertaPulpo::DestruyeSimbolos() {
    for (auto& simbolo : _simbolos) {
        if (engine::GameObject* go = simbolo.get()) scene().Destroy(go);
        simbolo = nullptr;
    }
}

// The symbols normally hang from the door's parent, so destroying the door alone would leave them
// behind.
void ObjetoControladorPuertaPulpo::OnDestroy() {
    DestruyeSimbolos();
}
