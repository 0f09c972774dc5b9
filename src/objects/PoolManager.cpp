/*
 * Keeps one queue of hidden objects per kind and lends them out. Borrow takes from the front,
 * having the kind's maker build one when the queue is empty; Return hides the object, tells its
 * button or limit behaviour and puts it at the back. The queues hold engine references that can go
 * null, so Populate and Borrow sweep those out before counting or lending. Borrow gives null when
 * the maker lacks its template, so sombraAnimadaTemplate has to be set before Init for shadows to
 * be made in advance.
 */
#include "objects/PoolManager.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Prefab.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "objects/BotonAnimController.h"
#include "objects/ObjetoBoton.h"
#include "objects/ObjetoEntradaTeletransporte.h"
#include "objects/ObjetoFragmento.h"
#include "objects/ObjetoInterruptorLuz.h"
#include "objects/ObjetoLimite.h"
#include "objects/ObjetoSalidaTeletransporte.h"

PoolManager* PoolManager::instance = nullptr;

namespace {
constexpr const char* kPoolBoton = "_pool_ObjetoBoton";
constexpr const char* kPoolSombra = "_pool_SombraAnimada";
constexpr const char* kPoolInterruptorLuz = "_pool_ObjetoInterruptorLuz";
constexpr const char* kPoolEntrada = "_pool_ObjetoEntradaTeletransporte";
// New exits and returned ones carry different names; the stage finds neither by it.
constexpr const char* kPoolSalidaNueva = "_pool_SalidaTeletransporte";
constexpr const char* kPoolSalida = "_pool_ObjetoSalidaTeletransporte";
constexpr const char* kPoolFragmento = "_pool_ObjetoFragmento";
constexpr const char* kPoolLimite = "_pool_ObjetoLimite";
}  // namespace

PoolManager::PoolManager(engine::GameObject& owner) : engine::Behaviour(owner) {
    instance = this;
}

PoolManager::~PoolManager() {
    // Clears the pointer only while it is still this object's own, so a manager built later stays
    // reachable.
    if (instance == this) instance = nullptr;
}

void PoolManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PoolManager::Init() {
    // With first set to true, a repeated Init only fills the gaps left by lent or destroyed
    // objects.
    PopulateObjetoBoton(POOL_SIZE, true);
    PopulateSombraAnimada(POOL_SIZE, true);
    PopulateObjetoInterruptorLuz(POOL_SIZE, true);
    PopulateObjetoEntradaTeletransporte(POOL_SIZE, true);
    PopulateObjetoSalidaTeletransporte(POOL_SIZE, true);
    PopulateObjetoFragmento(POOL_SIZE, true);
    PopulateObjetoLimite(POOL_SIZE, true);
}

// ---- The common rules ----

void PoolManager::Populate(Pool& pool, int amount, bool first, const Factory& make) {
    std::erase_if(pool, [](const engine::Ref<engine::GameObject>& go) { return !go; });
    // On a first fill amount is the target size, otherwise the number to add. With 15 live
    // objects, an amount of 20 makes 5 when first is true and 20 when it is false; a pool already
    // above the target gives a negative count and makes none.
    const int create = first ? amount - static_cast<int>(pool.size()) : amount;
    for (int i = 0; i < create; ++i) {
        engine::GameObject* go = make();
        // A missing template makes nothing; trying again would make nothing either.
        if (!go) return;
        go->SetActive(false);
        pool.emplace_back(go);
    }
}

engine::GameObject* PoolManager::Borrow(Pool& pool, const Factory& make) {
    std::erase_if(pool, [](const engine::Ref<engine::GameObject>& go) { return !go; });
    if (pool.empty()) Populate(pool, 1, false, make);
    // Still empty here means the maker failed, so the caller has to cope with null.
    if (pool.empty()) return nullptr;
    engine::GameObject* go = pool.front().get();
    // The pool forgets a lent object until Return brings it back. It is handed over still hidden,
    // so the borrower has to activate it.
    pool.pop_front();
    return go;
}

void PoolManager::Return(Pool& pool, engine::GameObject& go, const char* poolName) {
    go.SetParent(&gameObject(), false);
    go.SetActive(false);
    go.setName(poolName);
    // OnReturn comes after hiding and renaming, and runs on a second return too, since the
    // duplicate test follows.
    if (auto* boton = go.GetComponent<ObjetoBoton>()) boton->OnReturn();
    if (auto* limite = go.GetComponent<ObjetoLimite>()) limite->OnReturn();
    // Without this test an object given back twice would stand in the queue twice and be lent to
    // two borrowers at once.
    const bool listed = std::any_of(pool.begin(), pool.end(), [&go](const auto& r) { return r.get() == &go; });
    if (listed) {
        spdlog::warn("Pool: {} was given back twice", poolName);
        return;
    }
    pool.emplace_back(&go);
}

engine::GameObject& PoolManager::NewEmpty(const char* name) {
    engine::GameObject& go = gameObject().CreateChild(name);
    // Hidden before its behaviours see a frame.
    go.SetActive(false);
    return go;
}

// ---- Makers ----

engine::GameObject* PoolManager::MakeObjetoBoton() {
    engine::GameObject& go = NewEmpty(kPoolBoton);
    go.AddComponent<engine::SpriteRenderer>();
    go.AddComponent<ObjetoBoton>();
    return &go;
}

engine::GameObject* PoolManager::MakeObjetoInterruptorLuz() {
    engine::GameObject& go = NewEmpty(kPoolInterruptorLuz);
    go.AddComponent<engine::SpriteRenderer>();
    go.AddComponent<ObjetoInterruptorLuz>();
    return &go;
}

engine::GameObject* PoolManager::MakeObjetoFragmento() {
    engine::GameObject& go = NewEmpty(kPoolFragmento);
    go.AddComponent<ObjetoFragmento>();
    return &go;
}

engine::GameObject* PoolManager::MakeObjetoLimite() {
    engine::GameObject& go = NewEmpty(kPoolLimite);
    go.AddComponent<ObjetoLimite>();
    return &go;
}

engine::GameObject* PoolManager::MakeSombraAnimada() {
    const engine::GameObject* t = sombraAnimadaTemplate;
    // The null makes Populate stop, and BorrowSombraAnimada then returns null if its pool is
    // empty.
    if (!t) return nullptr;
    // The engine has no object copy: the shadow is rebuilt from what its template carries (placement,
    // layer, sprite and drawing settings, and the animator's sheet and state).
    engine::GameObject& go = NewEmpty(kPoolSombra);
    go.setLayer(t->layer());
    go.transform().setLocalScale(t->transform().localScale());
    go.transform().setLocalRotation(t->transform().localRotation());
    go.transform().setLocalPosition(t->transform().localPosition());
    if (const auto* r = t->GetComponent<engine::SpriteRenderer>()) {
        auto& copy = go.AddComponent<engine::SpriteRenderer>();
        copy.setSprite(r->sprite());
        copy.setColor(r->color());
        copy.setFlipX(r->flipX());
        copy.setMaskInteraction(r->maskInteraction());
        copy.setSortingLayer(r->sortingLayer());
        copy.setSortingOrder(r->sortingOrder());
        copy.setEnabled(r->enabled());
        copy.material() = r->material();
    }
    if (const auto* a = t->GetComponent<engine::Animator>()) {
        auto& copy = go.AddComponent<engine::Animator>();
        copy.setSheet(a->sheet());
        copy.speed = a->speed;
        // An empty state name leaves nothing to copy, so the new animator is not told to play.
        if (!a->currentState().empty()) copy.Play(a->currentState());
        go.AddComponent<BotonAnimController>();
    }
    return &go;
}

engine::GameObject* PoolManager::InstantiateTemplate(const char* templateName, const char* poolName) {
    engine::Resources& resources = scene().engine().Use<engine::Resources>();
    engine::PrefabOptions options;
    options.resources = &resources;
    // The templates' trigger volumes; their sound sources come from the sound manager instead.
    options.onObject = [](engine::GameObject& go, const nlohmann::json& j) {
        // Objects whose JSON has no "trigger" object get no collider.
        auto trigger = j.find("trigger");
        if (trigger == j.end() || !trigger->is_object()) return;
        auto& box = go.AddComponent<engine::BoxCollider2D>();
        box.isTrigger = true;
        // Accepts just an array of two numbers: [1.5, 2] gives (1.5, 2), while [1.5] or a text
        // gives the fallback. A missing key ends there too, because value() then yields a JSON
        // null, which is not an array.
        auto vec2 = [](const nlohmann::json& v, glm::vec2 fallback) {
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return fallback;
            return glm::vec2(v[0].get<float>(), v[1].get<float>());
        };
        box.size = vec2(trigger->value("size", nlohmann::json()), glm::vec2(0.0f));
        box.offset = vec2(trigger->value("offset", nlohmann::json()), glm::vec2(0.0f));
    };
    engine::GameObject* go =
        engine::Prefab::Instantiate(scene(), resources, std::string("Prefabs/") + templateName, &gameObject(), options);
    if (!go) {
        spdlog::error("Pool: the template {} is missing", templateName);
        return nullptr;
    }
    // Hidden here because these objects do not pass through NewEmpty; the callers add the
    // behaviour afterwards, to an object already inactive.
    go->SetActive(false);
    go->setName(poolName);
    return go;
}

engine::GameObject* PoolManager::MakeObjetoEntradaTeletransporte() {
    engine::GameObject* go = InstantiateTemplate(TEMPLATE_ENTRADA, kPoolEntrada);
    // A missing template leaves go null, which passes on to Populate and ends its loop.
    if (go) go->AddComponent<ObjetoEntradaTeletransporte>();
    return go;
}

engine::GameObject* PoolManager::MakeObjetoSalidaTeletransporte() {
    engine::GameObject* go = InstantiateTemplate(TEMPLATE_SALIDA, kPoolSalidaNueva);
    if (go) go->AddComponent<ObjetoSalidaTeletransporte>();
    return go;
}

// ---- Per kind ----

#define POOL_KIND(K, POOL_NAME)                                          \
    void PoolManager::Populate##K(int amount, bool first) {              \
        Populate(_pool##K, amount, first, [this] { return Make##K(); }); \
    }                                                                    \
    engine::GameObject* PoolManager::Borrow##K() {                       \
        return Borrow(_pool##K, [this] { return Make##K(); });           \
    }                                                                    \
    void PoolManager::Return##K(engine::GameObject& go) {                \
        Return(_pool##K, go, POOL_NAME);                                 \
    }

// Expands to the three members of a kind by pasting its name: for ObjetoBoton,
// PopulateObjetoBoton, BorrowObjetoBoton and ReturnObjetoBoton, working on _poolObjetoBoton with
// MakeObjetoBoton. A new kind therefore needs its pool, its maker and the three declarations under
// matching names before it can be listed here.
POOL_KIND(ObjetoBoton, kPoolBoton)
POOL_KIND(SombraAnimada, kPoolSombra)
POOL_KIND(ObjetoInterruptorLuz, kPoolInterruptorLuz)
POOL_KIND(ObjetoEntradaTeletransporte, kPoolEntrada)
POOL_KIND(ObjetoSalidaTeletransporte, kPoolSalida)
POOL_KIND(ObjetoFragmento, kPoolFragmento)
POOL_KIND(ObjetoLimite, kPoolLimite)

#undef POOL_KIND
