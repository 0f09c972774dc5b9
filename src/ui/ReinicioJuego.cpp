/*
 * Runs start-up and restarts as a chain of completions behind a black overlay: fade in, reset and
 * reload the stage, show the title, fade out, Finish. Start-up joins the chain at the title step
 * with the overlay already opaque. _enMarcha is held from the first step to Finish, so two
 * sequences never overlap. The caller's onComplete is moved from step to step and runs last.
 */
#include "ui/ReinicioJuego.h"

#include <spdlog/spdlog.h>

#include "app/Aplicacion.h"
#include "app/DataFiles.h"
#include "app/UserGameData.h"
#include "app/UserRecords.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "stage/LevelStateFiles.h"
#include "ui/MenuAutoria.h"
#include "ui/MenuPrincipal.h"

ReinicioJuego* ReinicioJuego::instance = nullptr;

ReinicioJuego::ReinicioJuego(engine::GameObject& owner) : engine::Behaviour(owner) {
    instance = this;
    // The group is looked up once, here, so Create has to add it before this component.
    loader = owner.GetComponent<engine::CanvasGroup>();
}

ReinicioJuego::~ReinicioJuego() {
    // If a newer object has taken over instance, destroying this one must leave that pointer
    // alone.
    if (instance == this) instance = nullptr;
}

ReinicioJuego& ReinicioJuego::Create(engine::GameObject& parent) {
    engine::GameObject& root = MenuAutoria::Pantalla(parent, "loader", 1000);
    root.AddComponent<engine::Image>().setColor({0, 0, 0, 1});
    root.AddComponent<engine::CanvasGroup>().setAlpha(0.0f);
    auto& reinicio = root.AddComponent<ReinicioJuego>();
    // It needs no frame of its own (only completions), so it may sit on the hidden overlay.
    root.SetActive(false);
    return reinicio;
}

void ReinicioJuego::ShowLoader() {
    if (!loader) return;
    // A fade still running would change the alpha set on the next line.
    _fade.Kill();
    loader->setAlpha(1.0f);
    loader->gameObject().SetActive(true);
}

void ReinicioJuego::StartMenuAfterLoading() {
    if (_enMarcha) {
        spdlog::error("A restart is already running: the title screen waits for it");
        return;
    }
    _enMarcha = true;
    // Tells Finish that no game was paused, so it skips unPause.
    _arranque = true;
    ShowLoader();
    engine::Ref<ReinicioJuego> self(this);
    auto ready = [self] {
        if (ReinicioJuego* r = self.get()) r->OnMenuReady({});
    };
    if (!menuPrincipal) {
        spdlog::error("Start-up: there is no main menu to show");
        // The chain continues without a title, so the overlay still fades out and _enMarcha is
        // released.
        ready();
        return;
    }
    menuPrincipal->Init(std::move(ready));
}

void ReinicioJuego::Reset() {
    Run(true, {});
}

void ReinicioJuego::SoftResetAndReload(std::function<void()> onComplete) {
    Run(false, std::move(onComplete));
}

void ReinicioJuego::Run(bool nuevaPartida, std::function<void()> onComplete) {
    // The onComplete of an ignored request is not called.
    if (_enMarcha) {
        spdlog::error("A restart is already running: this one is ignored");
        return;
    }
    _enMarcha = true;
    if (servicios.hideTutorial) servicios.hideTutorial();
    engine::Ref<ReinicioJuego> self(this);
    // The lambda is mutable so that it can move onComplete out when it runs.
    auto next = [self, nuevaPartida, onComplete = std::move(onComplete)]() mutable {
        if (ReinicioJuego* r = self.get()) r->OnOverlayShown(nuevaPartida, std::move(onComplete));
    };
    if (!loader) {
        next();
        return;
    }
    loader->gameObject().SetActive(true);
    _fade = scene().engine().Use<engine::Tweener>().Fade(*loader, 1.0f, FADE_IN).OnComplete(std::move(next));
}

// Runs once the overlay is opaque, or at once without a loader. A new game deletes the saved
// progress and puts the character back at its starting depth; a soft reset skips both and only
// resets the interface and stage before loading again.
void ReinicioJuego::OnOverlayShown(bool nuevaPartida, std::function<void()> onComplete) {
    Aplicacion* controller = aplicacion;
    if (nuevaPartida) {
        if (controller) {
            // The settings stay; a deleted file must not come back from its backup copy.
            const auto folder = controller->DataFolder();
            for (const char* file : {LevelStateFiles::PANELS_FILE, LevelStateFiles::PUZZLES_FILE})
                DataFiles::Remove(folder / file);
            DataFiles::Remove(folder / std::string(UserRecords::PROGRESS_FILE));
            controller->ProgresoJuego().ResetGame();
        } else {
            spdlog::error("New game: no application controller, so no saved game to delete");
        }
    }
    if (nuevaPartida && servicios.resetPosition) servicios.resetPosition(Z_INICIAL);
    if (servicios.resetInterface) servicios.resetInterface();
    if (nuevaPartida && controller) {
        try {
            // Saving comes after ResetGame, so the reset progress is what gets written. A failure
            // is logged and the restart goes on; an escaping exception would leave the overlay up
            // and _enMarcha set.
            controller->SaveUserGameData();
        } catch (const std::exception& e) {
            spdlog::error("Exception : {}", e.what());
        }
    }
    if (servicios.resetStage) servicios.resetStage();
    engine::Ref<ReinicioJuego> self(this);
    auto ready = [self, onComplete = std::move(onComplete)]() mutable {
        if (ReinicioJuego* r = self.get()) r->OnStageReady(std::move(onComplete));
    };
    if (servicios.initStage)
        servicios.initStage(std::move(ready));
    else
        ready();
}

void ReinicioJuego::OnStageReady(std::function<void()> onComplete) {
    engine::Ref<ReinicioJuego> self(this);
    auto ready = [self, onComplete = std::move(onComplete)]() mutable {
        if (ReinicioJuego* r = self.get()) r->OnMenuReady(std::move(onComplete));
    };
    if (!menuPrincipal) {
        spdlog::error("Restart: there is no main menu to return to");
        ready();
        return;
    }
    // Reset restores the closed eyes, scale and opacity before Init activates the screen and takes
    // a new picture.
    menuPrincipal->Reset();
    menuPrincipal->Init(std::move(ready));
}

void ReinicioJuego::OnMenuReady(std::function<void()> onComplete) {
    // The music changes while the overlay still covers the title.
    if (servicios.setMenuMusic) servicios.setMenuMusic(true);
    engine::Ref<ReinicioJuego> self(this);
    auto done = [self, onComplete = std::move(onComplete)]() mutable {
        if (ReinicioJuego* r = self.get()) r->Finish(std::move(onComplete));
    };
    if (!loader) {
        done();
        return;
    }
    _fade = scene().engine().Use<engine::Tweener>().Fade(*loader, 0.0f, FADE_OUT).OnComplete(std::move(done));
}

void ReinicioJuego::Finish(std::function<void()> onComplete) {
    if (loader) loader->gameObject().SetActive(false);
    // Keys count only from here, after the overlay has gone, so a press during the fade cannot
    // start play.
    if (menuPrincipal) menuPrincipal->StartMenu();
    if (!_arranque && servicios.unPause) servicios.unPause(false);
    _arranque = false;
    // The pause menu's new game switched every button off.
    scene().engine().Use<engine::UISystem>().setClicksEnabled(true);
    // Cleared before the callback, so that onComplete may itself ask for another restart.
    _enMarcha = false;
    if (onComplete) onComplete();
}
