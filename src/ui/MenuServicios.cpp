/*
 * Turns the live stage, sound manager and tutorial overlay into the callables the menus use. Each
 * callable about those three holds a Ref and looks its target up when called, so a menu may keep
 * it after the target is destroyed: actions then do nothing and questions answer false.
 */
#include "ui/MenuServicios.h"

#include <spdlog/spdlog.h>

#include "audio/SoundManager.h"
#include "character/Personaja.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "stage/Escenario.h"
#include "ui/TutorialBase.h"

// The incoming s is filled in and returned. hidePauseButton and resetInterface are not written
// here, so values set earlier survive.
MenuServicios MenuServicios::Juego(Escenario& escenario, SoundManager& sound, TutorialBase* tutorial,
                                   MenuServicios s) {
    const engine::Ref<Escenario> live(&escenario);
    auto stage = [live] { return live.get(); };
    s.checkInit = [stage] {
        if (Escenario* e = stage()) e->CheckInit();
    };
    s.enableGame = [stage] {
        if (Escenario* e = stage()) e->EnableGame();
    };
    s.pause = [stage] {
        if (Escenario* e = stage()) e->Pause();
    };
    s.save = [stage] {
        if (Escenario* e = stage()) e->SaveJSONEscenario();
    };
    s.unPause = [stage](bool enableCharacter) {
        if (Escenario* e = stage()) e->UnPause(enableCharacter);
    };
    s.paused = [stage] { return stage() && stage()->Paused(); };
    s.buttonsEnabled = [stage] { return stage() && stage()->personaja && stage()->personaja->ButtonsEnabled(); };
    s.quieto = [stage] {
        if (Escenario* e = stage(); e && e->personaja) e->personaja->Quieto(true);
    };
    s.resetStage = [stage] {
        if (Escenario* e = stage()) e->Reset();
    };
    s.initStage = [stage](std::function<void()> onComplete) {
        Escenario* e = stage();
        // The completion still runs without a stage, because the restart sequence waits for it
        // before it goes on to the title.
        if (!e) {
            spdlog::error("There is no stage to start again");
            if (onComplete) onComplete();
            return;
        }
        e->Init(std::move(onComplete));
    };
    s.resetPosition = [stage](float z) {
        Escenario* e = stage();
        if (!e) return;
        e->SetCharacterDepth(z);
        // glm takes w first, so this is the identity rotation.
        e->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    };

    const engine::Ref<SoundManager> manager(&sound);
    s.setMenuMusic = [manager](bool on) {
        if (manager) manager->SetMenuMusic(on);
    };
    s.setShepard = [manager](bool on) {
        if (manager) manager->SetShepard(on);
    };
    s.setEffectsAndVoicesVolume = [manager](float volume, float time) {
        if (manager) manager->SetEffectsAndVoicesVolume(volume, time);
    };
    s.initGame = [manager] {
        if (manager) manager->InitGame();
    };
    s.resetAll = [manager] {
        if (manager) manager->ResetAll();
    };

    // A null tutorial is accepted; hideTutorial then does nothing.
    const engine::Ref<TutorialBase> overlay(tutorial);
    s.hideTutorial = [overlay] {
        if (TutorialBase* t = overlay.get(); t && t->CurrentTutorial() > TutorialBase::TUTO_NINGUNO)
            t->HideTuto({}, false);
    };

    s.quit = Salir(escenario.scene().engine());
    return s;
}

std::function<void()> MenuServicios::Salir(engine::Engine& engine) {
    // The engine is captured by plain reference, so it must outlive every copy of this function.
    return [&engine] { engine.Quit(); };
}
