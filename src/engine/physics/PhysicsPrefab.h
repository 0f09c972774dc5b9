// The physics keys of a template object (see engine/render/Prefab.h, whose callback hands them over):
// "rigidBody" {mass, drag, angularDrag, useGravity, isKinematic, freezePosition, freezeRotation,
// maxAngularVelocity}, "collider" (a solid shape) and "trigger" (a trigger shape), each shape
// {type: "sphere" | "box" | "capsule", center {x,y,z}, radius, size {x,y,z}, height, direction}.
// Bad data logs one line and adds nothing for that key; absent fields keep the components' defaults.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Collider;
class GameObject;
class RigidBody;

class PhysicsPrefab {
public:
    // Every physics key of one template object, as found.
    static void Apply(GameObject& object, const nlohmann::json& data);
    static RigidBody* AddBody(GameObject& object, const nlohmann::json& desc);
    static Collider* AddShape(GameObject& object, const nlohmann::json& desc, bool trigger);
};

}  // namespace engine
