/*
 * Copies an object tree by recursion: Copy creates one object, CopyComponents fills it, and the
 * children follow in their order. The source is only read.
 */
#include "ui/UITemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Only the component types named here are carried over, property by property; a property not
// listed keeps the default of the new component.
void CopyComponents(const engine::GameObject& from, engine::GameObject& to) {
    to.setLayer(from.layer());
    to.transform().setLocalPosition(from.transform().localPosition());
    to.transform().setLocalRotation(from.transform().localRotation());
    to.transform().setLocalScale(from.transform().localScale());
    if (const auto* r = from.GetComponent<engine::RectTransform>()) {
        auto& c = to.AddComponent<engine::RectTransform>();
        c.setAnchors(r->anchorMin(), r->anchorMax());
        c.setPivot(r->pivot());
        c.setAnchoredPosition(r->anchoredPosition());
        c.setSizeDelta(r->sizeDelta());
    }
    if (const auto* g = from.GetComponent<engine::CanvasGroup>()) {
        auto& c = to.AddComponent<engine::CanvasGroup>();
        c.setAlpha(g->alpha());
        c.setInteractable(g->interactable());
        c.setBlocksRaycasts(g->blocksRaycasts());
    }
    if (const auto* i = from.GetComponent<engine::Image>()) {
        auto& c = to.AddComponent<engine::Image>();
        c.setSprite(i->sprite());
        c.setColor(i->color());
        c.setFillMethod(i->fillMethod());
        c.setFillAmount(i->fillAmount());
        c.setEnabled(i->enabled());
        c.setRaycastTarget(i->raycastTarget());
    }
    if (const auto* t = from.GetComponent<engine::Text>()) {
        auto& c = to.AddComponent<engine::Text>();
        c.setText(t->text());
        c.setFontSize(t->fontSize());
        c.setColor(t->color());
        c.setAlign(t->align());
        c.setVerticalAlign(t->verticalAlign());
        c.setEnabled(t->enabled());
    }
}

// The parent must lie outside the subtree being copied, or the new object would join the children
// still to be walked and the recursion would not end.
engine::GameObject& Copy(const engine::GameObject& from, engine::GameObject& parent) {
    engine::GameObject& to = parent.scene().CreateGameObject(from.name(), &parent);
    CopyComponents(from, to);
    for (const auto& child : from.children())
        if (!child->destroyPending()) Copy(*child, to);
    // Set from the object's own flag, once its children are in place, so a copy under an inactive
    // parent keeps its own state.
    to.SetActive(from.activeSelf());
    return to;
}

}  // namespace

engine::GameObject& UITemplate::Instantiate(const engine::GameObject& templ, engine::GameObject& parent) {
    return Copy(templ, parent);
}
