// Turns the platform's raw input (keyboard, pointer, touch, gamepads) into the game's commands.
// Everything else asks it, never the platform: the bootstrap hands it to each reader (the character,
// the puzzles, the menus, the in-game interface) as it builds them. On a touch screen a virtual stick
// on the left edge stands for the direction keys and a tap on the right half for the jump key.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "app/MapaTeclas.h"
#include "engine/core/Component.h"

namespace engine {
class Input;
}
class UserData;

class GameInputManager : public engine::Behaviour {
public:
    // Reads `input` with the key map of `ajustes` (the settings the game runs with, rebound keys and
    // all); both outlive it.
    GameInputManager(engine::GameObject& owner, const engine::Input& input, const UserData& ajustes);
    ~GameInputManager() override;

    // The last one created; null when none lives. The game's readers are handed theirs instead.
    static GameInputManager* instance;

    // Whether the stage is in a puzzle (the stick area narrows then); set by the bootstrap.
    std::function<bool()> inPuzzle;

    void Update() override;

    bool GetKeyJump() const;
    bool GetKeyForward() const;
    bool GetKeyBack() const;
    bool GetKeyLeft() const;
    bool GetKeyRight() const;
    bool GetKeyForwardDown() const;
    bool GetKeyBackDown() const;
    bool GetKeyLeftDown() const;
    bool GetKeyRightDown() const;
    bool GetEscape() const;
    bool GetSubmit() const;
    bool GetAnyKeyDown() const;
    bool GetPointerDown() const;
    bool GetPointerUp() const;
    bool GetPointerButton() const;
    bool GetPointerSecondaryButton() const;
    float GetPointerAxisX() const;
    float GetPointerAxisY() const;
    glm::vec2 GetPointerPosition() const;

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

    bool Stick(Direction d) const;
    // The key the player bound to the action, held / pressed this frame.
    bool Held(MapaTeclas::Accion accion) const;
    bool Pressed(MapaTeclas::Accion accion) const;
    void UpdateTouches();
    void UpdatePad();
    void ClearStick();

    const engine::Input& _input;
    const UserData& _ajustes;

    // Gamepad stick and d-pad, this frame and the one before (for the "pressed" variants).
    bool padHeld_[kDirections] = {};
    bool padPressed_[kDirections] = {};
};
