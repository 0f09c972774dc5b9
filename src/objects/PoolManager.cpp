#include "objects/PoolManager.h"

#include "engine/core/GameObject.h"

PoolManager* PoolManager::instance = nullptr;

PoolManager::PoolManager(engine::GameObject& owner) : engine::Behaviour(owner) {}
PoolManager::~PoolManager() {
    if (instance == this) instance = nullptr;
}
void PoolManager::Init() {}
void PoolManager::Awake() {
    instance = this;
}
void PoolManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
#define POOL_KIND(K)                               \
    void PoolManager::Populate##K(int, bool) {}    \
    engine::GameObject* PoolManager::Borrow##K() { \
        return nullptr;                            \
    }                                              \
    void PoolManager::Return##K(engine::GameObject&) {}
POOL_KIND(ObjetoBoton)
POOL_KIND(SombraAnimada)
POOL_KIND(ObjetoInterruptorLuz)
POOL_KIND(ObjetoEntradaTeletransporte)
POOL_KIND(ObjetoSalidaTeletransporte)
POOL_KIND(ObjetoFragmento)
POOL_KIND(ObjetoLimite)
