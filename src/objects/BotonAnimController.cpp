/*
 * Restarts the press animation on its object's Animator, looked up afresh for each press, and
 * reports a missing one only once.
 */
#include "objects/BotonAnimController.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"

void BotonAnimController::Pulsar() {
    auto* animator = gameObject().GetComponent<engine::Animator>();
    if (!animator) {
        if (!_warned) spdlog::error("[BotonAnimController] {} has no animator", gameObject().name());
        _warned = true;
        return;
    }
    animator->Play(ANIM_PULSAR);
}
