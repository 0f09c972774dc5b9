// A named node of the scene graph: a transform, components, children, an active flag and a layer.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    // Sets the layer of this object and all its descendants.
    void setLayerRecursively(int layer);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool destroyPending() const { return destroyPending_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t index) const { return children_[index].get(); }
    // Moves this object under newParent (nullptr: to the scene root). With keepWorld the world
    // position, rotation and scale stay as they were.
    void SetParent(GameObject* newParent, bool keepWorld = true);
    GameObject& CreateChild(std::string name);

    // Child by path relative to this object ("a/b/c"), inactive ones included.
    GameObject* Find(const std::string& path) const;
    // First descendant (depth first, inactive included) with this name.
    GameObject* FindDeep(const std::string& name) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *component;
        AttachComponent(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& c : children_)
            if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& c : children_) c->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Removes and frees a component at once (after its OnDestroy).
    void RemoveComponent(Component* component);

    // Sends a named message to this object and its active descendants; every behaviour of an active
    // object that registered the name receives it.
    void BroadcastMessage(const std::string& message, const std::string& argument = {});

private:
    friend class Scene;
    void AttachComponent(std::unique_ptr<Component> component);
    void NotifyActivation(bool nowActive);
    void CallOnDestroyRecursive();

    Scene& scene_;
    std::string name_;
    Transform transform_;
    int layer_ = 0;
    bool active_ = true;
    bool destroyPending_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
