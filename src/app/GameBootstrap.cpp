#include "app/GameBootstrap.h"

#include "app/MainController.h"
#include "engine/core/Engine.h"

MainController& CreateGame(engine::Engine& engine, const GameOptions& options) {
    engine::GameObject& root = engine.scene().CreateGameObject("MainController");
    auto& controller = root.AddComponent<MainController>();
    controller.forceClean = options.forceClean;
    controller.empezar_con_menu = !options.skipMenu;
    controller.dataPathOverride = options.dataDir;
    controller.langOverride = options.lang;
    return controller;
}
