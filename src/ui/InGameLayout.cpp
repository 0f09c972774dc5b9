/*
 * Builds three canvases in code: the play interface, the tutorial overlay and the subtitles. Each
 * builder makes a full-screen canvas with Screen, adds the component that belongs to it and hangs
 * rectangles from it with Element. The first two store pointers to those parts in the component's
 * fields, while the subtitles' parts are returned to the caller. Siblings are created in drawing
 * order, so moving a block of code can change what covers what.
 */
#include "ui/InGameLayout.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/AtlasUI.h"
#include "ui/IntefaceJuego.h"
#include "ui/PantallaSubtitulos.h"
#include "ui/TutorialBase.h"

namespace {

// Anchors are fractions of the parent, with (0, 0) at the bottom left. The defaults give a 100 by
// 100 box centred on the parent, and callers name only what differs. Where the two anchors lie
// apart, size is added to the span between them, so anchors 0 to 1 with size 0 fill the parent.
struct Place {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.0f}, size{100.0f};
};

engine::RectTransform& Element(engine::GameObject& parent, const char* name, const Place& place) {
    engine::GameObject& o = parent.scene().CreateGameObject(name, &parent);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.setAnchors(place.anchorMin, place.anchorMax);
    rect.setPivot(place.pivot);
    rect.setAnchoredPosition(place.position);
    rect.setSizeDelta(place.size);
    return rect;
}

engine::Image& Picture(engine::RectTransform& rect, engine::Resources* resources, const std::string& path) {
    auto& image = rect.gameObject().AddComponent<engine::Image>();
    if (resources && !path.empty()) image.setSprite(resources->Load<engine::Sprite>(path));
    // An empty path asks for a plain coloured rectangle, which stays enabled. A path that gave no
    // sprite, or one passed without resources, switches the image off, so no blank box is drawn in
    // its place.
    image.setEnabled(path.empty() || image.sprite() != nullptr);
    return image;
}

engine::RectTransform& Screen(engine::GameObject& parent, const char* name, int sortingOrder) {
    engine::RectTransform& rect = Element(parent, name, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    rect.gameObject().AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return rect;
}

// A slot: its hollow, and the picture it shows when full as the child childName.
engine::GameObject& Hueco(engine::RectTransform& panel, engine::Resources* resources, const char* name,
                          const Place& place, const char* hollow, const char* childName, const char* full,
                          glm::vec2 fullSize) {
    engine::RectTransform& slot = Element(panel.gameObject(), name, place);
    Picture(slot, resources, hollow);
    engine::RectTransform& ball = Element(slot.gameObject(), childName, {.size = fullSize});
    Picture(ball, resources, full);
    // Left inactive because the slot serves as a template; its full picture is a child and goes
    // with it.
    slot.gameObject().SetActive(false);
    return slot.gameObject();
}

}  // namespace

IntefaceJuego& InGameLayout::BuildIntefaceJuego(engine::GameObject& parent, engine::Resources* resources) {
    engine::RectTransform& root = Screen(parent, "InterfaceJuego", INTERFACE_SORTING_ORDER);
    // Added before its children exist, so its pointers are filled in one by one below and must not
    // be used until this method returns.
    auto& ui = root.gameObject().AddComponent<IntefaceJuego>();

    // Ball slots along the bottom edge; memory slots in the bottom-left corner.
    ui.interfaceBolas = &Element(root.gameObject(), "interfaceBolas",
                                 {.anchorMin = {0.5f, 0},
                                  .anchorMax = {0.5f, 0},
                                  .pivot = {0.5f, 0},
                                  .position = {0, IntefaceJuego::PANEL_HIDDEN_Y},
                                  .size = {640, 160}});
    ui.bolaTemplate = &Hueco(*ui.interfaceBolas, resources, "hueco", {.position = {0, 0}, .size = {120, 120}},
                             "UI/hueco_bola", "bola", "UI/bola", {96, 96});
    ui.interfaceBolasRecuerdos = &Element(root.gameObject(), "interfaceBolasRecuerdos",
                                          {.anchorMin = {0, 0},
                                           .anchorMax = {0, 0},
                                           .pivot = {0, 0},
                                           .position = {20, IntefaceJuego::PANEL_HIDDEN_Y},
                                           .size = {720, 120}});
    ui.bolaRecuerdoTemplate = &Hueco(
        *ui.interfaceBolasRecuerdos, resources, "huecoRecuerdo",
        {.anchorMin = {0, 0.5f}, .anchorMax = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {10, 0}, .size = {90, 90}},
        "UI/hueco_recuerdo", "bolaRecuerdo", "UI/bola_recuerdo", {70, 70});
    ui.huecoSpacing = 140.0f;
    ui.huecoRecuerdoSpacing = 100.0f;

    // The flashback: a dark backdrop, the main picture, the inserted picture and the white flash on top.
    engine::RectTransform& flashback =
        Element(root.gameObject(), "flashback", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    // No path, so there is no sprite and the colour alone makes the opaque black backdrop.
    Picture(flashback, nullptr, "").setColor({0, 0, 0, 1});
    ui.flashback = &flashback.gameObject();
    // Each picture gets a CanvasGroup of its own, so its alpha can change without touching the
    // other two.
    auto image = [&](const char* name, glm::vec2 size, glm::vec4 colour) {
        engine::RectTransform& rect = Element(flashback.gameObject(), name, {.size = size});
        rect.gameObject().AddComponent<engine::CanvasGroup>();
        engine::Image& picture = Picture(rect, nullptr, "");
        picture.setColor(colour);
        picture.setRaycastTarget(false);
        return &picture;
    };
    // Created in the order 1, 3, 2 because flimg2 has to cover both others; at 3000 square it also
    // reaches past the 1920 by 1080 picture. flimg3 is 0.4 of flimg1 each way, so it keeps the
    // same shape.
    ui.flimg1 = image("flimg1", {1920, 1080}, {1, 1, 1, 1});
    ui.flimg3 = image("flimg3", {768, 432}, {1, 1, 1, 1});
    ui.flimg2 = image("flimg2", {3000, 3000}, {1, 1, 1, 1});
    flashback.gameObject().SetActive(false);

    // Anchor and pivot are both the top right corner, so (-32, -32) leaves a margin of 32 on each
    // side. Being created after the flashback, the button is drawn over it.
    engine::RectTransform& pause = Element(
        root.gameObject(), "btPause",
        {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .position = {-32, -32}, .size = {112, 112}});
    Picture(pause, resources, "UI/boton_pausa");
    ui.btPause = &pause.gameObject().AddComponent<engine::Button>();
    return ui;
}

TutorialBase& InGameLayout::BuildTutorialBase(engine::GameObject& parent, engine::Resources* resources) {
    engine::RectTransform& root = Screen(parent, "Tutoriales", TUTORIAL_SORTING_ORDER);
    auto& tutorial = root.gameObject().AddComponent<TutorialBase>();
    engine::RectTransform& picture =
        Element(root.gameObject(), "imgTuto", {.position = {0, TutorialBase::REST_Y}, .size = {512, 320}});
    // The picture starts both inactive and at alpha 0, so switching the object on shows nothing
    // until the alpha is raised.
    picture.gameObject().AddComponent<engine::CanvasGroup>().setAlpha(0.0f);
    auto& image = picture.gameObject().AddComponent<engine::Image>();
    image.setRaycastTarget(false);
    tutorial.imgTuto = &image;
    // The pad's line under the picture (the picture is drawn half as large again, and so is it).
    engine::RectTransform& pista =
        Element(picture.gameObject(), "txtTutoMando", {.position = {0, -190}, .size = {900, 50}});
    auto& text = pista.gameObject().AddComponent<engine::Text>();
    text.setFontSize(30.0f);
    text.setAlign(engine::Text::Align::Center);
    text.setColor({1.0f, 0.86f, 0.55f, 1.0f});
    pista.gameObject().SetActive(false);
    tutorial.txtMando = &text;
    // Load gives null when the list cannot be read, so atlasUI may be unset even with resources.
    if (resources) tutorial.atlasUI = AtlasUI::Load(*resources);
    picture.gameObject().SetActive(false);
    return tutorial;
}

InGameLayout::Subtitulos InGameLayout::BuildSubtitulos(engine::GameObject& parent) {
    engine::RectTransform& root = Screen(parent, "Subtitulos", SUBTITLE_SORTING_ORDER);
    root.gameObject().AddComponent<PantallaSubtitulos>();
    // The template is a scene root of its own: the texts' refresh keys every label under the
    // application's object by its name, and the template's name is no text key.
    engine::GameObject& templates = parent.scene().CreateGameObject("SubtitleTemplate");
    // Only this root is switched off. The line below keeps its own active flag, so it would show
    // under an active parent.
    templates.SetActive(false);
    // Above the ball panel that slides up from the bottom edge, four fifths of the width.
    engine::RectTransform& line = Element(
        templates, "templateSubtitle",
        {.anchorMin = {0.1f, 0}, .anchorMax = {0.9f, 0}, .pivot = {0.5f, 0}, .position = {0, 150}, .size = {0, 160}});
    auto& text = line.gameObject().AddComponent<engine::Text>();
    text.setFontSize(44.0f);
    text.setColor({1.0f, 1.0f, 0.94f, 1.0f});
    text.setAlign(engine::Text::Align::Center);
    // Text sits on the foot of the box, so a second line pushes the first one up instead of
    // running down towards the ball panel.
    text.setVerticalAlign(engine::Text::VerticalAlign::Bottom);
    line.gameObject().AddComponent<engine::CanvasGroup>();
    // The template is not a child of parent, so destroying parent does not remove it.
    return {&root.gameObject(), &line.gameObject()};
}
