// Ready-made hidden objects for the stage objects that panels create and drop often. Objects are
// handed out first in, first out; a borrow from an empty pool makes one more.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Resources;
}  // namespace engine

class PoolManager : public engine::Behaviour {
public:
    static constexpr int POOL_SIZE = 20;
    // Resource templates of the teleport ends (prefab JSON under the assets).
    static constexpr const char* TEMPLATE_ENTRADA = "EntradaTeletransporte";
    static constexpr const char* TEMPLATE_SALIDA = "SalidaTeletransporte";

    explicit PoolManager(engine::GameObject& owner);
    ~PoolManager() override;

    static PoolManager* instance;

    // The animated shadow copied into the shadow pool (set by the stage; null: buttons go without one).
    engine::GameObject* sombraAnimadaTemplate = nullptr;

    // Tops every pool up to POOL_SIZE.
    void Init();

    void PopulateObjetoBoton(int amount, bool first);
    engine::GameObject* BorrowObjetoBoton();
    void ReturnObjetoBoton(engine::GameObject& go);
    int CountObjetoBoton() const { return static_cast<int>(_poolObjetoBoton.size()); }

    void PopulateSombraAnimada(int amount, bool first);
    engine::GameObject* BorrowSombraAnimada();
    void ReturnSombraAnimada(engine::GameObject& go);
    int CountSombraAnimada() const { return static_cast<int>(_poolSombraAnimada.size()); }

    void PopulateObjetoInterruptorLuz(int amount, bool first);
    engine::GameObject* BorrowObjetoInterruptorLuz();
    void ReturnObjetoInterruptorLuz(engine::GameObject& go);
    int CountObjetoInterruptorLuz() const { return static_cast<int>(_poolObjetoInterruptorLuz.size()); }

    void PopulateObjetoEntradaTeletransporte(int amount, bool first);
    engine::GameObject* BorrowObjetoEntradaTeletransporte();
    void ReturnObjetoEntradaTeletransporte(engine::GameObject& go);
    int CountObjetoEntradaTeletransporte() const { return static_cast<int>(_poolObjetoEntradaTeletransporte.size()); }

    void PopulateObjetoSalidaTeletransporte(int amount, bool first);
    engine::GameObject* BorrowObjetoSalidaTeletransporte();
    void ReturnObjetoSalidaTeletransporte(engine::GameObject& go);
    int CountObjetoSalidaTeletransporte() const { return static_cast<int>(_poolObjetoSalidaTeletransporte.size()); }

    void PopulateObjetoFragmento(int amount, bool first);
    engine::GameObject* BorrowObjetoFragmento();
    void ReturnObjetoFragmento(engine::GameObject& go);
    int CountObjetoFragmento() const { return static_cast<int>(_poolObjetoFragmento.size()); }

    void PopulateObjetoLimite(int amount, bool first);
    engine::GameObject* BorrowObjetoLimite();
    void ReturnObjetoLimite(engine::GameObject& go);
    int CountObjetoLimite() const { return static_cast<int>(_poolObjetoLimite.size()); }

    void OnDestroy() override;

private:
    using Pool = std::deque<engine::Ref<engine::GameObject>>;
    using Factory = std::function<engine::GameObject*()>;

    void Populate(Pool& pool, int amount, bool first, const Factory& make);
    engine::GameObject* Borrow(Pool& pool, const Factory& make);
    void Return(Pool& pool, engine::GameObject& go, const char* poolName);
    engine::GameObject& NewEmpty(const char* name);

    engine::GameObject* MakeObjetoBoton();
    engine::GameObject* MakeSombraAnimada();
    engine::GameObject* MakeObjetoInterruptorLuz();
    engine::GameObject* MakeObjetoEntradaTeletransporte();
    engine::GameObject* MakeObjetoSalidaTeletransporte();
    engine::GameObject* MakeObjetoFragmento();
    engine::GameObject* MakeObjetoLimite();
    // A copy of a resource template with its prefab's sprites and animator; null when it is missing.
    engine::GameObject* InstantiateTemplate(const char* templateName, const char* poolName);

    Pool _poolObjetoBoton, _poolSombraAnimada, _poolObjetoInterruptorLuz, _poolObjetoEntradaTeletransporte,
        _poolObjetoSalidaTeletransporte, _poolObjetoFragmento, _poolObjetoLimite;
};
