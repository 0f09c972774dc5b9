/*
 * Moves the UISlider on the same object by the increment, up or down, through setValue, so a step
 * takes the same path as a drag.
 */
#include "ui/UISliderCustom.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "ui/UISlider.h"

namespace {
void Step(engine::GameObject& owner, float delta) {
    UISlider* slider = owner.GetComponent<UISlider>();
    if (!slider) {
        spdlog::error("UISliderCustom on {} has no slider beside it", owner.name());
        return;
    }
    slider->setValue(slider->value() + delta);
}
}  // namespace

void UISliderCustom::Increase() {
    Step(gameObject(), increment);
}

void UISliderCustom::Decrease() {
    Step(gameObject(), -increment);
}
