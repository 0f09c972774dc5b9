// The UI framework's service: lays out every canvas over the screen, routes the pointer and the
// keyboard to buttons, shows views and pop-ups by name, measures and draws images and text labels
// (through the renderer's overlay pass when there is one). Works headless except for the drawing.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/ui/Popup.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Input;
class Text;
class View;

class UISystem : public EngineSystem, public OverlayDrawer {
public:
    explicit UISystem(Engine& engine);
    ~UISystem() override;

    void OnInput() override;
    void DrawOverlay(SpriteBatch& batch, const glm::vec2& screenSize) override;

    // Positions every RectTransform under every canvas for the current screen size.
    void Layout();

    // Views by object name (inactive ones included); false when there is none.
    bool ShowView(const std::string& name, std::function<void()> done = {});
    bool HideView(const std::string& name, std::function<void()> done = {});

    void RegisterPopupTemplate(const std::string& name, PopupTemplate popupTemplate);
    // Null (and a log line) for an unknown template. The pop-up takes keyboard focus while open.
    // A queued pop-up that has to wait returns null and appears when the others have closed.
    GameObject* ShowPopup(const std::string& templateName, const std::string& title, const std::string& message,
                          std::vector<PopupButton> buttons, PopupOptions options = {});
    void ClosePopup(GameObject* popup);
    std::size_t openPopups() const;

    // Keyboard focus; navigation moves it only once something has it.
    void Focus(Button* button);
    Button* focused() const;
    // With nothing focused, the first arrow key focuses the first button.
    bool autoFocus = false;
    bool pointerOverUI() const { return pointerOverUI_; }
    // The modal view on top of every other open one (View::modal), or null.
    View* topModal() const;
    // A modal view took the back input in this frame (so nothing else should act on it).
    bool backTaken() const { return backTaken_; }
    // Off: no button reacts to the pointer or the keyboard (while a reset runs, say).
    void setClicksEnabled(bool on) { clicksEnabled_ = on; }
    bool clicksEnabled() const { return clicksEnabled_; }
    // A PointerPicture is active: the host hides the system cursor.
    bool customPointerShown() const;

    // The font of every label (fontconfig's match for Noto Sans CJK); null when none.
    Font* font();
    void setFont(std::shared_ptr<Font> f) { font_ = std::move(f); }
    // Height a label's text wants at a width, both in reference pixels (credits scroll by it).
    float PreferredHeight(const Text& text, float width);

private:
    struct Node;
    void Collect(GameObject& o, const glm::vec4& rect, float scale, float alpha, bool raycasts, std::vector<Node>& out);
    void HandlePointer(Input& input);
    void HandleKeys(Input& input);
    void FollowTopModal(Input& input);
    // Whether nodes_[index] may take the pointer and the keys (nothing under the top modal view).
    bool Reachable(std::size_t index) const { return index >= modalFrom_; }
    void DrawNode(SpriteBatch& batch, const Node& node);
    const TextLayout::Result* LayoutFor(const Text& text, float pixelSize, float width);

    std::vector<Node> nodes_;  // every UI element in draw order, from the last layout
    Ref<Button> hovered_, pressed_, focused_;
    bool pointerOverUI_ = false;
    std::size_t modalFrom_ = 0;  // index in nodes_ of the top modal view (0 when none)
    Ref<View> topModal_, layoutModal_;
    bool backTaken_ = false;
    std::unordered_map<std::string, PopupTemplate> templates_;
    struct OpenPopup {
        Ref<GameObject> object;
        Ref<Button> previousFocus;
    };
    std::vector<OpenPopup> popups_;
    struct WaitingPopup {
        std::string templateName, title, message;
        std::vector<PopupButton> buttons;
        PopupOptions options;
    };
    std::vector<WaitingPopup> waiting_;
    bool clicksEnabled_ = true;
    std::shared_ptr<Font> font_;
    bool fontTried_ = false;
    struct CachedLayout {
        Ref<Text> text;
        unsigned revision;
        float pixelSize, width;
        TextLayout::Result result;
    };
    std::unordered_map<const Text*, CachedLayout> layouts_;
};

}  // namespace engine
