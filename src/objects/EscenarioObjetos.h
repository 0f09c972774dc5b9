// What the stage's objects ask of the stage (implemented by the stage; faked in tests). Each object
// is handed its stage in its ServiciosObjeto by the panel that builds it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class CameraController;
class ObjetoBoton;
class Personaja;
class PuzzleData;
class UserData;

class EscenarioObjetos {
public:
    virtual ~EscenarioObjetos() = default;

    // The object status store (saved with the progress): object names and trigger_sender keys.
    virtual void SetObjectState(const std::string& name, bool value) = 0;
    virtual bool GetObjectState(const std::string& name) const = 0;
    virtual const std::map<std::string, bool>& ObjectsStatus() const = 0;
    // The player's settings (camera shake, reduced flashing).
    virtual const UserData& Ajustes() const = 0;

    // Operations the objects' actions call, addressed by name.
    virtual void SetObject(const std::string& name, bool value) = 0;
    virtual void SetObjectInactive(const std::string& name) = 0;
    virtual void ChangeState(const std::string& target) = 0;
    virtual void SetTrigger(const std::string& trigger, const std::string& sender, bool on) = 0;
    virtual void SetTriggerPuerta(const std::string& target, bool value, const std::string& sender) = 0;
    virtual void SetTriggerTriple(const std::string& target, const std::string& sender) = 0;
    virtual void SetTriggerMusic(const std::string& target, const std::string& sender, const std::string& data) = 0;
    virtual void PlayTriggerMusic(const std::string& target, const std::string& sender) = 0;
    virtual void SetTriggerGroup(const std::string& groupId, bool value, const std::string& sender) = 0;
    virtual void PlayVoiceOff(const std::string& target, const std::string& sender) = 0;

    // The panel / ring the next turn command rotates; empty text clears it.
    virtual void SetTurnTarget(const std::string& panelId) = 0;
    virtual void SetTurnAro(const std::string& aroName) = 0;

    // Loop room: whether the character is in one, and the counts its clones report.
    virtual bool EnLoop() const = 0;
    virtual void PickFragmentoClones() = 0;
    virtual void PaloBolaEnabledClones() = 0;

    virtual bool Paused() const = 0;
    virtual bool Teletransporting() const = 0;
    virtual bool InPuzzle() const = 0;
    // The stage's rotation as BotonData.ROT_POS degrees (cached, refreshed at most every 0.2 s).
    virtual int Rotacion() = 0;
    // The first puzzle record with that id; null when there is none.
    virtual PuzzleData* GetPuzzleData(const std::string& id) = 0;
    // Depth moves: glide the character to nextZ (ignored while one runs); rotDest in ROT_POS degrees.
    virtual void GoToZ(float nextZ, std::function<void()> onComplete, bool force, int rotDest) = 0;
    virtual void GotoObjetoSalidaTeletransporte(int exitNumber, bool slow) = 0;
    // The live buttons of the window's positions 0, 1 and 2, nearest panel first.
    virtual std::vector<ObjetoBoton*> BotonesCercanos() = 0;

    // The parts the objects drive directly; null while absent.
    virtual Personaja* Character() = 0;
    virtual CameraController* Camara() = 0;
    // The tutorial overlay's HideTuto(none, false) and the interface's AddBolaRecuerdo().
    virtual void HideTuto() = 0;
    virtual void AddBolaRecuerdo() = 0;
};
