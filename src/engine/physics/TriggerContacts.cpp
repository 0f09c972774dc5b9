#include "engine/physics/TriggerContacts.h"

#include <array>

#include "engine/core/Component.h"

namespace engine {

void DeliverTriggerEvent(GameObject& target, Component& other, TriggerEvent event) {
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
            case TriggerEvent::Enter:
                b->OnTriggerEnter(*o);
                break;
            case TriggerEvent::Stay:
                b->OnTriggerStay(*o);
                break;
            case TriggerEvent::Exit:
                b->OnTriggerExit(*o);
                break;
        }
    }
}

}  // namespace engine
