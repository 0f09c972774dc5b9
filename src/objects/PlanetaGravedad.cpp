/*
 * Replaces the world's uniform gravity with a pull towards one point. Awake saves the gravity and
 * sets it to zero, FixedUpdate adds the force from Fuerza to each live, non-kinematic body below
 * the object, and OnDestroy restores what was saved.
 */
#include "objects/PlanetaGravedad.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

PlanetaGravedad::PlanetaGravedad(engine::GameObject& owner) : engine::Behaviour(owner) {}

PlanetaGravedad::~PlanetaGravedad() = default;

glm::vec3 PlanetaGravedad::Fuerza(const glm::vec3& body, const glm::vec3& attractor, float pull, float mass) {
    const glm::vec3 d = attractor - body;
    const float distance = glm::length(d);
    // Written as a negated >= so that a NaN distance also gives no force.
    if (!(distance >= DISTANCIA_MINIMA)) return glm::vec3(0.0f);
    // With pull 9.8 and mass 2, a body 5 units above the attractor gets 19.6 downwards; at 10
    // units it gets the same.
    return d / distance * pull * mass;
}

void PlanetaGravedad::SinGravedad() {
    auto& world = scene().engine().Use<engine::PhysicsWorld>();
    // Saved once: a later call would save the zero set here.
    if (!_gravedadAnterior) _gravedadAnterior = world.gravity();
    world.setGravity(glm::vec3(0.0f));
}

void PlanetaGravedad::Awake() {
    // From the first step on, before this behaviour's first FixedUpdate.
    SinGravedad();
}

void PlanetaGravedad::FixedUpdate() {
    SinGravedad();
    const glm::vec3 centro = transform().position();
    _scratch.clear();
    gameObject().GetComponentsInChildren<engine::RigidBody>(_scratch, false);
    for (engine::RigidBody* body : _scratch) {
        // The sphere's own body turns about the attractor; only what lies on it is pulled.
        if (&body->gameObject() == &gameObject() || !body->live() || body->isKinematic) continue;
        body->AddForce(Fuerza(body->position(), centro, gravitationalPull, body->mass));
    }
}

void PlanetaGravedad::OnDestroy() {
    if (!_gravedadAnterior) return;
    if (auto* world = scene().engine().Find<engine::PhysicsWorld>()) world->setGravity(*_gravedadAnterior);
    _gravedadAnterior.reset();
}
