// Small builders for the menus' authored objects (what a UI editor would hold): screens on their own
// canvas, rectangles, pictures, labels keyed by their object names, buttons with a label.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace engine

namespace MenuAutoria {

// A full-screen object with its own canvas drawn in this order (higher on top).
engine::GameObject& Pantalla(engine::GameObject& parent, const std::string& name, int sortingOrder);
// A rectangle of this size at this anchored position, centred in its parent.
engine::RectTransform& Rect(engine::GameObject& parent, const std::string& name, glm::vec2 size,
                            glm::vec2 position = {0, 0});
// A rectangle that fills its parent.
engine::RectTransform& Relleno(engine::GameObject& parent, const std::string& name);
engine::Image& Imagen(engine::GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position,
                      std::shared_ptr<engine::Sprite> sprite, glm::vec4 colour = glm::vec4(1.0f));
// A label whose object name is its text key, so the text table refreshes it; shows the key until then.
engine::Text& Etiqueta(engine::GameObject& parent, const std::string& key, glm::vec2 size, glm::vec2 position,
                       float fontSize);
// A button with a picture and a keyed label as its child.
engine::Button& Boton(engine::GameObject& parent, const std::string& name, const std::string& labelKey, glm::vec2 size,
                      glm::vec2 position, std::function<void()> onClick);
// Gives a button the three looks named base, base + "_foco" and base + "_pulsada" (the selector arrows).
void Aspecto(engine::Button& button, const std::string& base);
// A UI sprite by resource path ("UI/logo"); null (logged by the resources) when it is missing.
std::shared_ptr<engine::Sprite> Sprite(const std::string& path);

}  // namespace MenuAutoria
