/*
 * Creates the menu screens under one root and joins them with callbacks, then connects them to the
 * stage, the input and the interface in separate calls. CreateMenus comes first, since the Connect
 * functions work on the pointers it returns. The callbacks capture Refs instead of those raw
 * pointers and check them on each call, so a destroyed screen turns its callback into a no-op.
 */
#include "ui/MenusJuego.h"

#include <vector>

#include "character/GameInputManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/View.h"
#include "stage/Escenario.h"
#include "ui/CreditsCont.h"
#include "ui/EventUtility.h"
#include "ui/IntefaceJuego.h"
#include "ui/MenuAutoria.h"
#include "ui/MenuIngame.h"
#include "ui/MenuPrincipal.h"
#include "ui/ReinicioJuego.h"
#include "ui/UIButtonLateral.h"
#include "ui/UISettings.h"

MenusJuego CreateMenus(engine::GameObject& uiRoot) {
    MenusJuego menus;
    menus.menuPrincipal = &MenuPrincipal::Create(uiRoot);
    menus.menuIngame = &MenuIngame::Create(uiRoot);
    menus.settings = &UISettings::Create(uiRoot);
    menus.creditos = &CreditsCont::Create(uiRoot);
    menus.reinicio = &ReinicioJuego::Create(uiRoot);
    // The restart sequence ends on the title, so it needs this pointer; without it the restart
    // logs an error and skips that step.
    menus.reinicio->menuPrincipal = menus.menuPrincipal;
    // Shows the focus marker of the focused menu button.
    uiRoot.CreateChild("EventSystemMenus").AddComponent<EventUtility>();

    engine::Ref<MenuIngame> pausa(menus.menuIngame);
    engine::Ref<UISettings> settings(menus.settings);
    engine::Ref<CreditsCont> creditos(menus.creditos);
    engine::Ref<ReinicioJuego> reinicio(menus.reinicio);
    menus.menuIngame->resetGame = [reinicio] {
        if (reinicio) reinicio->Reset();
    };
    menus.menuIngame->showSettings = [settings] {
        if (settings && settings->view) {
            // The parent is activated before Show, because an inactive parent would keep the view
            // hidden.
            settings->gameObject().parent()->SetActive(true);
            settings->view->Show();
        }
    };
    // The credits are a screen of the menus: it takes the keys while it shows and back closes it.
    engine::GameObject& pantallaCreditos = menus.creditos->gameObject();
    auto& vistaCreditos = pantallaCreditos.AddComponent<engine::View>();
    vistaCreditos.animation = engine::View::Animation::Fade;
    // Being modal also makes PantallaSubtitulos hide the subtitles while the credits are on top.
    vistaCreditos.modal = true;
    // Starts hidden without playing the fade.
    vistaCreditos.SetVisibleImmediately(false);
    engine::Ref<engine::View> creditosVista(&vistaCreditos);
    menus.menuIngame->showCredits = [creditos, creditosVista] {
        if (!creditos || !creditosVista) return;
        creditosVista->Show();
        creditos->EmpiezaScrollMenu();
    };
    // Shared by the back action and the Back button. The open() test makes a call on closed
    // credits do nothing, so it cannot take the focus away from another screen.
    auto cerrarCreditos = [creditos, creditosVista, pausa] {
        if (!creditos || !creditosVista || !creditosVista->open()) return;
        creditos->AcabaScroll();
        creditosVista->Hide();
        if (pausa) pausa->SelectFirstButton();
    };
    vistaCreditos.onBack = cerrarCreditos;
    // Closing either screen gives the keyboard back to the pause menu.
    if (menus.settings->view) {
        menus.settings->view->modal = true;
        // The focus returns when the hide has ended, however the settings were closed; the credits
        // hand it back as soon as hiding starts.
        menus.settings->view->onHideEnd = [pausa] {
            if (pausa) pausa->SelectFirstButton();
        };
        engine::Ref<engine::View> ajustes(menus.settings->view);
        menus.settings->view->onBack = [ajustes] {
            if (ajustes && ajustes->open()) ajustes->Hide();
        };
    }
    // The Back button on a band of its own at the bottom: the rolling text passes under the band,
    // never under the button.
    MenuAutoria::Imagen(pantallaCreditos, "bandaVolver", {1920, 220}, {0, -430}, nullptr, {0, 0, 0, 1});
    // Measured from the centre of a 1080-high screen, the band covers y from -540 to -320 and the
    // button from -500 to -420, so the button lies wholly inside it.
    MenuAutoria::Boton(pantallaCreditos, "btVolver", "txtVolver", {400, 80}, {0, -460}, cerrarCreditos);
    return menus;
}

// Each menu's current services are passed in as the base, which keeps the interface callbacks
// already stored. This call and ConnectMenusToInterface can therefore come in either order. Each
// menu ends up with its own copy.
void ConnectMenusToStage(const MenusJuego& menus, Escenario& escenario, SoundManager& sound, TutorialBase* tutorial) {
    if (menus.menuPrincipal)
        menus.menuPrincipal->servicios = MenuServicios::Juego(escenario, sound, tutorial, menus.menuPrincipal->servicios);
    if (menus.menuIngame)
        menus.menuIngame->servicios = MenuServicios::Juego(escenario, sound, tutorial, menus.menuIngame->servicios);
    if (menus.reinicio)
        menus.reinicio->servicios = MenuServicios::Juego(escenario, sound, tutorial, menus.reinicio->servicios);
    engine::Ref<MenuIngame> pausa(menus.menuIngame);
    escenario.hooks.enableMenu = [pausa] {
        if (pausa) pausa->SetMenuIngameEnabled(true);
    };
}

void ConnectMenusToInput(const MenusJuego& menus, GameInputManager& input) {
    if (menus.menuPrincipal) menus.menuPrincipal->input = &input;
    if (menus.menuIngame) menus.menuIngame->input = &input;
    if (!menus.settings) return;
    std::vector<UIButtonLateral*> flechas;
    // The arrows are collected at the time of this call, so one added to the settings later gets
    // no input from here.
    menus.settings->gameObject().GetComponentsInChildren<UIButtonLateral>(flechas, true);
    for (UIButtonLateral* flecha : flechas) flecha->input = &input;
}

void ConnectMenusToInterface(const MenusJuego& menus, IntefaceJuego& interfaz) {
    engine::Ref<MenuIngame> pausa(menus.menuIngame);
    engine::Ref<IntefaceJuego> juego(&interfaz);
    interfaz.menuInGame = [pausa] {
        if (pausa) pausa->ShowPauseMenu();
    };
    auto hidePauseButton = [juego] {
        if (juego) juego->HidePauseButton();
    };
    auto resetInterface = [juego] {
        if (juego) juego->Reset();
    };
    // Single fields are assigned, not the whole struct, so the stage and sound services stay in
    // place.
    if (menus.menuPrincipal) menus.menuPrincipal->servicios.hidePauseButton = hidePauseButton;
    if (menus.reinicio) {
        menus.reinicio->servicios.hidePauseButton = hidePauseButton;
        menus.reinicio->servicios.resetInterface = resetInterface;
    }
}
