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
    for (Contact& c : contacts_)
        if (c.a.get() == collider || c.b.get() == collider) c.ended = true;
    Compact();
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

std::size_t TriggerSystem2D::contactCount() const {
    return static_cast<std::size_t>(
        std::count_if(contacts_.begin(), contacts_.end(), [](const Contact& c) { return !c.ended && c.a && c.b; }));
}

bool TriggerSystem2D::InContact(const BoxCollider2D& a, const BoxCollider2D& b) const {
    return std::any_of(contacts_.begin(), contacts_.end(), [&](const Contact& c) {
        return !c.ended && ((c.a.get() == &a && c.b.get() == &b) || (c.a.get() == &b && c.b.get() == &a));
    });
}

TriggerSystem2D::Contact* TriggerSystem2D::FindContact(const BoxCollider2D* a, const BoxCollider2D* b) {
    for (Contact& c : contacts_)
        if (!c.ended && ((c.a.get() == a && c.b.get() == b) || (c.a.get() == b && c.b.get() == a))) return &c;
    return nullptr;
}

void TriggerSystem2D::Step() {
    if (delivering_ > 0) return;  // a callback asked for a step: contacts are already being reported
    for (Contact& c : contacts_) c.touching = false;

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
            if (Contact* c = FindContact(a, b)) {
                c->touching = true;
            } else {
                Contact fresh;
                fresh.a = a;
                fresh.b = b;
                fresh.touching = true;
                contacts_.push_back(std::move(fresh));
            }
        }
    }

    // Callbacks may destroy, deactivate or add anything; the list does not grow while they run, and
    // what they change is seen at the next step.
    ++delivering_;
    for (std::size_t k = 0; k < contacts_.size(); ++k) Report(contacts_[k]);
    --delivering_;
    Compact();
}

void TriggerSystem2D::Report(Contact& contact) {
    if (contact.ended) return;
    if (!contact.a || !contact.b) {
        contact.ended = true;
        return;
    }
    if (!contact.touching) {
        contact.ended = true;
        if (contact.enteredA && contact.a && contact.b) Deliver(contact.a->gameObject(), *contact.b, Event::Exit);
        if (contact.enteredB && contact.a && contact.b) Deliver(contact.b->gameObject(), *contact.a, Event::Exit);
        return;
    }
    const bool fresh = !contact.enteredA && !contact.enteredB;
    const Event event = fresh ? Event::Enter : Event::Stay;
    contact.enteredA = true;
    Deliver(contact.a->gameObject(), *contact.b, event);
    // The first side's callback may have ended the contact (destroyed either collider).
    if (contact.ended || !contact.a || !contact.b) return;
    contact.enteredB = true;
    Deliver(contact.b->gameObject(), *contact.a, event);
}

void TriggerSystem2D::OnColliderDestroyed(BoxCollider2D& collider, bool objectGoing) {
    ++delivering_;
    for (std::size_t k = 0; k < contacts_.size(); ++k) {
        Contact& c = contacts_[k];
        if (c.ended) continue;
        const bool isA = c.a.get() == &collider;
        if (!isA && c.b.get() != &collider) continue;
        c.ended = true;
        const bool partnerHeard = isA ? c.enteredB : c.enteredA;
        const bool selfHeard = isA ? c.enteredA : c.enteredB;
        Ref<BoxCollider2D>& partner = isA ? c.b : c.a;
        if (partner && partnerHeard) Deliver(partner->gameObject(), collider, Event::Exit);
        if (!objectGoing && selfHeard && partner) Deliver(collider.gameObject(), *partner, Event::Exit);
    }
    --delivering_;
    Compact();
}

void TriggerSystem2D::Deliver(GameObject& target, Component& other, Event event) {
    // Gathered first: a callback may add or remove components on either object. An object rarely has
    // more than a few behaviours, so the list lives on the stack (this runs for every contact, every step).
    constexpr std::size_t kInline = 8;
    std::array<Ref<Behaviour>, kInline> inlineReceivers;
    std::vector<Ref<Behaviour>> moreReceivers;
    std::size_t count = 0;
    for (const auto& component : target.components()) {
        auto* b = dynamic_cast<Behaviour*>(component.get());
        if (!b || !b->enabled()) continue;
        if (count < kInline)
            inlineReceivers[count] = Ref<Behaviour>(b);
        else
            moreReceivers.emplace_back(b);
        ++count;
    }
    const Ref<Component> otherRef(&other);
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = i < kInline ? inlineReceivers[i].get() : moreReceivers[i - kInline].get();
        Component* o = otherRef.get();
        if (!o) return;
        if (!b || !b->enabled()) continue;
        switch (event) {
            case Event::Enter:
                b->OnTriggerEnter(*o);
                break;
            case Event::Stay:
                b->OnTriggerStay(*o);
                break;
            case Event::Exit:
                b->OnTriggerExit(*o);
                break;
        }
    }
}

void TriggerSystem2D::Compact() {
    if (delivering_ > 0) return;
    std::erase_if(contacts_, [](const Contact& c) { return c.ended || !c.a || !c.b; });
}

}  // namespace engine
