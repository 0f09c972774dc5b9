// A horizontal slider from 0 to 1: clamps what it is given, reports each change, follows the pointer
// while dragged, and shows its value as the fill of the image on its "Fill" child and the place of
// its "Knob" child along the bar. (The engine's UI
// framework has no slider; this is the one the settings screen needs.)
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace engine {
class Image;
class RectTransform;
}

class UISlider : public engine::Behaviour {
public:
    explicit UISlider(engine::GameObject& owner);

    float minValue = 0.0f;
    float maxValue = 1.0f;
    std::function<void(float)> onValueChanged;

    float value() const { return _value; }
    // Clamped to the range; reports the change when the value moved.
    void setValue(float v);
    // Same without the report (the screen showing a stored value).
    void SetValueWithoutNotify(float v);

    void Update() override;

private:
    void ShowFill();

    float _value = 0.0f;
    bool _dragging = false;
    engine::Image* _fill = nullptr;
    engine::RectTransform* _knob = nullptr;
};
