/*
 * Pulls the held ball towards the socket's centre by a share of the remaining distance each frame,
 * through its RigidBody when it has one.
 */
#include "objects/ZonaGravedadRecuerdo.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"

ZonaGravedadRecuerdo::ZonaGravedadRecuerdo(engine::GameObject& owner) : engine::Behaviour(owner) {}

ZonaGravedadRecuerdo::~ZonaGravedadRecuerdo() = default;

void ZonaGravedadRecuerdo::Update() {
    engine::GameObject* ball = goObjetoAtraido.get();
    if (!ball) return;
    engine::Engine* e = engine::Engine::Current();
    const float dt = e ? e->time().deltaTime : 0.0f;
    // At 0.02 s a frame this is 0.1 of the way; from 0.2 s on the clamp holds it at 1, so a slow
    // frame cannot overshoot.
    const float t = std::clamp(ATRACCION * dt, 0.0f, 1.0f);
    const glm::vec3 destino = transform().position();
    auto* body = ball->GetComponent<engine::RigidBody>();
    if (!body) {
        ball->transform().setPosition(glm::mix(ball->transform().position(), destino, t));
        return;
    }
    // Halved per frame whatever dt is, so the ball's own motion does not fight the pull.
    body->setVelocity(body->velocity() * 0.5f);
    body->setAngularVelocity(body->angularVelocity() * 0.5f);
    body->MovePosition(glm::mix(body->position(), destino, t));
}
