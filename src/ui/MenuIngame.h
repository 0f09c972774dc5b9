// The pause menu: freezes the stage, shows the control pictures and offers continue, new game and
// exit (the last two through confirmation pop-ups), and opens the settings and the credits.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "ui/MenuServicios.h"

namespace engine {
class Button;
class Image;
class UISystem;
class View;
}  // namespace engine

class MenuIngame : public engine::Behaviour {
public:
    // The pop-up template both confirmations use.
    static constexpr const char* POPUP_TEMPLATE = "PopUp";
    // Real-time delay before the first button takes the focus, so the view's animation runs first.
    static constexpr float DELAY_FOCO = 0.6f;

    static MenuIngame* instance;

    explicit MenuIngame(engine::GameObject& owner);
    ~MenuIngame() override;

    // Builds the pause menu (its view hidden) under parent, as the UI authoring holds it.
    static MenuIngame& Create(engine::GameObject& parent);

    // ---- Authored parts (found by name when the component comes to life) ----
    engine::View* view = nullptr;  // "PausaView", a child: this object stays active to read escape
    engine::GameObject* btSaveAndExit = nullptr;
    engine::GameObject* goScreenResolutionSelector = nullptr;
    engine::Image* imgControlRun = nullptr;
    engine::Image* imgControlSpecial = nullptr;
    engine::Image* imgControlJump = nullptr;
    engine::Image* imgControlMemories = nullptr;
    // The menu's buttons in navigation order; the first takes the focus.
    std::vector<engine::Button*> botones;

    MenuServicios servicios = MenuServicios::Juego();
    // MainController.Reset (a new game); empty: nothing but a log line.
    std::function<void()> resetGame;
    // Opens the settings and the credits screens (bound by the menus' wiring).
    std::function<void()> showSettings, showCredits;

    bool MenuIngameEnabled() const { return _enabled; }
    void SetMenuIngameEnabled(bool enabled) { _enabled = enabled; }

    void ShowPauseMenu();
    void OnContinue();
    void OnResetPressed();
    void OnExitGame();
    // Gives the keyboard focus to the first button of the menu.
    void SelectFirstButton();

    void Update() override;

private:
    engine::UISystem& Ui() const;

    bool _enabled = false;
};
