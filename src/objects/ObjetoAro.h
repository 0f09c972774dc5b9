// A ring on a panel, built from its AroData record: a large sprite the player turns in quarter turns
// (the stage's ring turn). It reports its orientation to the stage's triggers: a normal ring one
// on/off state (on when upright), a non-normal ring which of its four orientations it is in, under
// its name followed by the orientation's name. While active, a normal ring floats gently.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routines.h"
#include "stage/AroData.h"
#include "objects/ServiciosObjeto.h"

class ObjetoAro : public engine::Behaviour {
public:
    // Sprites live under this folder, named like the record.
    static constexpr const char* CARPETA_SPRITES = "Escenarios/elementos/aros/";
    static constexpr float AMPLITUD_FLOTAR = 0.4f;
    static constexpr float TIEMPO_FLOTAR = 1.0f;

    explicit ObjetoAro(engine::GameObject& owner);


    // Given by the panel that builds it, before Init.

    ServiciosObjeto servicios;
    ~ObjetoAro() override;

    // The record stays the stage's: rot and inactive written here are saved state.
    void Init(AroData& data, int orderParent);
    // Withdraws the ring's reports before the stage turns it.
    void CheckTriggersBeforeRotation();
    // Stores the orientation in the record's rot and reports it.
    void SaveRotation();
    // A non-normal ring withdraws the reports of all four orientations.
    void ResetTriggers();
    void PlayAnimacion();
    void StopAnimacion();
    void TurnOffObject(const std::string& objName);

    AroData* GetData() const { return _data; }
    const std::string& IdName() const;
    bool Inactive() const { return _data && _data->inactive; }
    float Z() const { return 0.0f; }
    float GlobalZ() const;
    const std::vector<ActionData>& Actions() const;
    bool IsAnimating() const { return _isAnimating; }
    // The current quarter turn in BotonData.ROT_POS degrees (counterclockwise 90 reads IZQUIERDA).
    int Rotacion() const;

    // The ROT_POS enumerator's name, as non-normal rings report it ("NORMAL", "DERECHA", ...).
    static std::string RotPosText(int rotPos);
    // ROT_POS for an angle about the view axis (degrees, any range) rounded to the nearest quarter.
    static int RotPosForAngle(float degrees);
    // The drawing order of a ring: the face rings stack in their number's order.
    static int OrdenDibujo(const std::string& name);

    void OnDestroy() override;

private:
    // True when another live ring shows the same record (a panel rebuilt within one frame).
    bool OtroAroConElRegistro() const;

    AroData* _data = nullptr;
    int _ordenParent = 0;
    bool _isAnimating = false;
    engine::RoutineHandle _informeInicial;
};
