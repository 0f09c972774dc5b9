#include "engine/physics/BoxCollider2D.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/TriggerSystem2D.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

BoxCollider2D::BoxCollider2D(GameObject& owner)
    : Component(owner), system_(owner.scene().engine().Use<TriggerSystem2D>()) {
    system_.Register(this);
}

BoxCollider2D::~BoxCollider2D() {
    system_.Unregister(this);
}

std::optional<BoxCollider2D::LocalBox> BoxCollider2D::Box() const {
    if (size != glm::vec2(0.0f)) return LocalBox{offset, glm::abs(size)};
    const auto* renderer = gameObject().GetComponent<SpriteRenderer>();
    if (renderer && renderer->sprite()) {
        // The rectangle as the sprite is drawn: the pivot sits at the object's origin.
        const glm::vec2 s = renderer->sprite()->frameWorldSize();
        glm::vec2 center = (glm::vec2(0.5f) - renderer->sprite()->wholePivot()) * s;
        if (renderer->flipX()) center.x = -center.x;
        return LocalBox{center + offset, s};
    }
    // A renderer whose sprite is still to come (an animator sets it on its first frame) is no fault.
    if (!warnedNoSize_ && !renderer) {
        spdlog::warn("BoxCollider2D on \"{}\" has no size and no sprite to take one from; it touches nothing",
                     gameObject().name());
        warnedNoSize_ = true;
    }
    return std::nullopt;
}

std::optional<std::array<glm::vec2, 4>> BoxCollider2D::WorldCorners() const {
    const auto box = Box();
    if (!box) return std::nullopt;
    const glm::vec2 lo = box->center - box->size * 0.5f;
    const glm::vec2 hi = box->center + box->size * 0.5f;
    const glm::mat4 world = transform().localToWorldMatrix();
    const std::array<glm::vec2, 4> local = {glm::vec2(lo.x, lo.y), glm::vec2(hi.x, lo.y), glm::vec2(hi.x, hi.y),
                                            glm::vec2(lo.x, hi.y)};
    std::array<glm::vec2, 4> out;
    for (std::size_t i = 0; i < 4; ++i) out[i] = glm::vec2(world * glm::vec4(local[i], 0.0f, 1.0f));
    return out;
}

bool BoxCollider2D::live() const {
    return enabled && gameObject().activeInHierarchy();
}

void BoxCollider2D::OnDestroy() {
    // Removed on its own, the collider has already left its object's list; with the whole object it is
    // still there, and the object's behaviours may be past their own OnDestroy.
    const auto& list = gameObject().components();
    const bool objectGoing = std::any_of(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
    system_.OnColliderDestroyed(*this, objectGoing);
}

}  // namespace engine
