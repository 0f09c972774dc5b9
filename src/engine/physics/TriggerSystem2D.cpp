#include "engine/physics/TriggerSystem2D.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

namespace {

float Area(const std::array<glm::vec2, 4>& q) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::vec2& p = q[i];
        const glm::vec2& n = q[(i + 1) % 4];
        twice += p.x * n.y - n.x * p.y;
    }
    return std::fabs(twice) * 0.5f;
}

// True when some edge normal of `edges` separates the two quads (touching counts as separated).
bool Separates(const std::array<glm::vec2, 4>& edges, const std::array<glm::vec2, 4>& a,
               const std::array<glm::vec2, 4>& b) {
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::vec2 e = edges[(i + 1) % 4] - edges[i];
        const glm::vec2 axis(-e.y, e.x);
        if (glm::dot(axis, axis) == 0.0f) continue;
        float minA = glm::dot(axis, a[0]), maxA = minA, minB = glm::dot(axis, b[0]), maxB = minB;
        for (std::size_t k = 1; k < 4; ++k) {
            const float pa = glm::dot(axis, a[k]), pb = glm::dot(axis, b[k]);
            minA = std::min(minA, pa);
            maxA = std::max(maxA, pa);
            minB = std::min(minB, pb);
            maxB = std::max(maxB, pb);
        }
        if (maxA <= minB || maxB <= minA) return true;
    }
    return false;
}

}  // namespace

bool TriggerSystem2D::Overlap(const std::array<glm::vec2, 4>& a, const std::array<glm::vec2, 4>& b) {
    // A flattened box (zero scale, seen edge-on) has no inside to share.
    if (!(Area(a) > 0.0f) || !(Area(b) > 0.0f)) return false;
    return !Separates(a, a, b) && !Separates(b, a, b);
}

void TriggerSystem2D::OnFixedStep(float /*dt*/) {
    Step();
}

void TriggerSystem2D::Register(BoxCollider2D* collider) {
    colliders_.push_back(collider);
}

void TriggerSystem2D::Unregister(BoxCollider2D* collider) {
    std::erase(colliders_, collider);
    // Reached without OnDestroy only when an object is freed outside the scene's destruction: drop its
    // contacts quietly, since nothing of it may be called any more.
    contacts_.Drop(collider);
}

void TriggerSystem2D::Register(RigidBody2D* body) {
    bodies_.push_back(body);
}

void TriggerSystem2D::Unregister(RigidBody2D* body) {
    std::erase(bodies_, body);
}

bool TriggerSystem2D::HasBody(const GameObject& object) const {
    return std::any_of(bodies_.begin(), bodies_.end(),
                       [&](const RigidBody2D* b) { return &b->gameObject() == &object; });
}

void TriggerSystem2D::Step() {
    if (contacts_.delivering()) return;  // a callback asked for a step: contacts are already being reported
    contacts_.BeginStep();

    // Shapes of the live colliders, once per step; only pairs with a body's collider are tested.
    std::vector<Shape>& shapes = shapes_;
    shapes.clear();
    if (!bodies_.empty()) {
        for (BoxCollider2D* c : colliders_) {
            if (!c->live()) continue;
            if (auto corners = c->WorldCorners()) shapes.push_back({c, HasBody(c->gameObject()), *corners});
        }
    }
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (!shapes[i].onBody) continue;
        for (std::size_t j = 0; j < shapes.size(); ++j) {
            if (j == i || (shapes[j].onBody && j < i)) continue;  // two bodies: tested once, from the first
            BoxCollider2D* a = shapes[i].collider;
            BoxCollider2D* b = shapes[j].collider;
            if (&a->gameObject() == &b->gameObject()) continue;
            if (!a->isTrigger && !b->isTrigger) continue;
            if (!Overlap(shapes[i].corners, shapes[j].corners)) continue;
            contacts_.Touch(a, b);
        }
    }
    contacts_.ReportStep();
}

std::size_t TriggerSystem2D::contactCount() const {
    return contacts_.Count();
}

bool TriggerSystem2D::InContact(const BoxCollider2D& a, const BoxCollider2D& b) const {
    return contacts_.InContact(a, b);
}

void TriggerSystem2D::OnColliderDestroyed(BoxCollider2D& collider, bool objectGoing) {
    contacts_.OnColliderDestroyed(collider, objectGoing);
}

}  // namespace engine
