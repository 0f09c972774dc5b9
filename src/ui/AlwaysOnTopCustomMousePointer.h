// A pointer picture drawn by the UI itself: every frame its rectangle goes to the pointer's screen
// position and to the end of its parent's children, so it is drawn above its siblings.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Resources;
}
class GameInputManager;

class AlwaysOnTopCustomMousePointer : public engine::Behaviour {
public:
    // Over every screen of the game (the subtitles are at 1200, the end screens at 1150).
    static constexpr int ORDEN_PANTALLA = 1900;
    static constexpr const char* SPRITE = "UI/puntero";

    explicit AlwaysOnTopCustomMousePointer(engine::GameObject& owner) : engine::Behaviour(owner) {}

    // Its own screen over the others under root, with the picture "UI/puntero" (its pivot is the tip);
    // hidden until the application shows it. A missing picture logs and leaves a plain square.
    static AlwaysOnTopCustomMousePointer& Create(engine::GameObject& root, engine::Resources* resources,
                                                 GameInputManager& input);

    // Where the pointer is read from (given by whoever builds it).
    engine::Ref<GameInputManager> input;

    void Update() override;
};
