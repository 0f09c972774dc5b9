// Builds the game's top-level objects in a fresh engine, as the main scene holds them.
#pragma once

#include "app/GameOptions.h"
#include "app/StateSnapshot.h"

namespace engine {
class Engine;
}
class MainController;

// Creates the application controller (and, as they arrive, the parts it refers to) from the options.
MainController& CreateGame(engine::Engine& engine, const GameOptions& options);

// The state of the running game, for --state-out.
StateSnapshot CaptureGameState(const engine::Engine& engine);
