/*
 * Runs the UI in two phases of a frame. The input phase flattens the canvases into nodes_, a list
 * in draw order, then lets the top modal view, the pointer and the keys act on it; the drawing
 * phase rebuilds the list and paints it from first to last. Input walks the same list from the
 * end, so what is drawn on top is hit first, and modalFrom_ cuts off what a modal view covers.
 * Pop-ups are ordinary object trees on canvases of their own, tracked in popups_, with queued ones
 * held in waiting_ until that is empty.
 */
#include "engine/ui/UISystem.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteBatch.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerPicture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/View.h"

namespace engine {

// One element with the values it inherits already worked in: alpha is the product of the groups
// above it, and raycasts is false once one of them blocks. The rect is x, y of the lower-left
// corner (y up), then width and height. The object pointer is raw, so a list of nodes must be
// rebuilt before use once objects may have gone.
struct UISystem::Node {
    GameObject* object;
    glm::vec4 rect;  // screen pixels
    float scale;
    float alpha;
    bool raycasts;
};

namespace {

glm::vec2 Centre(const glm::vec4& r) { return {r.x + r.z * 0.5f, r.y + r.w * 0.5f}; }

// An inactive object hides its whole subtree, but a disabled canvas does not: the search goes on
// below it, and an enabled canvas found there becomes an outer one.
void CollectCanvases(GameObject& o, std::vector<Canvas*>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* c = o.GetComponent<Canvas>(); c && c->enabled) {
        out.push_back(c);
        return;  // a canvas inside a canvas is laid out as part of the outer one
    }
    for (const auto& child : o.children()) CollectCanvases(*child, out);
}

}  // namespace

UISystem::UISystem(Engine& engine) : EngineSystem(engine) {
    // Input must apply its events before this service reads them in the same phase.
    engine.Use<Input>();
}

// Defined here because nodes_ is a vector of Node, which the header only declares; destroying it
// needs the full type.
UISystem::~UISystem() = default;

// Searches for a system font at most once. fontTried_ remembers a failed search, which would
// otherwise run again for every label, and a font given through setFont beforehand skips it.
Font* UISystem::font() {
    if (!font_ && !fontTried_) {
        fontTried_ = true;
        font_ = Font::FindSystem();
    }
    return font_.get();
}

// Walks parents before children, so a child is drawn over its parent. Checking activeSelf is
// enough because the walk stops at the first inactive object and the canvases it starts from are
// active in the hierarchy. The scale turns reference units into screen pixels.
void UISystem::Collect(GameObject& o, const glm::vec4& parent, float scale, float alpha, bool raycasts, std::vector<Node>& out) {
    if (!o.activeSelf()) return;
    glm::vec4 rect = parent;
    float s = scale;
    if (auto* group = o.GetComponent<CanvasGroup>()) {
        alpha *= group->alpha();
        raycasts = raycasts && group->blocksRaycasts();
    }
    // An object that has a Canvas ignores its own anchors and fills the rect it was given, which
    // for an outer canvas is the screen.
    if (auto* rt = o.GetComponent<RectTransform>(); rt && !o.GetComponent<Canvas>()) {
        const glm::vec2 psize(parent.z, parent.w);
        const glm::vec2 localScale(o.transform().localScale());
        // Anchors take a share of the parent in pixels, while sizeDelta is in reference units and
        // needs the scale. In a parent {0, 0, 1000, 500} at scale 2, with anchors and pivot at
        // 0.5, sizeDelta (200, 100) and position (10, 0), the size is (400, 200), the pivot lands
        // at (520, 250) and the lower-left corner at (320, 150).
        glm::vec2 size = (rt->anchorMax() - rt->anchorMin()) * psize + rt->sizeDelta() * scale;
        const glm::vec2 anchorRef = glm::vec2(parent.x, parent.y) + glm::mix(rt->anchorMin(), rt->anchorMax(), rt->pivot()) * psize;
        const glm::vec2 pivotPos = anchorRef + rt->anchoredPosition() * scale;
        // Applied after the pivot is placed, so the element grows around its pivot.
        size *= localScale;
        // Children and text size follow the x scale alone; y only stretches this rect.
        s = scale * localScale.x;
        const glm::vec2 lowerLeft = pivotPos - rt->pivot() * size;
        rect = glm::vec4(lowerLeft, size);
        rt->setScreenRect(rect, s);
    } else if (auto* own = o.GetComponent<RectTransform>()) {
        own->setScreenRect(rect, s);
    }
    out.push_back({&o, rect, s, alpha, raycasts});
    for (const auto& child : o.children()) Collect(*child, rect, s, alpha, raycasts, out);
}

void UISystem::Layout() {
    Input& input = engine().Use<Input>();
    const glm::vec2 screen(float(input.screenWidth()), float(input.screenHeight()));
    std::vector<Canvas*> canvases;
    for (const auto& root : engine().scene().roots()) CollectCanvases(*root, canvases);
    // Stable, so canvases with equal orders keep their order in the scene.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    nodes_.clear();
    for (Canvas* c : canvases) Collect(c->gameObject(), glm::vec4(0, 0, screen), c->ScaleFactor(screen), 1.0f, true, nodes_);
    // The last open modal view in draw order is the top one. Its node comes before those of its
    // children, so they count as reachable; with no modal the index stays 0 and everything is
    // reachable. The result goes to layoutModal_, not topModal_, because Layout also runs while
    // drawing and building pop-ups, and only FollowTopModal may handle the change of screen.
    modalFrom_ = 0;
    layoutModal_ = nullptr;
    for (std::size_t i = nodes_.size(); i-- > 0;)
        if (auto* v = nodes_[i].object->GetComponent<View>(); v && v->modal && v->open()) {
            modalFrom_ = i;
            layoutModal_ = v;
            break;
        }
}

// Compares the modal found by the last layout with the one handled before, moves the focus when
// they differ, then offers the back keys to the top one. It must run after Layout and before the
// pointer and key handling, which rely on topModal_ and the focus it sets.
void UISystem::FollowTopModal(Input& input) {
    View* top = layoutModal_.get();
    View* old = topModal_.get();
    if (top != old) {
        // A screen that is covered keeps its focus for when it is on top again; a closed one forgets it.
        if (old) old->coveredFocus_ = old->open() ? focused_ : nullptr;
        topModal_ = top;
        if (top && top->takesFocus) {
            // True when the button sits at or below the view's object; a null button is not in it.
            auto inTop = [top](Button* b) {
                for (GameObject* o = b ? &b->gameObject() : nullptr; o; o = o->parent())
                    if (o == &top->gameObject()) return true;
                return false;
            };
            // Candidates in order: the focus the view had when it was covered, its firstSelected,
            // then its first interactable button in draw order. When none fits, the focus is left
            // alone here, and HandleKeys drops it if it is out of reach.
            Button* focus = top->coveredFocus_.get();
            if (!inTop(focus)) focus = top->firstSelected.get();
            if (!inTop(focus)) {
                focus = nullptr;
                for (std::size_t i = modalFrom_; i < nodes_.size() && !focus; ++i)
                    if (auto* b = nodes_[i].object->GetComponent<Button>(); b && b->interactable && inTop(b)) focus = b;
            }
            top->coveredFocus_ = nullptr;
            if (focus) Focus(focus);
        }
    }
    // With clicks off the focus has still moved to the new screen, but the back keys are ignored.
    if (!top || !clicksEnabled_) return;
    if (input.GetKeyDown("Escape") || input.GetPadButtonDown("b") || input.GetPadButtonDown("back") ||
        input.GetPadButtonDown("start")) {
        // Set even when the view has no onBack: an open modal swallows the key either way.
        backTaken_ = true;
        if (top->onBack) top->onBack();
        // The screen that closed no longer holds the keys in this frame.
        Layout();
    }
}

void UISystem::OnInput() {
    Layout();
    Input& input = engine().Use<Input>();
    backTaken_ = false;
    FollowTopModal(input);
    if (clicksEnabled_) {
        HandlePointer(input);
        HandleKeys(input);
    }
    std::erase_if(popups_, [](const OpenPopup& p) { return !p.object; });
    // Waiting pop-ups come out first in, first out, at most one in a frame. ClosePopup removes its
    // entry at once, so the next may appear while the previous one is still hiding. This runs with
    // clicks off as well.
    if (popups_.empty() && !waiting_.empty()) {
        WaitingPopup next = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        next.options.queued = false;
        ShowPopup(next.templateName, next.title, next.message, std::move(next.buttons), next.options);
    }
}

// Finds the button under the pointer, then updates hover, press and click in that order. A press
// and release reported in the same frame still make a click, since down is handled before up.
void UISystem::HandlePointer(Input& input) {
    glm::vec2 pointer = input.mousePosition();
    bool down = input.GetMouseButtonDown(0), up = input.GetMouseButtonUp(0);
    // The first touch replaces the mouse altogether, its buttons included.
    if (!input.touches().empty()) {
        const Touch& t = input.touches().front();
        pointer = t.position;
        down = t.phase == TouchPhase::Began;
        up = t.phase == TouchPhase::Ended;
    }
    // The topmost element under the pointer that takes rays, and the button it belongs to.
    Button* hit = nullptr;
    // A modal screen covers the game: the pointer is over the UI wherever it is.
    pointerOverUI_ = topModal_.get() != nullptr;
    for (std::size_t i = nodes_.size(); i-- > 0 && Reachable(i);) {
        const Node& n = nodes_[i];
        if (!n.raycasts) continue;
        auto* image = n.object->GetComponent<Image>();
        auto* button = n.object->GetComponent<Button>();
        // A button is a target even without an image or when not interactable, so it still shields
        // what lies under it.
        const bool target = (image && image->enabled() && image->raycastTarget()) || button;
        const glm::vec4& r = n.rect;
        if (!target || pointer.x < r.x || pointer.y < r.y || pointer.x > r.x + r.z || pointer.y > r.y + r.w) continue;
        pointerOverUI_ = true;
        // A hit on a child, such as an icon, belongs to the nearest button above it in the
        // hierarchy.
        for (GameObject* o = n.object; o && !hit; o = o->parent()) hit = o->GetComponent<Button>();
        // Stop at the first target even if no button owns it; this is how a plain image blocks the
        // buttons below.
        break;
    }
    if (hovered_.get() != hit) {
        if (auto* old = hovered_.get()) old->hovered_ = false;
        hovered_ = hit;
        if (hit) hit->hovered_ = true;
    }
    if (down) {
        if (auto* old = pressed_.get()) old->pressed_ = false;
        pressed_ = hit && hit->interactable ? hit : nullptr;
        if (hit && hit->interactable) hit->pressed_ = true;
    }
    if (up) {
        Button* p = pressed_.get();
        if (p) p->pressed_ = false;
        pressed_ = nullptr;
        // The release must land on the button that took the press. Sliding off and back on still
        // clicks, sliding onto another does not.
        if (p && p == hit) {
            // The pointer moves the focus only when something already had it, so mouse play alone
            // shows no focus.
            if (focused_) Focus(p);
            // Comes after the walk over nodes_ has ended, because a click that shows a pop-up runs
            // Layout and rebuilds that list.
            p->Click();
        }
    }
}

Button* UISystem::focused() const { return focused_.get(); }

View* UISystem::topModal() const { return topModal_.get(); }

// Moves the flag from the old button to the new one; null just clears it. It does not check that
// the button can be reached; HandleKeys does that on its next run.
void UISystem::Focus(Button* button) {
    if (auto* old = focused_.get()) old->focused_ = false;
    focused_ = button;
    if (button) button->focused_ = true;
}

// Moves the focus by arrow keys or pad, or clicks the focused button. An arrow ends the call, so a
// confirm key in the same frame is not used, and of several arrows the first in the table wins.
void UISystem::HandleKeys(Input& input) {
    struct Dir {
        const char* key;
        const char* pad;
        glm::vec2 v;
    };
    static const Dir dirs[] = {{"Up", "dpup", {0, 1}}, {"Down", "dpdown", {0, -1}}, {"Left", "dpleft", {-1, 0}}, {"Right", "dpright", {1, 0}}};
    // Only the screen on top (and what is drawn over it) takes the keys: an open pop-up or menu
    // keeps them from the screens it covers.
    std::vector<std::pair<Button*, glm::vec2>> buttons;
    for (std::size_t i = modalFrom_; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        if (auto* b = n.object->GetComponent<Button>(); b && b->interactable && n.raycasts) buttons.push_back({b, Centre(n.rect)});
    }
    Button* current = focused_.get();
    // The focused button may have been hidden, disabled or covered since the last frame; keeping
    // it would let Return click something out of reach.
    if (current && std::none_of(buttons.begin(), buttons.end(), [&](const auto& b) { return b.first == current; })) {
        Focus(nullptr);
        current = nullptr;
    }
    for (const Dir& d : dirs) {
        if (!input.GetKeyDown(d.key) && !input.GetPadButtonDown(d.pad)) continue;
        // The first arrow only gives something the focus and does not move on from it.
        if (!current) {
            if (autoFocus && !buttons.empty()) Focus(buttons.front().first);
            return;
        }
        glm::vec2 from(0.0f);
        for (const auto& b : buttons)
            if (b.first == current) from = b.second;
        Button* best = nullptr;
        float bestScore = 0.0f;
        for (const auto& [b, at] : buttons) {
            if (b == current) continue;
            const glm::vec2 delta = at - from;
            // The direction has length 1, so along is the distance towards it and across the
            // distance to the side.
            const float along = glm::dot(delta, d.v);
            if (along <= 0.0f) continue;
            const float across = std::fabs(delta.x * d.v.y - delta.y * d.v.x);
            if (across > along * 2.0f) continue;  // within about 63 degrees of the direction
            // Sideways distance costs double. Going right from (0, 0), a button at (200, 0) scores
            // 200 and one at (120, 60) scores 120 + 120 = 240, so the first wins although it is
            // farther away. On a tie the one drawn earlier stays.
            const float score = along + across * 2.0f;
            if (!best || score < bestScore) {
                best = b;
                bestScore = score;
            }
        }
        if (best) Focus(best);
        return;
    }
    if (current && (input.GetKeyDown("Return") || input.GetKeyDown("Keypad Enter") || input.GetKeyDown("Space") ||
                    input.GetPadButtonDown("a")))
        current->Click();
}

// When it returns false, done is dropped without being called.
bool UISystem::ShowView(const std::string& name, std::function<void()> done) {
    GameObject* o = engine().scene().FindIncludingInactive(name);
    View* v = o ? o->GetComponent<View>() : nullptr;
    if (!v) {
        spdlog::warn("No view named {}", name);
        return false;
    }
    v->Show(std::move(done));
    return true;
}

bool UISystem::HideView(const std::string& name, std::function<void()> done) {
    GameObject* o = engine().scene().FindIncludingInactive(name);
    View* v = o ? o->GetComponent<View>() : nullptr;
    if (!v) {
        spdlog::warn("No view named {}", name);
        return false;
    }
    v->Hide(std::move(done));
    return true;
}

// A second template under the same name replaces the first. Waiting pop-ups store only the name,
// so they use whatever is registered when they appear.
void UISystem::RegisterPopupTemplate(const std::string& name, PopupTemplate popupTemplate) {
    templates_[name] = std::move(popupTemplate);
}

// Skips entries whose object is already gone, since those stay in the list until the next OnInput.
std::size_t UISystem::openPopups() const {
    return std::size_t(std::count_if(popups_.begin(), popups_.end(), [](const OpenPopup& p) { return bool(p.object); }));
}

// Builds the tree root canvas, Shade, Panel, then title, message and a row of buttons, and wires
// up how it closes. Shade carries the modal view and the group that blocks the pointer, so hiding
// it takes the whole pop-up with it.
GameObject* UISystem::ShowPopup(const std::string& templateName, const std::string& title, const std::string& message,
                                std::vector<PopupButton> buttons, PopupOptions options) {
    auto it = templates_.find(templateName);
    if (it == templates_.end()) {
        spdlog::error("No pop-up template named {}", templateName);
        return nullptr;
    }
    // The template was checked first, so a pop-up with an unknown name is refused at once and does
    // not enter the queue.
    if (options.queued && openPopups() > 0) {
        waiting_.push_back({templateName, title, message, std::move(buttons), options});
        return nullptr;
    }
    const PopupTemplate& t = it->second;
    Scene& scene = engine().scene();
    // On top of every canvas: its own canvas.
    GameObject& root = scene.CreateGameObject("Popup_" + templateName);
    auto& canvas = root.AddComponent<Canvas>();
    // The first pop-up gets 30000 and one opened over it 30001, which draws it above the first.
    canvas.sortingOrder = 30000 + int(popups_.size());
    root.AddComponent<RectTransform>();
    // ClosePopup finds this child by its name, so the two must match.
    auto& shade = root.CreateChild("Shade");
    auto& shadeRect = shade.AddComponent<RectTransform>();
    shadeRect.setAnchors({0, 0}, {1, 1});
    shadeRect.setSizeDelta({0, 0});
    shade.AddComponent<Image>().setColor(t.shadeColor);  // takes the clicks meant for what is below
    shade.AddComponent<CanvasGroup>();
    auto& view = shade.AddComponent<View>();
    view.SetVisibleImmediately(false);
    view.modal = true;

    auto& panel = shade.CreateChild("Panel");
    auto& panelRect = panel.AddComponent<RectTransform>();
    panelRect.setSizeDelta(t.size);
    auto& panelImage = panel.AddComponent<Image>();
    panelImage.setColor(t.panelColor);
    panelImage.setSprite(t.panelSprite);

    // The box is 60 units narrower than its parent. anchorY holds the low and high anchor: equal
    // values give a box of the fixed height, while {0.3, 0.7} with height 0 spans 40 percent of
    // the parent, 240 of 600.
    auto label = [&](GameObject& parent, const char* name, const std::string& text, float size, glm::vec4 colour,
                     glm::vec2 anchorY, float height) {
        auto& o = parent.CreateChild(name);
        auto& r = o.AddComponent<RectTransform>();
        r.setAnchors({0, anchorY.x}, {1, anchorY.y});
        r.setSizeDelta({-60, height});
        auto& txt = o.AddComponent<Text>();
        txt.setText(text);
        txt.setFontSize(size);
        txt.setColor(colour);
        return &o;
    };
    label(panel, "Title", title, t.titleSize, t.titleColor, {0.82f, 0.82f}, t.titleSize * 1.6f);
    label(panel, "Message", message, t.messageSize, t.messageColor, {0.3f, 0.7f}, 0);

    auto& row = panel.CreateChild("Buttons");
    auto& rowRect = row.AddComponent<RectTransform>();
    rowRect.setAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rowRect.setAnchoredPosition({0, t.buttonSize.y * 0.5f + 30});
    rowRect.setSizeDelta({t.size.x, t.buttonSize.y});
    const float gap = 40.0f;
    // The count is unsigned, so it is raised to 1 before the subtraction; otherwise no buttons
    // would wrap round to a huge gap.
    const float total = float(buttons.size()) * t.buttonSize.x + float(std::max<std::size_t>(buttons.size(), 1) - 1) * gap;
    // The callbacks below can run after the pop-up is gone, as the lifetime timer does when a
    // button closed it first, so they hold Refs and check them.
    Ref<GameObject> self(&root);
    Ref<View> viewRef(&view);
    std::vector<Button*> made;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto& b = row.CreateChild(buttons[i].name);
        auto& r = b.AddComponent<RectTransform>();
        r.setSizeDelta(t.buttonSize);
        // Spreads the buttons evenly around 0: two of width 200 give a total of 440 and offsets of
        // -120 and 120.
        r.setAnchoredPosition({-total * 0.5f + t.buttonSize.x * 0.5f + float(i) * (t.buttonSize.x + gap), 0});
        auto& buttonImage = b.AddComponent<Image>();
        auto& button = b.AddComponent<Button>();
        if (t.buttonSprite) {
            buttonImage.setSprite(t.buttonSprite);
            button.highlightedSprite = t.buttonFocusSprite;
            button.pressedSprite = t.buttonPressedSprite;
        } else {
            buttonImage.setColor(t.buttonColor);
        }
        label(b, "Label", buttons[i].label.empty() ? buttons[i].name : buttons[i].label, t.buttonTextSize, t.buttonTextColor,
              {0, 1}, 0);
        button.onClick = [this, self, callback = buttons[i].onClick] {
            // Once: the pop-up stops taking clicks as soon as one lands.
            GameObject* popup = self.get();
            if (!popup || popup->destroyPending()) return;
            // Close before calling back, so that the old focus is restored and the entry removed
            // first; a pop-up shown by the callback then saves the right focus and is not queued
            // behind this one.
            ClosePopup(popup);
            if (callback) callback();
        };
        made.push_back(&button);
    }
    // An index out of range falls back instead of failing: with three buttons, a focus index of 5
    // picks the first and a cancel index of -1 the last. Null when there are no buttons.
    auto pick = [&made](int index, int fallback) -> Button* {
        if (made.empty()) return nullptr;
        if (index < 0 || index >= int(made.size())) index = fallback;
        return made[std::size_t(index)];
    };
    Button* focus = pick(options.focusButton, 0);
    Ref<Button> cancel(pick(options.cancelButton, int(made.size()) - 1));
    view.firstSelected = focus;
    // Back answers as the cancel button would; with no buttons it just closes.
    view.onBack = [this, self, cancel] {
        if (Button* b = cancel.get()) {
            b->Click();
        } else if (GameObject* popup = self.get(); popup && !popup->destroyPending()) {
            ClosePopup(popup);
        }
    };
    // Must come before Focus, which overwrites the focused_ saved here for ClosePopup.
    popups_.push_back({Ref<GameObject>(&root), focused_});
    Focus(focus);
    view.Show();
    // A negative lifetime means no timer. Running out closes the pop-up without calling any
    // button's callback.
    if (options.lifetime >= 0.0f)
        engine().Use<Tweener>().DelayedCall(options.lifetime, [this, self] {
            if (GameObject* popup = self.get(); popup && !popup->destroyPending()) ClosePopup(popup);
        }, true);
    // Puts the new objects into nodes_ now, so key handling later in the same frame already sees
    // them.
    Layout();
    return &root;
}

// Gives the focus back, forgets the pop-up and starts its hide animation. Null is ignored, and an
// object that is not in popups_ is still hidden and destroyed but leaves the focus alone.
void UISystem::ClosePopup(GameObject* popup) {
    if (!popup) return;
    for (auto it = popups_.begin(); it != popups_.end(); ++it) {
        if (it->object.get() != popup) continue;
        Focus(it->previousFocus.get());
        popups_.erase(it);
        // The erase has invalidated the iterator, so the loop must end here.
        break;
    }
    // Stops taking input now; goes away when its hide animation ends.
    Ref<GameObject> ref(popup);
    GameObject* shade = popup->Find("Shade");
    if (auto* group = shade ? shade->GetComponent<CanvasGroup>() : nullptr) group->setBlocksRaycasts(false);
    View* view = shade ? shade->GetComponent<View>() : nullptr;
    if (!view) {
        engine().scene().Destroy(popup);
        return;
    }
    view->Hide([this, ref] {
        // Something else may have destroyed the object during the animation, hence the check.
        if (GameObject* o = ref.get()) engine().scene().Destroy(o);
    });
}

// Uses the same test as DrawOverlay, enabled and with a sprite, so that the system cursor is not
// hidden with nothing drawn in its place.
bool UISystem::customPointerShown() const {
    std::vector<PointerPicture*> pictures;
    for (const auto& root : engine().scene().roots()) root->GetComponentsInChildren<PointerPicture>(pictures);
    return std::any_of(pictures.begin(), pictures.end(), [](PointerPicture* p) { return p->enabled && p->sprite; });
}

// Keeps one layout for each label and redoes it when the revision, size or width differs. A call
// at another size replaces the entry, so the returned pointer should be used at once and not
// stored.
const TextLayout::Result* UISystem::LayoutFor(const Text& text, float pixelSize, float width) {
    Font* f = font();
    if (!f) return nullptr;
    auto it = layouts_.find(&text);
    // The map is keyed by address, which a new label may reuse after an old one is destroyed; the
    // Ref tells the two apart.
    if (it != layouts_.end() && it->second.text.get() == &text && it->second.revision == text.revision() &&
        it->second.pixelSize == pixelSize && it->second.width == width)
        return &it->second.result;
    const auto align = text.align() == Text::Align::Left    ? TextLayout::Align::Left
                       : text.align() == Text::Align::Right ? TextLayout::Align::Right
                                                            : TextLayout::Align::Center;
    CachedLayout entry{Ref<Text>(const_cast<Text*>(&text)), text.revision(), pixelSize, width,
                       TextLayout::Layout(*f, text.text(), pixelSize, width, align)};
    // Reached only after a fresh layout, so an unchanged label does not log in every frame.
    if (entry.result.missing > 0)
        spdlog::warn("Label \"{}\" has {} characters the font cannot draw", text.gameObject().name(), entry.result.missing);
    // Only entries of destroyed labels are dropped, so the map can exceed 512 while that many are
    // alive.
    if (layouts_.size() > 512) std::erase_if(layouts_, [](const auto& kv) { return !kv.second.text; });
    auto& slot = layouts_[&text];
    slot = std::move(entry);
    return &slot.result;
}

float UISystem::PreferredHeight(const Text& text, float width) {
    // Uses the unscaled font size to match a width in reference units; without a font the height
    // is 0.
    const auto* result = LayoutFor(text, text.fontSize(), width);
    return result ? result->preferredHeight : 0.0f;
}

void UISystem::DrawOverlay(SpriteBatch& batch, const glm::vec2& /*screenSize*/) {
    // Objects may have moved or gone since the input phase, and nodes_ holds raw pointers, so the
    // list is built afresh.
    Layout();
    for (const Node& n : nodes_) DrawNode(batch, n);

    // The pointer picture last, over everything.
    std::vector<PointerPicture*> pictures;
    for (const auto& root : engine().scene().roots()) root->GetComponentsInChildren<PointerPicture>(pictures);
    Input& input = engine().Use<Input>();
    const glm::vec2 screen(float(input.screenWidth()), float(input.screenHeight()));
    const float scale = Canvas::ScaleFor(screen, glm::vec2(1920.0f, 1080.0f), 0.5f);
    for (PointerPicture* p : pictures) {
        if (!p->enabled || !p->sprite) continue;
        const glm::vec2 size = p->size * scale;
        // The hotspot is a fraction of the picture measured from its lower-left corner: (0, 1)
        // puts the top-left corner at the mouse position.
        const glm::vec2 at = input.mousePosition() - p->hotspot * size;
        const glm::vec3 corners[4] = {{at.x, at.y, 0}, {at.x + size.x, at.y, 0}, {at.x + size.x, at.y + size.y, 0}, {at.x, at.y + size.y, 0}};
        const Sprite& s = *p->sprite;
        const glm::vec2 tex = s.texture ? glm::vec2(s.texture->width(), s.texture->height()) : glm::vec2(1.0f);
        batch.Add(s.texture, corners, {s.rect.x / tex.x, s.rect.y / tex.y, (s.rect.x + s.rect.z) / tex.x, (s.rect.y + s.rect.w) / tex.y},
                  p->color);
    }
}

// Draws the image first and the text over it when an object has both.
void UISystem::DrawNode(SpriteBatch& batch, const Node& n) {
    GameObject& o = *n.object;
    const glm::vec4& r = n.rect;
    if (auto* image = o.GetComponent<Image>(); image && image->enabled()) {
        glm::vec4 colour = image->color();
        std::shared_ptr<Sprite> s = image->sprite();
        if (auto* button = o.GetComponent<Button>()) {
            // A sprite for the button's state replaces the image's own and leaves the colour as it
            // is; without one, the state shows as a tint.
            if (auto swap = button->stateSprite())
                s = std::move(swap);
            else
                colour *= button->tint();
        }
        colour.a *= n.alpha;
        glm::vec4 uv(0, 0, 1, 1);
        std::shared_ptr<Texture> texture;
        // Also guards the division below. An image without a usable texture is drawn as a plain
        // coloured quad.
        if (s && s->texture && s->texture->width() > 0) {
            texture = s->texture;
            const glm::vec2 tex(texture->width(), texture->height());
            uv = {s->rect.x / tex.x, s->rect.y / tex.y, (s->rect.x + s->rect.z) / tex.x, (s->rect.y + s->rect.w) / tex.y};
        }
        glm::vec4 q = r;
        const float fill = image->fillAmount();
        if (image->fillMethod() == Image::FillMethod::Horizontal) {
            // Quad and uv shrink together, so the picture is cut off, not squeezed: at 0.25 a quad
            // 200 wide becomes 50 and shows the left quarter.
            q.z *= fill;
            uv.z = uv.x + (uv.z - uv.x) * fill;
        } else if (image->fillMethod() == Image::FillMethod::Vertical) {
            q.w *= fill;
            // The quad keeps its lower edge, so the uv keeps its w end: at 0.25 a range of 0 to 1
            // becomes 0.75 to 1.
            uv.y = uv.w - (uv.w - uv.y) * fill;
        }
        if (colour.a > 0.0f && q.z > 0.0f && q.w > 0.0f) {
            const glm::vec3 corners[4] = {{q.x, q.y, 0}, {q.x + q.z, q.y, 0}, {q.x + q.z, q.y + q.w, 0}, {q.x, q.y + q.w, 0}};
            batch.Add(texture, corners, uv, colour);
        }
    }
    if (auto* text = o.GetComponent<Text>(); text && text->enabled() && !text->text().empty()) {
        Font* f = font();
        // Text is laid out at its final pixel size instead of being stretched, and is skipped
        // below one pixel.
        const float pixelSize = text->fontSize() * n.scale;
        const TextLayout::Result* layout = f && pixelSize >= 1.0f ? LayoutFor(*text, pixelSize, r.z) : nullptr;
        if (!layout) return;
        glm::vec4 colour = text->color();
        colour.a *= n.alpha;
        // The upper edge of the text block, with y up. For a box at y 100 that is 80 high and text
        // 40 high, this is 180 for top, 140 for bottom and 160 for the middle.
        const float top = text->verticalAlign() == Text::VerticalAlign::Top      ? r.y + r.w
                          : text->verticalAlign() == Text::VerticalAlign::Bottom ? r.y + layout->preferredHeight
                                                                                 : r.y + (r.w + layout->preferredHeight) * 0.5f;
        const auto& atlas = f->atlas();
        const glm::vec2 size(atlas->width(), atlas->height());
        for (const auto& g : layout->glyphs) {
            // Layout quads count y downwards, so they are subtracted from top. Only this corner is
            // rounded to whole pixels; the far edges add the exact size, which keeps the glyph
            // from being stretched.
            const float x0 = std::round(r.x + g.quad.x), y1 = std::round(top - g.quad.y);
            const float x1 = x0 + g.quad.z, y0 = y1 - g.quad.w;
            const glm::vec3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
            const glm::vec4 uv(g.atlasRect.x / size.x, g.atlasRect.y / size.y, (g.atlasRect.x + g.atlasRect.z) / size.x,
                               (g.atlasRect.y + g.atlasRect.w) / size.y);
            batch.Add(atlas, corners, uv, colour);
        }
    }
}

}  // namespace engine
