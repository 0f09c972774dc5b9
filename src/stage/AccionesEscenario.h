// The stage's action operations: the object status store and the named messages that turn objects on
// and off, logical triggers and what they run, door reports (with the fly to a door outside the panel
// window), light-switch groups, note buttons, narrator lines, and lookups into the level records.
// It reaches the stage only through EscenarioObjetos and the stage's root object; the stage owns one
// and forwards its operations here.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/tween/Tweener.h"

namespace engine {
class GameObject;
}

class EscenarioObjetos;
class FondoData;
class PaloData;
class PuertaData;
class PuzzleData;
class TeletransporteEscenario;
class TriggerData;

class AccionesEscenario {
public:
    // Sound calls, set by the stage from the sound manager it was given (tests put recorders in).
    struct Sonido {
        std::function<void(int status, int extra)> onSecuencia;
        std::function<void(const std::string& groupId)> onGroupTriggered;
        std::function<void(int voice, bool force)> playVoiceOff;
    };

    static constexpr float DELAY_SONIDO_TRIGGER = 0.5f;   // from a fired trigger to its sequence sound
    static constexpr float FADE_PERSONAJA = 0.5f;         // the character's fades around the fly to a door
    static constexpr float ESPERA_EN_PUERTA = 1.5f;       // the look at the door, in real time
    static constexpr float DISTANCIA_MINIMA_PALO = 2.0f;  // a post nearer than this is not visited

    AccionesEscenario(EscenarioObjetos& escenario, engine::GameObject& stageRoot);
    ~AccionesEscenario();
    AccionesEscenario(const AccionesEscenario&) = delete;
    AccionesEscenario& operator=(const AccionesEscenario&) = delete;

    // The merged level records (owned by the stage); null after the stage's Reset.
    void SetLevel(std::vector<FondoData>* fondos, std::vector<PuzzleData>* puzzles);

    Sonido sonido;
    // The depth trips TRIGGER_GOTO_PALO takes; the stage points it at its own. Until then a trip
    // object of this class's own serves.
    TeletransporteEscenario* teletransporte = nullptr;

    // Stores name -> value and tells the object ("TurnOnObject" / "TurnOffObject").
    void SetObject(const std::string& name, bool value);
    void SetObjectInactive(const std::string& name);
    void ChangeState(const std::string& target);
    // Records the sender's contribution, then fires the trigger when its conditions are met.
    void SetTrigger(const std::string& trigger, const std::string& sender, bool on);
    // The trigger record of that name; with duplicates the highest-order panel's. Null when none.
    TriggerData* GetTriggerData(const std::string& name);
    // Hands the report to the door when it is built; otherwise flies to a never-opened door whose
    // conditions the store already meets.
    void SetTriggerPuerta(const std::string& target, bool value, const std::string& sender);
    // When every light switch of the group is pressed: inactivates them and reports the group.
    void SetTriggerGroup(const std::string& groupId, bool value, const std::string& sender);
    void SetTriggerTriple(const std::string& target, const std::string& sender);
    void SetTriggerMusic(const std::string& target, const std::string& sender, const std::string& data);
    void PlayTriggerMusic(const std::string& target, const std::string& sender);
    // Every active note button of that name plays its note.
    void PlayButtonNote(const std::string& target, bool withLight);
    // target is a narrator line number; anything but a positive integer is ignored.
    void PlayVoiceOff(const std::string& target, const std::string& sender);

    // (panel position, record) of the first post of that name, panels in order.
    std::optional<std::pair<int, PaloData*>> GetPaloData(const std::string& name);
    PuzzleData* GetPuzzleData(const std::string& name);
    PuzzleData* GetNextUnsolvedPuzzle();

    // Ends every delayed call and chain this object started (the stage's Reset calls it), and gives
    // the camera zoom back if a chain had switched it off.
    void CancelPending();

private:
    // Runs a fired trigger's actions.
    void EjecutaAcciones(TriggerData& trigger);
    void VisitaPalo(const std::string& paloName);
    // (panel order, record) of the first never-opened door of that name, panels in order.
    std::optional<std::pair<int, PuertaData*>> PuertaNoAbierta(const std::string& name);
    bool PuertaCumpleCondiciones(const PuertaData& door) const;
    void VuelaAPuerta(float zz, const std::string& sender);
    // The fly's steps after the fade out.
    void VueloIda(float zz, float z0, const std::string& sender);
    void VueloVuelta(float z0, const std::string& sender);
    void VueloFin(const std::string& sender);
    // The flag the store holds for key; false when absent.
    bool Estado(const std::string& key) const;
    void CameraZoom(bool on);
    TeletransporteEscenario& Trips();
    // A callback that does nothing once CancelPending has run or this object has gone.
    std::function<void()> Guard(std::function<void()> fn);
    void Delayed(float seconds, std::function<void()> fn);
    engine::Tweener& Tweens() const;

    EscenarioObjetos& _escenario;
    engine::GameObject& _root;
    std::vector<FondoData>* _fondos = nullptr;
    std::vector<PuzzleData>* _puzzles = nullptr;
    std::unique_ptr<TeletransporteEscenario> _teletransportePropio;
    // The current generation of chains; CancelPending moves it on so older callbacks stay quiet.
    std::shared_ptr<unsigned> _generation = std::make_shared<unsigned>(0);
    std::vector<engine::TweenHandle> _pending;
    bool _zoomApagado = false;  // a chain of ours switched the camera zoom off
};
