/*
 * Builds physics components on an object from JSON. Apply looks for up to three entries and sends
 * them to AddBody or AddShape. Both read their values into locals before they add a component, so
 * an entry with bad data is logged, gives null and adds nothing, while the other entries are still
 * applied.
 */
#include "engine/physics/PhysicsPrefab.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// A missing key gives the fallback, but a key that is there must hold x, y and z as numbers: {"x":
// 2, "y": 1} throws at z, and the catch in AddShape turns that into a warning.
glm::vec3 Vec3(const nlohmann::json& j, const char* key, glm::vec3 fallback) {
    if (!j.contains(key)) return fallback;
    const nlohmann::json& v = j.at(key);
    return {v.at("x").get<float>(), v.at("y").get<float>(), v.at("z").get<float>()};
}

}  // namespace

void PhysicsPrefab::Apply(GameObject& object, const nlohmann::json& data) {
    if (!data.is_object()) return;
    if (data.contains("rigidBody")) AddBody(object, data.at("rigidBody"));
    // One description may give both a solid shape and a trigger; they become two separate
    // colliders on the same object.
    if (data.contains("collider")) AddShape(object, data.at("collider"), false);
    if (data.contains("trigger")) AddShape(object, data.at("trigger"), true);
}

RigidBody* PhysicsPrefab::AddBody(GameObject& object, const nlohmann::json& desc) {
    // Read whole before anything is added, so bad data leaves the object as it was.
    struct Fields {
        // These values double as the defaults: value() returns them for a missing key and throws
        // for one of the wrong type, such as a string for mass.
        float mass = 1.0f, drag = 0.0f, angularDrag = 0.05f, maxAngularVelocity = 7.0f;
        bool useGravity = true, isKinematic = false, freezePosition = false, freezeRotation = false;
    } f;
    try {
        if (!desc.is_object()) throw std::runtime_error("not an object");
        f.mass = desc.value("mass", f.mass);
        f.drag = desc.value("drag", f.drag);
        f.angularDrag = desc.value("angularDrag", f.angularDrag);
        f.maxAngularVelocity = desc.value("maxAngularVelocity", f.maxAngularVelocity);
        f.useGravity = desc.value("useGravity", f.useGravity);
        f.isKinematic = desc.value("isKinematic", f.isKinematic);
        f.freezePosition = desc.value("freezePosition", f.freezePosition);
        f.freezeRotation = desc.value("freezeRotation", f.freezeRotation);
    } catch (const std::exception& e) {
        spdlog::warn("Bad rigidBody on \"{}\" ({}); no body added", object.name(), e.what());
        return nullptr;
    }
    auto& body = object.AddComponent<RigidBody>();
    body.mass = f.mass;
    body.drag = f.drag;
    body.angularDrag = f.angularDrag;
    body.maxAngularVelocity = f.maxAngularVelocity;
    body.useGravity = f.useGravity;
    body.isKinematic = f.isKinematic;
    body.freezePosition = f.freezePosition;
    body.freezeRotation = f.freezeRotation;
    return &body;
}

// The fields common to the shapes are read first, the shape's own ones just before AddComponent.
// Keep new reads above that call: one that throws after it would leave a half-set collider on the
// object.
Collider* PhysicsPrefab::AddShape(GameObject& object, const nlohmann::json& desc, bool trigger) {
    const char* key = trigger ? "trigger" : "collider";
    try {
        if (!desc.is_object()) throw std::runtime_error("not an object");
        // An empty object {} is enough for a 1 x 1 x 1 box centred on the object's origin, in
        // local units.
        const std::string type = desc.value("type", std::string("box"));
        const glm::vec3 center = Vec3(desc, "center", glm::vec3(0.0f));
        const float friction = desc.value("friction", 0.6f);
        const float bounciness = desc.value("bounciness", 0.0f);
        Collider* made = nullptr;
        if (type == "sphere") {
            const float radius = desc.value("radius", 0.5f);
            auto& c = object.AddComponent<SphereCollider>();
            c.radius = radius;
            made = &c;
        } else if (type == "box") {
            const glm::vec3 size = Vec3(desc, "size", glm::vec3(1.0f));
            auto& c = object.AddComponent<BoxCollider>();
            c.size = size;
            made = &c;
        } else if (type == "capsule") {
            const float radius = desc.value("radius", 0.5f);
            const float height = desc.value("height", 2.0f);
            const int direction = desc.value("direction", 1);
            auto& c = object.AddComponent<CapsuleCollider>();
            c.radius = radius;
            c.height = height;
            c.direction = direction;
            made = &c;
        } else {
            // Thrown before any component is added, and caught below together with the JSON
            // errors.
            throw std::runtime_error("unknown shape type \"" + type + "\"");
        }
        made->center = center;
        made->friction = friction;
        made->bounciness = bounciness;
        made->isTrigger = trigger;
        return made;
    } catch (const std::exception& e) {
        spdlog::warn("Bad {} on \"{}\" ({}); no shape added", key, object.name(), e.what());
        return nullptr;
    }
}

}  // namespace engine
