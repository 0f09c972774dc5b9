// The credits roll: scrolls the credits text upwards, endlessly on the menus' credits screen, or once
// at the end of the game, after which it reports back to the ending.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Tweener.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class CreditsCont : public engine::Behaviour {
public:
    static constexpr float VELOCIDAD = 80.0f;  // reference pixels per second
    static constexpr float INICIO_FINAL = -1100.0f;
    static constexpr float INICIO_MENU = -500.0f;
    static constexpr float REINICIO_MENU = -600.0f;
    static constexpr float ESPERA = 0.25f;  // real time before the roll starts

    explicit CreditsCont(engine::GameObject& owner);

    // Builds a credits screen under parent (hidden), with this component on its scroll view.
    static CreditsCont& Create(engine::GameObject& parent, const std::string& name = "Creditos");

    // ---- Authored parts (found by name when the component comes to life) ----
    engine::GameObject* scroll = nullptr;  // the scroll view; not driven by code
    engine::RectTransform* container = nullptr;
    engine::Text* textoScroll = nullptr;
    bool enmarcha = false;

    void EmpiezaScroll(bool isEndScreen, std::function<void()> OnEndCallback);
    void EmpiezaScrollMenu() { EmpiezaScroll(false, {}); }
    void AcabaScroll();
    // Height the credits label wants at the container's width.
    float PreferredHeight() const;
    bool isEndScreen() const { return _isEndScreen; }

    void Update() override;
    void OnDisable() override;

private:
    bool _isEndScreen = false;
    std::function<void()> _onEndCallback;
    engine::TweenHandle _espera;
};
