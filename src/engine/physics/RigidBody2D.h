// Marks its object as a moving body. Trigger contacts are looked for only between the colliders of a
// body's own object and the other colliders, so a stage of still volumes costs nothing.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class TriggerSystem2D;

class RigidBody2D : public Component {
public:
    explicit RigidBody2D(GameObject& owner);
    ~RigidBody2D() override;

private:
    TriggerSystem2D& system_;
};

}  // namespace engine
