/*
 * Shows and hides a UI object by tweening its canvas group's alpha, together with its scale or
 * anchored position. Show and Hide share Animate, which sets phase_ to Showing or Hiding and
 * leaves the final phase to a closure run when the fade completes. A new animation or an immediate
 * switch kills the tweens in fade_ and motion_, so a view can turn round halfway.
 */
#include "engine/ui/View.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr float kHiddenScale = 0.9f;
constexpr float kSlide = 120.0f;  // reference pixels
}  // namespace

View::View(GameObject& owner) : Component(owner) {
    if (!owner.GetComponent<CanvasGroup>()) owner.AddComponent<CanvasGroup>();
}

void View::SetVisibleImmediately(bool visible) {
    fade_.Kill();
    motion_.Kill();
    auto* group = gameObject().GetComponent<CanvasGroup>();
    if (group) group->setAlpha(visible ? 1.0f : 0.0f);
    transform().setLocalScale(glm::vec3(1.0f));
    // Until the first animation records a rest position, this class has not moved the object, so
    // its position is left alone.
    if (auto* rt = gameObject().GetComponent<RectTransform>(); rt && restKnown_) rt->setAnchoredPosition(restPosition_);
    gameObject().SetActive(visible);
    phase_ = visible ? Phase::Shown : Phase::Hidden;
}

bool View::open() const { return visible() && gameObject().activeInHierarchy(); }

void View::Show(std::function<void()> done) { Animate(true, std::move(done)); }
void View::Hide(std::function<void()> done) { Animate(false, std::move(done)); }

void View::Animate(bool show, std::function<void()> done) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    Tweener& tweens = engine->Use<Tweener>();
    fade_.Kill();
    motion_.Kill();
    auto* group = gameObject().GetComponent<CanvasGroup>();
    auto* rt = gameObject().GetComponent<RectTransform>();
    // Recorded once, before any slide offset is applied; reading it again in mid-slide would make
    // a shifted position the new rest.
    if (rt && !restKnown_) {
        restPosition_ = rt->anchoredPosition();
        restKnown_ = true;
    }
    if (show) {
        // A view caught while hiding goes on from its current alpha, scale and position, so start
        // values are set only from Hidden. With a rest of (0, 0) a slide starts at (0, -120).
        if (phase_ == Phase::Hidden) {
            if (group) group->setAlpha(0.0f);
            if (animation == Animation::FadeScale) transform().setLocalScale(glm::vec3(kHiddenScale, kHiddenScale, 1.0f));
            if (animation == Animation::SlideFromBottom && rt) rt->setAnchoredPosition(restPosition_ - glm::vec2(0, kSlide));
        }
        gameObject().SetActive(true);
        phase_ = Phase::Showing;
        if (onShowStart) onShowStart();
    } else {
        phase_ = Phase::Hiding;
        if (onHideStart) onHideStart();
    }

    Ref<View> self(this);
    // Holds a Ref because the view may be gone when the tween ends; then neither the events nor
    // done run. The phase is set first, so callbacks see the final one.
    auto finish = [self, show, done = std::move(done)] {
        View* v = self.get();
        if (!v) return;
        v->phase_ = show ? Phase::Shown : Phase::Hidden;
        if (!show) v->gameObject().SetActive(false);
        if (show && v->onShowEnd) v->onShowEnd();
        if (!show && v->onHideEnd) v->onHideEnd();
        if (done) done();
    };
    if (!group || duration <= 0.0f) {
        if (group) group->setAlpha(show ? 1.0f : 0.0f);
        finish();
        return;
    }
    // Only the fade carries finish; the motion below has the same duration and needs no completion
    // of its own.
    fade_ = tweens.Fade(*group, show ? 1.0f : 0.0f, duration).SetUnscaled().SetEase(show ? Ease::OutCubic : Ease::InCubic).OnComplete(finish);
    if (animation == Animation::FadeScale) {
        const float s = show ? 1.0f : kHiddenScale;
        motion_ = tweens.Scale(transform(), glm::vec3(s, s, 1.0f), duration).SetUnscaled().SetEase(show ? Ease::OutBack : Ease::InCubic);
    } else if (animation == Animation::SlideFromBottom && rt) {
        const glm::vec2 to = show ? restPosition_ : restPosition_ - glm::vec2(0, kSlide);
        motion_ = tweens.AnchorPos(*rt, to, duration).SetUnscaled().SetEase(show ? Ease::OutCubic : Ease::InCubic);
    }
}

}  // namespace engine
