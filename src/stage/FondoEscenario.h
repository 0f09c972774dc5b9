// One live background panel: its picture and the objects of one FondoData record built on it. The
// stage recycles panels as the character walks: DoReset empties one, Init fills it with another record.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

class Escenario;
class PoolManager;
class FondoData;
class ObjetoBoton;
class ObjetoLimite;
class ObjetoPuerta;

class FondoEscenario : public engine::Behaviour {
public:
    explicit FondoEscenario(engine::GameObject& owner);
    ~FondoEscenario() override;

    // The panel's door while one is built; null otherwise.
    ObjetoPuerta* puerta = nullptr;

    // data stays the stage's: objects write their saved fields into it. A clone (a loop room repeated)
    // carries only its buttons.
    void Init(Escenario& escenario, int orden, float z, FondoData* data, bool isClone);
    // Pooled objects go back to their pools, the rest is destroyed, the picture cleared.
    void DoReset();
    void ResetSprite();
    // The live, initialised buttons on the panel, in record order.
    std::vector<ObjetoBoton*> GetBotones() const;
    // Stores the current rotation into the record and snaps the panel to it.
    void SaveRotation();
    // The panel's rotation in BotonData.ROT_POS degrees (181 when it is no quarter turn).
    int Rotacion() const;

    int Orden() const { return _orden; }
    bool CheckOrder(int ord) const { return ord == _orden; }
    const std::string& Id() const;
    FondoData* Data() const { return _data; }
    bool IsClone() const { return _isClone; }
    // The local depth coordinate: it only orders the drawing.
    float Z() const;
    void SetZ(float z);
    float GlobalZ() const;
    const std::vector<ObjetoLimite*>& Limites() const { return _limites; }

    // The panel's rotation about the viewing axis for a record's clockwise quarter turn.
    static float AngleForRecord(int rotation);

private:
    engine::SpriteRenderer& Renderer();
    void ApplyRecordRotation();
    void BuildBotones();
    void BuildPuerta();
    void BuildLimites();
    void BuildPalos();
    void BuildTriggers();
    void BuildAros();
    void ReturnBoton(engine::GameObject& go, int tipo);

    Escenario* _escenario = nullptr;
    // The stage's object pools; null before Init or without them.
    PoolManager* Pools() const;
    FondoData* _data = nullptr;
    int _orden = 0;
    bool _isClone = false;
    std::vector<engine::Ref<engine::GameObject>> _botones;
    // The record kind of each entry of _botones, for the pool it goes back to.
    std::vector<int> _tiposBotones;
    std::vector<ObjetoLimite*> _limites;
    std::vector<engine::Ref<engine::GameObject>> _limitesObjetos;
    engine::Ref<engine::GameObject> _puertaObjeto;
    std::vector<engine::Ref<engine::GameObject>> _palos;
    std::vector<engine::Ref<engine::GameObject>> _tripletriggers;
    std::vector<engine::Ref<engine::GameObject>> _musicTriggers;
    // Sound zones and rings: destroyed together on reset.
    std::vector<engine::Ref<engine::GameObject>> _soundZones;
};
