/*
 * Keeps the tree of game objects and runs their behaviours phase by phase. Each object is owned by
 * roots_ or by its parent's children_, while behaviours_ is a flat list of plain pointers that the
 * phases walk in order. Destroy marks or queues, and FlushDestroyed frees later. Since callbacks
 * may register, unregister or destroy in the middle of a walk, behaviours_ is compacted and sorted
 * only when no walk is running.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <functional>

namespace engine {

Scene::~Scene() { DestroyAll(); }

GameObject& Scene::CreateGameObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    ref.parent_ = parent;
    if (parent) parent->children_.push_back(std::move(object));
    else roots_.push_back(std::move(object));
    return ref;
}

// Takes ownership out of whichever list holds the object, matched by address. Null means that the
// list did not hold it.
std::unique_ptr<GameObject> Scene::Detach(GameObject* object) {
    auto& list = object->parent_ ? object->parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == object; });
    if (it == list.end()) return nullptr;
    // Moved out first, because erasing a slot that still owned the object would delete it.
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    // Read before the flag is set, so an object that was already inactive gets no second
    // deactivation notice.
    const bool wasActive = object->activeInHierarchy();
    object->destroyPending_ = true;
    if (wasActive) object->NotifyActivation(false);
    pendingObjects_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (component) pendingComponents_.emplace_back(component);
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object) return;
    // Destroy handlers run while the object is still linked to its parent; only then is it
    // detached and freed.
    object->CallOnDestroyRecursive();
    std::unique_ptr<GameObject> owned = Detach(object);
    owned.reset();
}

// The root list is read anew on each pass, so roots created by a destroy handler go too.
void Scene::DestroyAll() {
    while (!roots_.empty()) DestroyImmediate(roots_.back().get());
    pendingObjects_.clear();
    pendingComponents_.clear();
    routines_.Clear();
}

static GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& list, const std::string& name,
                          bool includeInactive) {
    // Depth first, a node before its children. A skipped node hides its whole subtree from the
    // search.
    for (const auto& o : list) {
        if (!includeInactive && (!o->activeSelf() || o->destroyPending())) continue;
        if (o->name() == name) return o.get();
        if (GameObject* found = FindIn(o->children(), name, includeInactive)) return found;
    }
    return nullptr;
}

GameObject* Scene::Find(const std::string& name) const { return FindIn(roots_, name, false); }
GameObject* Scene::FindIncludingInactive(const std::string& name) const { return FindIn(roots_, name, true); }

void Scene::Register(Behaviour* behaviour) {
    behaviour->setSequence(nextSequence_++);
    behaviours_.push_back(behaviour);
    orderDirty_ = true;
}

void Scene::Unregister(Behaviour* behaviour) {
    auto it = std::find(behaviours_.begin(), behaviours_.end(), behaviour);
    if (it == behaviours_.end()) return;
    // Erasing during a walk would shift later entries and make the loop miss one, so the slot is
    // only blanked.
    if (iterating_ > 0) *it = nullptr;
    else behaviours_.erase(it);
}

std::size_t Scene::behaviourCount() const {
    return static_cast<std::size_t>(std::count_if(behaviours_.begin(), behaviours_.end(), [](auto* b) { return b; }));
}

template <class Fn>
void Scene::ForEachLiveBehaviour(Fn fn) {
    // A nested walk must not move entries under the outer walk's index, so only the outermost one
    // tidies up.
    if (iterating_ == 0) {
        std::erase(behaviours_, nullptr);
        if (orderDirty_) {
            std::stable_sort(behaviours_.begin(), behaviours_.end(), [](const Behaviour* a, const Behaviour* b) {
                // Orders 0, -5, 0 registered as 1, 2, 3 run as 2, 1, 3.
                if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
                return a->sequence() < b->sequence();
            });
            orderDirty_ = false;
        }
    }
    ++iterating_;
    // Behaviours added during the phase join from the next phase on.
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Read by index, as a registration inside fn may reallocate the vector.
        Behaviour* b = behaviours_[i];
        if (!b || !b->isActiveAndEnabled()) continue;
        fn(*b);
    }
    --iterating_;
}

void Scene::RunFixedUpdate() {
    ForEachLiveBehaviour([](Behaviour& b) {
        if (b.started()) b.FixedUpdate();
    });
}

void Scene::RunUpdate() {
    ForEachLiveBehaviour([](Behaviour& b) {
        if (!b.started()) {
            b.markStarted();
            b.Start();
            // Start may have disabled the behaviour, and then its first Update is skipped.
            if (!b.isActiveAndEnabled()) return;
        }
        b.Update();
    });
}

void Scene::RunLateUpdate() {
    ForEachLiveBehaviour([](Behaviour& b) {
        if (b.started()) b.LateUpdate();
    });
}

void Scene::FlushDestroyed() {
    // Destroying may queue more destruction (OnDestroy handlers); loop until quiet.
    while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
        // Moved to a local list so that handlers queueing more do not grow the list being walked.
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& ref : components)
            if (Component* c = ref.get()) c->gameObject().RemoveComponent(c);
        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.get()) DestroyImmediate(o);
    }
}

}  // namespace engine
