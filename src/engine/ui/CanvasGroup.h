// Opacity of a UI subtree; nested groups multiply.
#pragma once

#include "engine/core/Component.h"

namespace engine {

// Holds an opacity and two flags for a group of UI elements. The setters store what they are
// given, so alpha is not clamped here and can lie outside 0 to 1.
class CanvasGroup : public Component {
public:
    explicit CanvasGroup(GameObject& owner) : Component(owner) {}

    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a; }
    bool interactable() const { return interactable_; }
    void setInteractable(bool i) { interactable_ = i; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool b) { blocksRaycasts_ = b; }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace engine
