#include "ui/MenuServicios.h"

#include <spdlog/spdlog.h>

#include "audio/SoundManager.h"
#include "character/Personaja.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "stage/Escenario.h"
#include "ui/TutorialBase.h"

MenuServicios MenuServicios::Juego() {
    MenuServicios s;
    auto stage = [] { return Escenario::instance; };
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
        e->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    };

    s.setMenuMusic = [](bool on) { SoundManager::SetMenuMusic(on); };
    s.setShepard = [](bool on) { SoundManager::SetShepard(on); };
    s.setEffectsAndVoicesVolume = [](float volume, float time) {
        SoundManager::SetEffectsAndVoicesVolume(volume, time);
    };
    s.initGame = [] { SoundManager::InitGame(); };
    s.resetAll = [] { SoundManager::ResetAll(); };

    s.hideTutorial = [] {
        if (TutorialBase* t = TutorialBase::instance; t && t->CurrentTutorial() > TutorialBase::TUTO_NINGUNO)
            t->HideTuto({}, false);
    };

    s.quit = [] {
        if (engine::Engine* engine = engine::Engine::Current()) engine->Quit();
    };
    return s;
}
