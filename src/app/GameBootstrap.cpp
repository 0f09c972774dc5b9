#include "app/GameBootstrap.h"

#include "app/MainController.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

MainController& CreateGame(engine::Engine& engine, const GameOptions& options) {
    engine::GameObject& root = engine.scene().CreateGameObject("MainController");
    // The controller's object is the root of the interface: its rectangle is the reference screen.
    auto& screen = root.AddComponent<engine::RectTransform>();
    screen.setSizeDelta({1920.0f, 1080.0f});
    auto& controller = root.AddComponent<MainController>();
    controller.forceClean = options.forceClean;
    controller.empezar_con_menu = !options.skipMenu;
    controller.dataPathOverride = options.dataDir;
    controller.langOverride = options.lang;
    return controller;
}
