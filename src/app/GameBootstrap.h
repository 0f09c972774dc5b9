// Builds the game's top-level objects in a fresh engine, as the main scene holds them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/GameOptions.h"
#include "app/StateSnapshot.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine
class MainController;

// Creates the application controller, its sound manager and, withStage, the cameras, the input
// mapper, the stage with its pools and templates, and the character, wired to each other.
MainController& CreateGame(engine::Engine& engine, const GameOptions& options, bool withStage = true);

// The game built behind the intro, as the program around it reaches it: null until the loading has
// built it.
struct GameBuiltLater {
    engine::Ref<MainController> controller;
};

// The program's first screen, the intro video, which then builds the game as CreateGame does.
std::shared_ptr<const GameBuiltLater> CreateGameAfterIntro(engine::Engine& engine, const GameOptions& options);

// Every object of the scene that reads the input mapper (the character, the in-game interface, the
// title, the pause menu, the settings' arrows, the pause pointer) and was not handed one, as "Class(objectName)". The
// start-up reports each as a wiring error.
std::vector<std::string> LectoresSinInput(const engine::Scene& scene);

// The state of the game `controller` runs in engine, for --state-out; only the frame count before
// the game is built.
StateSnapshot CaptureGameState(const engine::Engine& engine, const MainController* controller);
