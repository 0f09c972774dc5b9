/*
 * Builds a picture that follows the mouse pointer, moves it whenever Update runs and keeps it the
 * last child of its parent.
 */
#include "ui/AlwaysOnTopCustomMousePointer.h"

#include <spdlog/spdlog.h>

#include "character/GameInputManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/MenuAutoria.h"

namespace {
// The picture's size on the 1920x1080 reference screen.
constexpr float kLado = 48.0f;
}  // namespace

AlwaysOnTopCustomMousePointer& AlwaysOnTopCustomMousePointer::Create(engine::GameObject& root,
                                                                     engine::Resources* resources,
                                                                     GameInputManager& input) {
    engine::GameObject& pantalla = MenuAutoria::Pantalla(root, "CustomMousePointer", ORDEN_PANTALLA);
    engine::GameObject& go = pantalla.CreateChild("puntero");
    auto& rect = go.AddComponent<engine::RectTransform>();
    rect.setSizeDelta({kLado, kLado});
    auto& image = go.AddComponent<engine::Image>();
    // It sits right under the pointer: clicks go through it to what it points at.
    image.setRaycastTarget(false);
    // Without resources the result is null as well, so that case takes the same path as a missing
    // picture.
    std::shared_ptr<engine::Sprite> sprite = resources ? resources->Load<engine::Sprite>(SPRITE) : nullptr;
    if (sprite) {
        image.setSprite(sprite);
        rect.setPivot(sprite->pivot);
    } else {
        spdlog::error("The pointer picture {} is missing; the pointer is a plain square", SPRITE);
        // Puts the pivot in a corner of the square instead of its centre.
        rect.setPivot({0.0f, 1.0f});
    }
    auto& puntero = go.AddComponent<AlwaysOnTopCustomMousePointer>();
    puntero.input = &input;
    // Handed back inactive; nothing here switches it on, so that is left to the caller.
    go.SetActive(false);
    return puntero;
}

void AlwaysOnTopCustomMousePointer::Update() {
    engine::GameObject* parent = gameObject().parent();
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
        const auto* parentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
        // The pointer's screen position is converted into the parent's space. With no parent rect
        // or no input the picture stays where it is.
        if (parentRect && input) rect->SetLocalPointPosition(parentRect->ScreenToLocal(input->GetPointerPosition()));
        // Depth is reset after the move, so whatever z the placement left is flattened.
        glm::vec3 p = transform().localPosition();
        p.z = 0.0f;
        transform().setLocalPosition(p);
    }
    // Last among its siblings: re-parenting appends it at the end.
    if (parent && parent->children().back().get() != &gameObject()) {
        gameObject().SetParent(nullptr, false);
        gameObject().SetParent(parent, false);
    }
}
