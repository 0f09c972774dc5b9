// Builds the title screen, the pause menu, the settings and credits screens and the restart overlay
// under the interface's root, and wires them to one another.
#pragma once

namespace engine {
class GameObject;
}
class CreditsCont;
class Escenario;
class GameInputManager;
class IntefaceJuego;
class MenuIngame;
class MenuPrincipal;
class ReinicioJuego;
class SoundManager;
class TutorialBase;
class UISettings;

struct MenusJuego {
    MenuPrincipal* menuPrincipal = nullptr;
    MenuIngame* menuIngame = nullptr;
    UISettings* settings = nullptr;
    CreditsCont* creditos = nullptr;
    ReinicioJuego* reinicio = nullptr;
};

MenusJuego CreateMenus(engine::GameObject& uiRoot);

// The menus' services are the live stage, sound manager and tutorial overlay; the stage's enableMenu
// hook (run when it hands control to the player) enables the pause menu.
void ConnectMenusToStage(const MenusJuego& menus, Escenario& escenario, SoundManager& sound, TutorialBase* tutorial);

// The title's any key, the pause menu's escape and the settings' arrow keys are read from `input`.
void ConnectMenusToInput(const MenusJuego& menus, GameInputManager& input);

// The pause button opens the pause menu; the title hides the pause button; a restart resets the
// interface.
void ConnectMenusToInterface(const MenusJuego& menus, IntefaceJuego& interfaz);
