// Components attach behaviour and data to a game object. Behaviours receive the frame's callbacks.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

class Component : public Object {
public:
    explicit Component(GameObject& owner) : owner_(owner) {}
    ~Component() override = default;

    GameObject& gameObject() const { return owner_; }
    Transform& transform() const;
    Scene& scene() const;

    // Called when the component is removed or its object destroyed, before it is freed.
    virtual void OnDestroy() {}

private:
    GameObject& owner_;
};

using MessageHandler = std::function<void(const std::string&)>;

// A component with per-frame callbacks. Callbacks run only while the behaviour is enabled and its
// object is active in the hierarchy.
class Behaviour : public Component {
public:
    explicit Behaviour(GameObject& owner);
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Lower runs earlier within each phase; equal orders keep creation order.
    int executionOrder() const { return executionOrder_; }
    void setExecutionOrder(int order);

    virtual void Awake() {}
    virtual void Start() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Component& /*other*/) {}
    virtual void OnTriggerStay(Component& /*other*/) {}
    virtual void OnTriggerExit(Component& /*other*/) {}

    // Named messages (sent with GameObject::BroadcastMessage): one text argument.
    void OnMessage(const std::string& name, MessageHandler handler) { handlers_[name] = std::move(handler); }
    bool HandleMessage(const std::string& name, const std::string& argument);

    // Scene bookkeeping.
    bool started() const { return started_; }
    void markStarted() { started_ = true; }
    unsigned long sequence() const { return sequence_; }
    void setSequence(unsigned long s) { sequence_ = s; }

private:
    bool enabled_ = true;
    bool started_ = false;
    int executionOrder_ = 0;
    unsigned long sequence_ = 0;
    std::unordered_map<std::string, MessageHandler> handlers_;
};

}  // namespace engine
