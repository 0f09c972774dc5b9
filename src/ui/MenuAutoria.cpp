/*
 * The builders here create menu objects in code: a named child goes under the given parent, gets
 * its UI components and comes back as a reference for further changes or nesting. Rect is the base
 * for pictures, labels and buttons, while Pantalla and Relleno stretch over the parent instead.
 * Boton combines these pieces into a plate, a label and a focus marker, taking its pictures from
 * the Sprite lookup.
 */
#include "ui/MenuAutoria.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/Boton.h"
#include "ui/EventUtility.h"

namespace MenuAutoria {

engine::GameObject& Pantalla(engine::GameObject& parent, const std::string& name, int sortingOrder) {
    engine::GameObject& o = parent.CreateChild(name);
    auto& canvas = o.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    // The menus are laid out over the whole 1920x1080 reference: on a squarer or a wider window
    // they shrink to fit rather than lose their edges.
    canvas.fitInside = true;
    auto& rect = o.AddComponent<engine::RectTransform>();
    // Anchors in opposite corners with a zero size delta keep the rectangle as large as its
    // parent.
    rect.setAnchors({0, 0}, {1, 1});
    rect.setSizeDelta({0, 0});
    return o;
}

engine::RectTransform& Rect(engine::GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position) {
    auto& rect = parent.CreateChild(name).AddComponent<engine::RectTransform>();
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    return rect;
}

engine::RectTransform& Relleno(engine::GameObject& parent, const std::string& name) {
    auto& rect = parent.CreateChild(name).AddComponent<engine::RectTransform>();
    rect.setAnchors({0, 0}, {1, 1});
    rect.setSizeDelta({0, 0});
    return rect;
}

engine::Image& Imagen(engine::GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position,
                      std::shared_ptr<engine::Sprite> sprite, glm::vec4 colour) {
    auto& image = Rect(parent, name, size, position).gameObject().AddComponent<engine::Image>();
    image.setSprite(std::move(sprite));
    image.setColor(colour);
    // A picture lets the pointer through, so it can't take clicks from a button it covers.
    image.setRaycastTarget(false);
    return image;
}

engine::Text& Etiqueta(engine::GameObject& parent, const std::string& key, glm::vec2 size, glm::vec2 position,
                       float fontSize) {
    auto& text = Rect(parent, key, size, position).gameObject().AddComponent<engine::Text>();
    text.setText(key);
    text.setFontSize(fontSize);
    return text;
}

engine::Button& Boton(engine::GameObject& parent, const std::string& name, const std::string& labelKey, glm::vec2 size,
                      glm::vec2 position, std::function<void()> onClick) {
    auto& rect = Rect(parent, name, size, position);
    // Added directly and not through Imagen, which turns the raycast target off: the button needs
    // its plate to catch the pointer.
    auto& image = rect.gameObject().AddComponent<engine::Image>();
    auto& button = rect.gameObject().AddComponent<engine::Button>();
    button.onClick = std::move(onClick);
    // The drawn plate in its three looks; without the asset build a flat dark box that the button tints.
    if (auto plate = Sprite("UI/boton_menu")) {
        image.setSprite(std::move(plate));
        button.highlightedSprite = Sprite("UI/boton_menu_foco");
        button.pressedSprite = Sprite("UI/boton_menu_pulsado");
    } else {
        image.setColor({0.18f, 0.18f, 0.24f, 0.9f});
    }
    // An empty key makes a button without text and leaves label null.
    engine::Text* label = labelKey.empty() ? nullptr : &Etiqueta(rect.gameObject(), labelKey, size, {0, 0}, 36.0f);
    // The focus marker left of the button; the pointer over the button gives it the focus.
    auto& marca =
        Imagen(rect.gameObject(), EventUtility::MARCA, {48, 48}, {-size.x * 0.5f - 36.0f, 0}, Sprite("UI/marca_boton"));
    // For a button 480 wide the marker's centre lies at -240 - 36 = -276, so with its own width of
    // 48 it ends 12 units short of the button's edge.
    marca.gameObject().SetActive(false);
    // The leading :: picks the Boton class, because inside this namespace the plain name means
    // this function.
    auto& boton = rect.gameObject().AddComponent<::Boton>();
    boton.marca = &marca.gameObject();
    boton.texto = label;
    return button;
}

void Aspecto(engine::Button& button, const std::string& base) {
    auto normal = Sprite(base);
    // Without the base sprite nothing is changed, and the button keeps the look it had.
    if (!normal) return;
    if (auto* image = button.gameObject().GetComponent<engine::Image>()) {
        image->setSprite(std::move(normal));
        // White shows the sprite in its own colours; it replaces the dark tint Boton sets when it
        // finds no plate.
        image->setColor(glm::vec4(1.0f));
    }
    button.highlightedSprite = Sprite(base + "_foco");
    button.pressedSprite = Sprite(base + "_pulsada");
}

std::shared_ptr<engine::Sprite> Sprite(const std::string& path) {
    // With no current engine there is nothing to load from, so the result is null.
    engine::Engine* engine = engine::Engine::Current();
    return engine ? engine->Use<engine::Resources>().Load<engine::Sprite>(path) : nullptr;
}

}  // namespace MenuAutoria
