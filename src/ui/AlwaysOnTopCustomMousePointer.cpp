#include "ui/AlwaysOnTopCustomMousePointer.h"

#include "character/GameInputManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void AlwaysOnTopCustomMousePointer::Update() {
    engine::GameObject* parent = gameObject().parent();
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
        const auto* parentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
        if (parentRect) rect->SetLocalPointPosition(parentRect->ScreenToLocal(GameInputManager::GetPointerPosition()));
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
