// The scene: root objects, the registry of behaviours, routines and deferred destruction.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routines.h"

namespace engine {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine) : engine_(engine) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }

    GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // Destruction happens at the end of the frame; the object is inactive from now on.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Frees at once (teardown and tests).
    void DestroyImmediate(GameObject* object);
    void DestroyAll();

    // First active object with this name anywhere in the scene.
    GameObject* Find(const std::string& name) const;
    // Same, inactive objects included.
    GameObject* FindIncludingInactive(const std::string& name) const;

    RoutineScheduler& routines() { return routines_; }

    // Phases of one frame, called by the frame loop.
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();

    // Behaviour registry (called by Behaviour itself).
    void Register(Behaviour* behaviour);
    void Unregister(Behaviour* behaviour);
    void ReorderBehaviours() { orderDirty_ = true; }
    std::size_t behaviourCount() const;

private:
    friend class GameObject;
    std::unique_ptr<GameObject> Detach(GameObject* object);
    template <class Fn>
    void ForEachLiveBehaviour(Fn fn);

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Behaviour*> behaviours_;  // sorted by (executionOrder, sequence); nulls are removed lazily
    std::vector<Ref<GameObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    RoutineScheduler routines_;
    unsigned long nextSequence_ = 1;
    bool orderDirty_ = false;
    int iterating_ = 0;
};

}  // namespace engine
