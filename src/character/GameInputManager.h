// Turns the platform's raw input (keyboard, pointer, touch, gamepads) into the game's commands.
// Everything else asks it, never the platform. On a touch screen a virtual stick on the left edge
// stands for the direction keys and a tap on the right half for the jump key.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "app/MapaTeclas.h"
#include "engine/core/Component.h"

namespace engine {
class Input;
}

class GameInputManager : public engine::Behaviour {
public:
    explicit GameInputManager(engine::GameObject& owner);
    ~GameInputManager() override;

    // The last one created; null when none lives.
    static GameInputManager* instance;

    // Whether the stage is in a puzzle (the stick area narrows then); set by the stage.
    static std::function<bool()> inPuzzle;

    void Update() override;

    static bool GetKeyJump();
    static bool GetKeyForward();
    static bool GetKeyBack();
    static bool GetKeyLeft();
    static bool GetKeyRight();
    static bool GetKeyForwardDown();
    static bool GetKeyBackDown();
    static bool GetKeyLeftDown();
    static bool GetKeyRightDown();
    static bool GetEscape();
    static bool GetSubmit();
    static bool GetAnyKeyDown();
    static bool GetPointerDown();
    static bool GetPointerUp();
    static bool GetPointerButton();
    static bool GetPointerSecondaryButton();
    static float GetPointerAxisX();
    static float GetPointerAxisY();
    static glm::vec2 GetPointerPosition();

    bool inputJumpPressed = false;
    bool inputForwardPressed = false;
    bool inputBackwardsPressed = false;
    bool inputLeftPressed = false;
    bool inputRightPressed = false;
    bool isDoingWalk = false;
    float walkInitPosFactorX = 0.0f;
    float walkInitPosFactorY = 0.0f;

private:
    enum Direction { kForward, kBack, kLeft, kRight, kDirections };

    static engine::Input* RawInput();
    static bool Stick(Direction d);
    // The key the player bound to the action, held / pressed this frame.
    static bool Held(MapaTeclas::Accion accion);
    static bool Pressed(MapaTeclas::Accion accion);
    static bool PadHeld(Direction d);
    static bool PadPressed(Direction d);
    void UpdateTouches(const engine::Input& input);
    void UpdatePad(const engine::Input& input);
    void ClearStick();

    // Gamepad stick and d-pad, this frame and the one before (for the "pressed" variants).
    bool padHeld_[kDirections] = {};
    bool padPressed_[kDirections] = {};
};
