/*
 * Keeps the scene graph's nodes consistent as they are activated, moved, extended and destroyed.
 * Each parent owns its children and components through unique_ptr, while parent_ is a plain back
 * pointer. Whether an object is active is worked out from the flags up the parent chain, and
 * changes made through SetActive travel down as OnEnable or OnDisable calls. A behaviour's
 * routines are stopped before its OnDisable or OnDestroy runs, so those callbacks find none of
 * them pending.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

// Members would otherwise die in reverse declaration order, components_ before children_; the
// explicit clears put the children first.
GameObject::~GameObject() {
    // Children first, then components, each freed after its OnDestroy ran.
    children_.clear();
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_ || o->destroyPending_) return false;
    return true;
}

void GameObject::setLayerRecursively(int layer) {
    layer_ = layer;
    for (auto& c : children_) c->setLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    // Compares the effective state, not the flag: under an inactive parent both values are false,
    // so flipping the flag fires no callbacks.
    const bool before = activeInHierarchy();
    active_ = active;
    const bool after = activeInHierarchy();
    if (before != after) NotifyActivation(after);
}

void GameObject::NotifyActivation(bool nowActive) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) {
            if (!b->enabled()) continue;
            if (nowActive) {
                b->OnEnable();
            } else {
                scene_.routines().StopAll(b);
                b->OnDisable();
            }
        }
    }
    // A child whose own flag is off was inactive before and stays so, hence its whole subtree is
    // left out.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->active_) children_[i]->NotifyActivation(nowActive);
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before Detach, since changing parent_ changes what the world values are computed from.
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    const glm::vec3 worldScale = transform_.lossyScale();
    std::unique_ptr<GameObject> self = scene_.Detach(this);
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(std::move(self));
    else scene_.roots_.push_back(std::move(self));
    if (keepWorld) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        // Position and rotation are set first, then the local scale is derived: world 6 under
        // parent -2 gives 6 / 2 * -1 = -3. The 1e-12 floor avoids dividing by zero, and the 1e-30
        // nudge makes the sign of a zero scale +1 instead of 0.
        const glm::vec3 parentScale = newParent ? newParent->transform_.lossyScale() : glm::vec3(1.0f);
        transform_.setLocalScale(worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-12f)) *
                                 glm::sign(parentScale + glm::vec3(1e-30f)));
    }
}

GameObject& GameObject::CreateChild(std::string name) { return scene_.CreateGameObject(std::move(name), this); }

GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* current = this;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        // For "a/b" the first pass looks up "a" and moves start to 2; the second finds no slash,
        // looks up "b" and ends.
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (const auto& c : current->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(current);
}

GameObject* GameObject::FindDeep(const std::string& name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (GameObject* found = c->FindDeep(name)) return found;
    }
    return nullptr;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    components_.push_back(std::move(component));
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        scene_.Register(b);
        // Awake runs even on an inactive object, and after the component joined the list, so
        // GetComponent can already find it.
        b->Awake();
        if (activeInHierarchy() && b->enabled()) b->OnEnable();
    }
}

void GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& c) { return c.get() == component; });
    if (it == components_.end()) return;
    // Taken out of the list before OnDestroy, which therefore no longer finds it there; the object
    // itself lives until this function returns.
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
    if (auto* b = dynamic_cast<Behaviour*>(owned.get())) scene_.routines().StopAll(b);
    owned->OnDestroy();
}

void GameObject::CallOnDestroyRecursive() {
    for (auto& c : children_) c->CallOnDestroyRecursive();
    for (auto& comp : components_) {
        if (auto* b = dynamic_cast<Behaviour*>(comp.get())) scene_.routines().StopAll(b);
        comp->OnDestroy();
    }
}

void GameObject::BroadcastMessage(const std::string& message, const std::string& argument) {
    if (!activeInHierarchy()) return;
    // Index loops: handlers may add components or children while the message travels.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) b->HandleMessage(message, argument);
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Ref<GameObject> child(children_[i].get());
        // Checked when the child's turn comes, so a handler that deactivates a later sibling keeps
        // the message from it.
        if (child && child->activeInHierarchy()) child->BroadcastMessage(message, argument);
    }
}

}  // namespace engine
