// A screen or panel of the UI shown and hidden with an animation (fade, with a small scale or a
// slide), and events at the start and end of each. Found by its object's name (UISystem::ShowView).
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweener.h"

namespace engine {

class Button;

class View : public Component {
public:
    enum class Animation { Fade, FadeScale, SlideFromBottom };
    enum class Phase { Hidden, Showing, Shown, Hiding };

    explicit View(GameObject& owner);

    Animation animation = Animation::FadeScale;
    float duration = 0.3f;  // real time: views work while the game is paused
    std::function<void()> onShowStart, onShowEnd, onHideStart, onHideEnd;

    // A modal view, while open, is the only screen that takes the keys and the pointer: what is
    // drawn under it gets neither. When it comes on top it takes the focus (firstSelected, else its
    // first button, else what it held when another screen covered it), and the back input (Escape,
    // the pad's B, Back or Start) runs onBack.
    bool modal = false;
    std::function<void()> onBack;
    Ref<Button> firstSelected;
    // Off: the view chooses its focus itself (a focus left outside it is still dropped).
    bool takesFocus = true;

    // The object becomes active at the start of a show and inactive at the end of a hide.
    void Show(std::function<void()> done = {});
    void Hide(std::function<void()> done = {});
    // Jumps without animation or events.
    void SetVisibleImmediately(bool visible);
    Phase phase() const { return phase_; }
    bool visible() const { return phase_ == Phase::Showing || phase_ == Phase::Shown; }
    // Shown or showing, and in the live hierarchy.
    bool open() const;

private:
    friend class UISystem;
    Ref<Button> coveredFocus_;  // the focus it held when a modal screen came over it

    void Animate(bool show, std::function<void()> done);

    Phase phase_ = Phase::Shown;
    glm::vec2 restPosition_{0.0f};
    bool restKnown_ = false;
    TweenHandle fade_, motion_;
};

}  // namespace engine
