/*
 * Keeps a value within a range and draws it as a fill and a knob. Update turns a pointer drag into
 * a value and passes it to setValue, which clamps, redraws through ShowFill and reports;
 * SetValueWithoutNotify leaves out the report.
 */
#include "ui/UISlider.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

UISlider::UISlider(engine::GameObject& owner) : engine::Behaviour(owner) {
    if (engine::GameObject* fill = owner.Find("Fill")) _fill = fill->GetComponent<engine::Image>();
    if (_fill) _fill->setFillMethod(engine::Image::FillMethod::Horizontal);
    if (engine::GameObject* knob = owner.Find("Knob")) _knob = knob->GetComponent<engine::RectTransform>();
    ShowFill();
}

void UISlider::SetValueWithoutNotify(float v) {
    _value = std::clamp(v, minValue, maxValue);
    ShowFill();
}

void UISlider::setValue(float v) {
    const float clamped = std::clamp(v, minValue, maxValue);
    // Compared after clamping, so pushing on against an end of the range reports nothing.
    if (clamped == _value) return;
    _value = clamped;
    ShowFill();
    if (onValueChanged) onValueChanged(_value);
}

void UISlider::ShowFill() {
    // An empty range shows as 0 instead of dividing by zero.
    const float t = maxValue > minValue ? (_value - minValue) / (maxValue - minValue) : 0.0f;
    if (_fill) _fill->setFillAmount(t);
    if (_knob) {
        // Anchored at the value along the bar, centred on it.
        _knob->setAnchors({t, 0.5f}, {t, 0.5f});
        _knob->setAnchoredPosition({0.0f, 0.0f});
    }
}

void UISlider::Update() {
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    engine::Input* input = scene().engine().Find<engine::Input>();
    if (!rect || !input) return;
    const auto& ui = scene().engine().Use<engine::UISystem>();
    const glm::vec2 pointer = input->mousePosition();
    // A drag has to begin on the bar, but then lasts until the button is released, even with the
    // pointer outside.
    if (input->GetMouseButtonDown(0) && ui.clicksEnabled() && rect->Contains(pointer)) _dragging = true;
    if (!input->GetMouseButton(0)) _dragging = false;
    if (!_dragging) return;
    const glm::vec4& r = rect->screenRect();
    if (r.z <= 0.0f) return;
    // With the bar's left edge at 100 and a width of 400, a pointer at 300 gives 0.5.
    setValue(minValue + (maxValue - minValue) * std::clamp((pointer.x - r.x) / r.z, 0.0f, 1.0f));
}
