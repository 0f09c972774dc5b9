// Builds the game's top-level objects in a fresh engine, as the main scene holds them.
#pragma once

#include <memory>

#include "app/GameOptions.h"
#include "app/StateSnapshot.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
}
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

// The state of the game `controller` runs in engine, for --state-out; only the frame count before
// the game is built.
StateSnapshot CaptureGameState(const engine::Engine& engine, const MainController* controller);
