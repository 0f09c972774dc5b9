// Builds the game's top-level objects in a fresh engine, as the main scene holds them.
#pragma once

#include "app/GameOptions.h"
#include "app/StateSnapshot.h"

namespace engine {
class Engine;
}
class MainController;

// Creates the application controller, its sound manager and, withStage, the cameras, the input
// mapper, the stage with its pools and templates, and the character, wired to each other.
MainController& CreateGame(engine::Engine& engine, const GameOptions& options, bool withStage = true);

// The program's first screen, the intro video, which then builds the game as CreateGame does.
void CreateGameAfterIntro(engine::Engine& engine, const GameOptions& options);

// The state of the running game, for --state-out.
StateSnapshot CaptureGameState(const engine::Engine& engine);
