/*
 * Links components to their object's transform and scene, and turns changes of a behaviour's
 * enabled flag and named messages into callbacks.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const { return owner_.transform(); }
Scene& Component::scene() const { return owner_.scene(); }

Behaviour::Behaviour(GameObject& owner) : Component(owner) {}

Behaviour::~Behaviour() { scene().Unregister(this); }

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is already stored, so a callback that asks isActiveAndEnabled gets the new state.
    // On an inactive object only the flag changes.
    if (!gameObject().activeInHierarchy()) return;
    if (on) OnEnable();
    else OnDisable();
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

void Behaviour::setExecutionOrder(int order) {
    executionOrder_ = order;
    scene().ReorderBehaviours();
}

bool Behaviour::HandleMessage(const std::string& name, const std::string& argument) {
    auto it = handlers_.find(name);
    // False tells the caller that no handler has this name.
    if (it == handlers_.end()) return false;
    MessageHandler handler = it->second;  // the handler may replace itself
    handler(argument);
    return true;
}

}  // namespace engine
