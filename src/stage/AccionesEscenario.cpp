/*
 * Carries out the stage's actions by writing flags to the status store, broadcasting named
 * messages under the root and moving the character. SetTrigger stores a sender's flag, tests the
 * trigger's conditions against the store and runs EjecutaAcciones, whose actions may come back
 * through SetObject. A report for a door that is not built starts a chain of callbacks: hide, trip
 * out, wait, trip back, show. Those callbacks and the delayed calls go through Guard, so raising
 * the shared generation number silences them. Record lookups find nothing until SetLevel has
 * supplied the level.
 */
#include "stage/AccionesEscenario.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>

#include "app/RotationQuarter.h"
#include "audio/SoundManager.h"
#include "character/Personaja.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "objects/EscenarioObjetos.h"
#include "objects/ObjetoBoton.h"
#include "objects/ObjetoInterruptorLuz.h"
#include "objects/ObjetoMusicTrigger.h"
#include "objects/ObjetoPuerta.h"
#include "objects/ObjetoTripleTrigger.h"
#include "objects/TriggerPuertaParameters.h"
#include "stage/CameraController.h"
#include "stage/FondoData.h"
#include "stage/PuzzleData.h"
#include "stage/TeletransporteEscenario.h"

namespace {

// The first active object of type T under root whose record is named name; null when none.
template <class T>
T* PrimeroActivo(engine::GameObject& root, const std::string& name) {
    std::vector<T*> found;
    root.GetComponentsInChildren<T>(found, false);
    for (T* object : found)
        if (object->Data() && object->Data()->name == name) return object;
    return nullptr;
}

// A whole decimal integer, as the level writes voice numbers; none for anything else.
std::optional<int> ParseEntero(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    // Blank text stops here, before the positions are used to form pointers.
    if (begin == std::string::npos) return std::nullopt;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    // std::from_chars does not accept a leading plus sign, so it is skipped by hand.
    if (*first == '+') ++first;
    int value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // An overflowing number sets ec, and trailing text such as the "a" in "12a" leaves ptr short
    // of last; both are refused.
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

}  // namespace

// Both references are kept, so the stage and its root must stay valid for as long as the methods
// here can run.
AccionesEscenario::AccionesEscenario(EscenarioObjetos& escenario, engine::GameObject& stageRoot)
    : _escenario(escenario),
      _root(stageRoot),
      _teletransportePropio(std::make_unique<TeletransporteEscenario>(escenario, stageRoot)) {
}

// Only our own calls end here: the stage that would take the zoom back may be half destroyed.
AccionesEscenario::~AccionesEscenario() {
    // Callbacks handed to the character or to a depth move have no handle in _pending; the changed
    // generation is what stops those.
    ++*_generation;
    for (engine::TweenHandle& h : _pending) h.Kill();
}

// The lists are not copied, so they must outlive their use here. Only this object's own trip
// helper receives the panels, not one set through teletransporte.
void AccionesEscenario::SetLevel(std::vector<FondoData>* fondos, std::vector<PuzzleData>* puzzles) {
    _fondos = fondos;
    _puzzles = puzzles;
    _teletransportePropio->SetLevel(fondos);
}

// ---- Objects by name ----

void AccionesEscenario::SetObject(const std::string& name, bool value) {
    // The store is written before the broadcast, so an object that reads its flag while handling
    // the message finds the new value.
    _escenario.SetObjectState(name, value);
    _root.BroadcastMessage(value ? "TurnOnObject" : "TurnOffObject", name);
}

void AccionesEscenario::SetObjectInactive(const std::string& name) {
    _root.BroadcastMessage("SetObjectInactiveZ", name);
}

void AccionesEscenario::ChangeState(const std::string& target) {
    _root.BroadcastMessage("ChangeButtonState", target);
}

// ---- Logical triggers ----

void AccionesEscenario::SetTrigger(const std::string& trigger, const std::string& sender, bool on) {
    // The contribution is kept even when the trigger cannot fire now: a later call may complete it.
    _escenario.SetObjectState(trigger + "_" + sender, on);
    TriggerData* data = GetTriggerData(trigger);
    if (!data) {
        spdlog::warn("[Escenario] SetTrigger: no trigger named {}", trigger);
        return;
    }
    if (!data->active) return;
    // Keys join trigger and sender: condition "A" of trigger "T1" reads "T1_A", the flag stored
    // when "A" reported. A sender that never reported counts as off, so it blocks a condition here
    // but satisfies one in conditionsOff.
    for (const std::string& c : data->conditions)
        if (!Estado(data->name + "_" + c)) return;
    for (const std::string& c : data->conditionsOff)
        if (Estado(data->name + "_" + c)) return;

    data->triggered = true;
    Delayed(DELAY_SONIDO_TRIGGER, [this] {
        // The callback is looked up when the delay ends, so the one set at that moment is used.
        if (sonido.onSecuencia) sonido.onSecuencia(3, 0);
    });
    EjecutaAcciones(*data);
}

TriggerData* AccionesEscenario::GetTriggerData(const std::string& name) {
    if (!_fondos) return nullptr;
    TriggerData* match = nullptr;
    for (FondoData& fondo : *_fondos) {
        for (TriggerData& t : fondo.triggers) {
            if (t.name == name) {
                match = &t;
                // This leaves only the inner loop. Later panels are still searched and replace the
                // match, so a name in panels 0 and 3 yields the record of panel 3, while within
                // one panel the first wins.
                break;
            }
        }
    }
    return match;
}

void AccionesEscenario::EjecutaAcciones(TriggerData& trigger) {
    using TYPE = ActionData::ACTION_TYPE;
    const std::string triggerName = trigger.name;
    // By index and by copy: an action may reach objects that change the list meanwhile.
    for (std::size_t i = 0; i < trigger.actions.size(); ++i) {
        const ActionData action = trigger.actions[i];
        switch (action.type) {
            case TYPE::TURN_ON:
                SetObject(action.target, true);
                break;
            case TYPE::TURN_OFF:
                SetObject(action.target, false);
                break;
            case TYPE::SET_INACTIVE:
                SetObjectInactive(action.target);
                break;
            case TYPE::TRIGGER_PUERTA_CARA:
                // The message carries the trigger's own name, not the action's target.
                _root.BroadcastMessage("TriggerPuertaCara", triggerName);
                break;
            case TYPE::TRIGGER_GOTO_PALO:
                VisitaPalo(action.target);
                break;
            default:
                break;
        }
    }
}

void AccionesEscenario::VisitaPalo(const std::string& paloName) {
    const auto palo = GetPaloData(paloName);
    if (!palo) {
        spdlog::warn("[Escenario] TRIGGER_GOTO_PALO: no post named {}", paloName);
        return;
    }
    Personaja* personaja = _escenario.Character();
    if (!personaja) {
        spdlog::warn("[Escenario] TRIGGER_GOTO_PALO: no character to take to {}", paloName);
        return;
    }
    // The panel position counts from zero and panels are 2 units apart: position 2 with posZ 1.5
    // gives 4 + 1.5 - 3 = 2.5.
    const float zz = 2.0f * float(palo->first) + palo->second->posZ - 3.0f;
    // Leaving before the buttons are disabled means there is nothing to restore. With a target of
    // 2.5, a character at 4.5 is exactly 2 away and stays.
    if (std::abs(zz - personaja->z) <= DISTANCIA_MINIMA_PALO) return;
    personaja->DisableButtons();
    Trips().GotoZAndBack(zz, Guard([this] {
                             // The character is fetched again, since the one seen at the start may
                             // have gone by the end of the trip.
                             if (Personaja* p = _escenario.Character()) p->EnableButtons();
                         }),
                         false);
}

// ---- Doors ----

void AccionesEscenario::SetTriggerPuerta(const std::string& target, bool value, const std::string& sender) {
    // A door that is built gets the report as it came; the conditions are not tested here.
    if (ObjetoPuerta* door = PrimeroActivo<ObjetoPuerta>(_root, target)) {
        TriggerPuertaParameters params;
        params.sender = sender;
        params.target = target;
        params.status = value;
        door->TriggerPuerta(params);
        return;
    }
    // Not in the window: if the store already opens it, go and watch it open.
    const auto found = PuertaNoAbierta(target);
    if (!found) return;
    // On this path value is not consulted. The store alone decides, so a sender's new flag must
    // already be stored to count.
    if (!PuertaCumpleCondiciones(*found->second)) return;
    // The order counts from one, hence the - 1: order 3 with posZ 1.5 gives 4 + 1.5 - 2.5 = 3.
    const float zz = 2.0f * float(found->first - 1) + found->second->posZ - 2.5f;
    VuelaAPuerta(zz, sender);
}

std::optional<std::pair<int, PuertaData*>> AccionesEscenario::PuertaNoAbierta(const std::string& name) {
    if (!_fondos) return std::nullopt;
    for (std::size_t i = 0; i < _fondos->size(); ++i) {
        FondoData& fondo = (*_fondos)[i];
        if (fondo.puerta.empty()) continue;
        // Only a panel's first door is considered. One that has already been opened is passed
        // over, and the search goes on to later panels.
        PuertaData& door = fondo.puerta.front();
        if (door.name == name && !door.abriertaPrimeraVez) return std::make_pair(int(i) + 1, &door);
    }
    return std::nullopt;
}

// Every triggerOn flag must be set and every triggerOff flag clear. Absent flags read as clear,
// and a door with both lists empty passes.
bool AccionesEscenario::PuertaCumpleCondiciones(const PuertaData& door) const {
    for (const std::string& on : door.triggerOn)
        if (!Estado(on)) return false;
    for (const std::string& off : door.triggerOff)
        if (Estado(off)) return false;
    return true;
}

void AccionesEscenario::VuelaAPuerta(float zz, const std::string& sender) {
    Personaja* personaja = _escenario.Character();
    if (!personaja) {
        spdlog::warn("[Escenario] SetTriggerPuerta: no character to take to the door");
        return;
    }
    // A running move would swallow ours and leave the character hidden without input.
    if (_escenario.Teletransporting()) {
        spdlog::warn("[Escenario] SetTriggerPuerta: a depth move is running, no trip to the door");
        return;
    }
    // The starting depth is taken now and handed along the chain, because VueloVuelta needs it
    // after the character has moved.
    const float z0 = personaja->z;
    // The buttons stay off through the whole chain, until the final fade in VueloFin has ended.
    personaja->DisableButtons();
    personaja->Quieto(true);
    personaja->Hide(Guard([this, zz, z0, sender] { VueloIda(zz, z0, sender); }), FADE_PERSONAJA);
}

void AccionesEscenario::VueloIda(float zz, float z0, const std::string& sender) {
    CameraZoom(false);
    // Another move may have begun during the fade out, so the test is repeated. Ending through
    // VueloFin shows the character again and restores the zoom just switched off.
    if (_escenario.Teletransporting()) {
        spdlog::warn("[Escenario] SetTriggerPuerta: a depth move is running, the trip to the door ends");
        VueloFin(sender);
        return;
    }
    _escenario.GoToZ(
        zz, Guard([this, z0, sender] { Delayed(ESPERA_EN_PUERTA, [this, z0, sender] { VueloVuelta(z0, sender); }); }),
        false, RotationQuarter::ROT_NINGUNA);
}

void AccionesEscenario::VueloVuelta(float z0, const std::string& sender) {
    // The wait at the door leaves time for another move to begin; in that case the character is
    // shown without the return trip.
    if (_escenario.Teletransporting()) {
        spdlog::warn("[Escenario] SetTriggerPuerta: a depth move is running, no way back from the door");
        VueloFin(sender);
        return;
    }
    _escenario.GoToZ(z0, Guard([this, sender] { VueloFin(sender); }), false, RotationQuarter::ROT_NINGUNA);
}

// Both the full trip and the early exits end here, so this is where whatever the chain switched
// off is given back.
void AccionesEscenario::VueloFin(const std::string& sender) {
    // The switch that sent the report is under the character again: it must not toggle once more.
    for (ObjetoBoton* boton : _escenario.BotonesCercanos()) {
        auto* luz = dynamic_cast<ObjetoInterruptorLuz*>(boton);
        if (luz && luz->Data() && luz->Data()->name == sender) luz->dentro = true;
    }
    Personaja* personaja = _escenario.Character();
    if (!personaja) {
        // Without a character no fade will call back, so the zoom is restored at once.
        CameraZoom(true);
        return;
    }
    personaja->Show(Guard([this] {
                        if (Personaja* p = _escenario.Character()) p->EnableButtons();
                        CameraZoom(true);
                    }),
                    FADE_PERSONAJA);
}

// ---- Light-switch groups, triple and music triggers, notes, voices ----

void AccionesEscenario::SetTriggerGroup(const std::string& groupId, bool /*value*/, const std::string& /*sender*/) {
    std::vector<ObjetoInterruptorLuz*> luces;
    // Only active switches are collected, so an inactive member of the group does not hold it
    // back.
    _root.GetComponentsInChildren<ObjetoInterruptorLuz>(luces, false);
    std::vector<ObjetoInterruptorLuz*> grupo;
    for (ObjetoInterruptorLuz* luz : luces)
        if (luz->Data() && luz->Data()->groupId == groupId) grupo.push_back(luz);
    for (ObjetoInterruptorLuz* luz : grupo)
        if (!luz->Pulsado()) return;
    // Names first: inactivating one switch may change what is under the root.
    std::vector<std::string> nombres;
    for (ObjetoInterruptorLuz* luz : grupo) nombres.push_back(luz->Data()->name);
    for (const std::string& nombre : nombres) SetObjectInactive(nombre);
    if (sonido.onGroupTriggered) sonido.onGroupTriggered(groupId);
}

void AccionesEscenario::SetTriggerTriple(const std::string& target, const std::string& sender) {
    if (ObjetoTripleTrigger* trigger = PrimeroActivo<ObjetoTripleTrigger>(_root, target)) trigger->SetTrigger(sender);
}

void AccionesEscenario::SetTriggerMusic(const std::string& target, const std::string& sender, const std::string& data) {
    if (ObjetoMusicTrigger* trigger = PrimeroActivo<ObjetoMusicTrigger>(_root, target))
        trigger->SetTrigger(sender, data);
}

void AccionesEscenario::PlayTriggerMusic(const std::string& target, const std::string& sender) {
    if (ObjetoMusicTrigger* trigger = PrimeroActivo<ObjetoMusicTrigger>(_root, target))
        trigger->PlayTriggerMusic(sender);
}

void AccionesEscenario::PlayButtonNote(const std::string& target, bool withLight) {
    std::vector<ObjetoBoton*> botones;
    _root.GetComponentsInChildren<ObjetoBoton>(botones, false);
    for (ObjetoBoton* boton : botones)
        if (boton->Data() && boton->Type() == BotonData::TIPO::NOTA_MUSICA && boton->Data()->name == target)
            boton->PlayNote(withLight);
}

void AccionesEscenario::PlayVoiceOff(const std::string& target, const std::string& /*sender*/) {
    const std::optional<int> voice = ParseEntero(target);
    if (!voice) {
        spdlog::warn("[Escenario] PlayVoiceOff: '{}' is no line number", target);
        return;
    }
    // Zero and negative numbers do parse, so they are dropped here without the warning that other
    // text gets.
    if (*voice <= 0) return;
    if (sonido.playVoiceOff) sonido.playVoiceOff(*voice, false);
}

// ---- Lookups ----

std::optional<std::pair<int, PaloData*>> AccionesEscenario::GetPaloData(const std::string& name) {
    if (!_fondos) return std::nullopt;
    // The position returned counts from zero, unlike the order from PuertaNoAbierta, and
    // VisitaPalo's depth formula relies on that.
    for (std::size_t i = 0; i < _fondos->size(); ++i)
        for (PaloData& palo : (*_fondos)[i].palos)
            if (palo.name == name) return std::make_pair(int(i), &palo);
    return std::nullopt;
}

PuzzleData* AccionesEscenario::GetPuzzleData(const std::string& name) {
    if (!_puzzles) return nullptr;
    for (PuzzleData& puzzle : *_puzzles)
        if (puzzle.id == name) return &puzzle;
    return nullptr;
}

PuzzleData* AccionesEscenario::GetNextUnsolvedPuzzle() {
    if (!_puzzles) return nullptr;
    // List order decides: the first unsolved record is returned, even when later ones are solved.
    for (PuzzleData& puzzle : *_puzzles)
        if (!puzzle.solved) return &puzzle;
    return nullptr;
}

// ---- Pending work ----

void AccionesEscenario::CancelPending() {
    ++*_generation;
    for (engine::TweenHandle& h : _pending) h.Kill();
    _pending.clear();
    // Restored only if a chain here switched it off, so a zoom disabled by something else is left
    // alone.
    if (_zoomApagado) CameraZoom(true);
    _teletransportePropio->CancelPending();
}

bool AccionesEscenario::Estado(const std::string& key) const {
    const auto& store = _escenario.ObjectsStatus();
    // Looked up with find so that asking about an unknown key does not add it to the store.
    const auto it = store.find(key);
    return it != store.end() && it->second;
}

void AccionesEscenario::CameraZoom(bool on) {
    // Noted even when there is no camera, so CancelPending still knows that a chain had asked for
    // the zoom to be off.
    _zoomApagado = !on;
    if (CameraController* camara = _escenario.Camara()) camara->zoomEnabled = on;
}

TeletransporteEscenario& AccionesEscenario::Trips() {
    return teletransporte ? *teletransporte : *_teletransportePropio;
}

// The wrapper remembers the generation at wrapping time. One made at 4 does nothing once
// CancelPending has moved the number to 5. The weak pointer covers destruction: when the owner has
// gone, lock returns null and fn, which may hold this, is not called.
std::function<void()> AccionesEscenario::Guard(std::function<void()> fn) {
    std::weak_ptr<unsigned> generation = _generation;
    const unsigned current = *_generation;
    return [generation, current, fn = std::move(fn)] {
        const auto alive = generation.lock();
        if (alive && *alive == current && fn) fn();
    };
}

void AccionesEscenario::Delayed(float seconds, std::function<void()> fn) {
    // Finished handles are dropped before each new one is added, so the list does not grow with
    // every call.
    std::erase_if(_pending, [](const engine::TweenHandle& h) { return !h.IsActive(); });
    _pending.push_back(Tweens().DelayedCall(seconds, Guard(std::move(fn)), true));
}

engine::Tweener& AccionesEscenario::Tweens() const {
    return _root.scene().engine().Use<engine::Tweener>();
}
