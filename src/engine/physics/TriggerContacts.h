// The contact bookkeeping both trigger systems share: which pairs of colliders touch, which side has
// heard its Enter, and the Enter/Stay/Exit calls to the enabled behaviours of both objects. Callbacks may
// destroy, deactivate or add anything: the list never grows while they run, and ended contacts are only
// marked until the outermost delivery is over.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;

enum class TriggerEvent { Enter, Stay, Exit };

// Calls the event on every behaviour of target that is enabled when its turn comes.
void DeliverTriggerEvent(GameObject& target, Component& other, TriggerEvent event);

template <typename ColliderT>
class TriggerContacts {
public:
    // Nested callbacks in flight: a step asked for from inside one must not run.
    bool delivering() const { return delivering_ > 0; }

    // Starts a step's search: every contact is untouched until found again.
    void BeginStep() {
        for (Contact& c : contacts_) c.touching = false;
    }

    // The pair overlaps in this step.
    void Touch(ColliderT* a, ColliderT* b) {
        if (Contact* c = Find(a, b)) {
            c->touching = true;
            return;
        }
        Contact fresh;
        fresh.a = a;
        fresh.b = b;
        fresh.touching = true;
        contacts_.push_back(std::move(fresh));
    }

    // Enter for new contacts, Stay for lasting ones, Exit for those not touched this step.
    void ReportStep() {
        ++delivering_;
        for (std::size_t k = 0; k < contacts_.size(); ++k) Report(contacts_[k]);
        --delivering_;
        Compact();
    }

    // Ends the collider's contacts at once, while it still exists. When its whole object is going, only
    // the other objects hear the Exit; when only the collider goes, its own object hears it too.
    void OnColliderDestroyed(ColliderT& collider, bool objectGoing) {
        ++delivering_;
        for (std::size_t k = 0; k < contacts_.size(); ++k) {
            Contact& c = contacts_[k];
            if (c.ended) continue;
            const bool isA = c.a.get() == &collider;
            if (!isA && c.b.get() != &collider) continue;
            c.ended = true;
            const bool partnerHeard = isA ? c.enteredB : c.enteredA;
            const bool selfHeard = isA ? c.enteredA : c.enteredB;
            Ref<ColliderT>& partner = isA ? c.b : c.a;
            if (partner && partnerHeard) DeliverTriggerEvent(partner->gameObject(), collider, TriggerEvent::Exit);
            if (!objectGoing && selfHeard && partner)
                DeliverTriggerEvent(collider.gameObject(), *partner, TriggerEvent::Exit);
        }
        --delivering_;
        Compact();
    }

    // A collider freed outside the scene's destruction: its contacts go quietly, since nothing of it may
    // be called any more.
    void Drop(const ColliderT* collider) {
        for (Contact& c : contacts_)
            if (c.a.get() == collider || c.b.get() == collider) c.ended = true;
        Compact();
    }

    // Contacts that began and have not ended yet.
    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::count_if(contacts_.begin(), contacts_.end(), [](const Contact& c) { return !c.ended && c.a && c.b; }));
    }

    bool InContact(const ColliderT& a, const ColliderT& b) const {
        return std::any_of(contacts_.begin(), contacts_.end(),
                           [&](const Contact& c) { return !c.ended && Joins(c, &a, &b); });
    }

private:
    struct Contact {
        Ref<ColliderT> a, b;
        bool touching = false;                    // found overlapping in the step being reported
        bool enteredA = false, enteredB = false;  // that side has heard its Enter
        bool ended = false;
    };

    static bool Joins(const Contact& c, const ColliderT* a, const ColliderT* b) {
        return (c.a.get() == a && c.b.get() == b) || (c.a.get() == b && c.b.get() == a);
    }

    Contact* Find(const ColliderT* a, const ColliderT* b) {
        for (Contact& c : contacts_)
            if (!c.ended && Joins(c, a, b)) return &c;
        return nullptr;
    }

    void Report(Contact& contact) {
        if (contact.ended) return;
        if (!contact.a || !contact.b) {
            contact.ended = true;
            return;
        }
        if (!contact.touching) {
            contact.ended = true;
            if (contact.enteredA && contact.a && contact.b)
                DeliverTriggerEvent(contact.a->gameObject(), *contact.b, TriggerEvent::Exit);
            if (contact.enteredB && contact.a && contact.b)
                DeliverTriggerEvent(contact.b->gameObject(), *contact.a, TriggerEvent::Exit);
            return;
        }
        const bool fresh = !contact.enteredA && !contact.enteredB;
        const TriggerEvent event = fresh ? TriggerEvent::Enter : TriggerEvent::Stay;
        contact.enteredA = true;
        DeliverTriggerEvent(contact.a->gameObject(), *contact.b, event);
        // The first side's callback may have ended the contact (destroyed either collider).
        if (contact.ended || !contact.a || !contact.b) return;
        contact.enteredB = true;
        DeliverTriggerEvent(contact.b->gameObject(), *contact.a, event);
    }

    void Compact() {
        if (delivering_ > 0) return;
        std::erase_if(contacts_, [](const Contact& c) { return c.ended || !c.a || !c.b; });
    }

    std::vector<Contact> contacts_;
    int delivering_ = 0;
};

}  // namespace engine
