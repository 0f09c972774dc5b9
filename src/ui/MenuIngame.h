// The pause menu: freezes the stage, shows the control pictures and offers continue, new game and
// exit (the last two through confirmation pop-ups), and opens the settings and the credits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/MenuServicios.h"

namespace engine {
class Button;
class Image;
class Text;
class UISystem;
class View;
}  // namespace engine

class ControlesPausa;
class GameInputManager;
class LocalAchievements;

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
    // Writes the bound keys or the pad's controls on the first three pictures (made by Create).
    ControlesPausa* controles = nullptr;
    // The menu's buttons in navigation order; the first takes the focus.
    std::vector<engine::Button*> botones;

    // Set by the bootstrap (MenuServicios::Juego).
    MenuServicios servicios;
    // Its escape command; null: the pause menu never opens by key.
    engine::Ref<GameInputManager> input;
    // MainController.Reset (a new game); empty: nothing but a log line.
    std::function<void()> resetGame;
    // Opens the settings and the credits screens (bound by the menus' wiring).
    std::function<void()> showSettings, showCredits;
    // The achievements kept on this machine, listed beside the buttons; null: the list stays hidden.
    const LocalAchievements* logros = nullptr;
    // The achievements the list shows, in its order (6 is never reported, so it is not listed).
    static constexpr int LOGROS_LISTADOS[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11};

    bool MenuIngameEnabled() const { return _enabled; }
    void SetMenuIngameEnabled(bool enabled) { _enabled = enabled; }

    void ShowPauseMenu();
    void OnContinue();
    void OnResetPressed();
    void OnExitGame();
    // Gives the keyboard focus to the first button of the menu.
    void SelectFirstButton();

    void Update() override;
    // Shows each listed achievement as unlocked (with its date) or locked.
    void RefreshLogros();

private:
    engine::UISystem& Ui() const;

    struct FilaLogro {
        int numero;
        engine::Text* nombre;
        engine::Text* estado;
    };
    engine::GameObject* goLogros_ = nullptr;
    std::vector<FilaLogro> filasLogros_;
    // What the list was last written from: the texts' reloads and the number of unlocks.
    struct LogrosMostrados {
        std::uint64_t textos = ~std::uint64_t{0};
        std::size_t unlocked = 0;
        bool operator==(const LogrosMostrados&) const = default;
    };
    LogrosMostrados logrosMostrados_;

    bool _enabled = false;
};
