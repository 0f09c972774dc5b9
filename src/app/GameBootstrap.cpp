#include "app/GameBootstrap.h"

#include "app/MainController.h"
#include "audio/SoundManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/resources/Resources.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

MainController& CreateGame(engine::Engine& engine, const GameOptions& options) {
    engine::GameObject& root = engine.scene().CreateGameObject("MainController");
    // The controller's object is the root of the interface: its rectangle is the reference screen.
    auto& screen = root.AddComponent<engine::RectTransform>();
    screen.setSizeDelta({1920.0f, 1080.0f});
    auto& controller = root.AddComponent<MainController>();

    // The controller's sound manager, created once with the controller.
    engine::GameObject& soundObject = engine.scene().CreateGameObject("SoundManager");
    auto& sound = soundObject.AddComponent<SoundManager>();
    auto& resources = engine.Use<engine::Resources>();
    sound.LoadClips(resources, "Sonidos/");
    sound.LoadSonidosObjetos(resources, "Sonidos/DiccionarioSonidosObjetos");
    controller.hooks.setMasterVolume = [](float db) {
        if (SoundManager::instance && SoundManager::instance->masterMixer)
            SoundManager::instance->masterMixer->SetFloat("MasterVolume", db);
    };
    controller.hooks.setEffectsAndVoicesVolume = [](float volume, float time) {
        if (SoundManager::instance) SoundManager::SetEffectsAndVoicesVolume(volume, time);
    };
    controller.forceClean = options.forceClean;
    controller.empezar_con_menu = !options.skipMenu;
    controller.dataPathOverride = options.dataDir;
    controller.langOverride = options.lang;
    return controller;
}

StateSnapshot CaptureGameState(const engine::Engine& engine) {
    StateSnapshot state;
    state.frames = engine.time().frameCount;
    if (const MainController* controller = MainController::instance) {
        const UserGameData& progress = controller->userGameData;
        state.balls = progress.balls;
        state.recuerdos = progress.recuerdos;
        state.objectsStatus = progress.objectsStatus;
    }
    return state;
}
