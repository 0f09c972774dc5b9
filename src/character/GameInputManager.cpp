/*
 * Merges keyboard, gamepad, touch and pointer into one set of yes-or-no commands and pointer
 * values. Once per frame Update samples the touches and then the pad into member flags; the const
 * getters combine those flags with direct queries of the keyboard, through the player's key map.
 * The flags therefore hold the state of the last Update, which has to run before the readers do.
 * Touch keeps a virtual stick across frames: where the finger lands becomes its centre, and later
 * positions are measured from there.
 */
#include "character/GameInputManager.h"

#include <limits>

#include "app/UserData.h"
#include "engine/input/Input.h"

GameInputManager* GameInputManager::instance = nullptr;

namespace {
// Stick deflection that counts as a direction on a gamepad.
constexpr float kPadDeadZone = 0.5f;
// A fraction of the screen, not pixels: on a 1920 x 1080 screen the finger must travel more than
// 96 across or 54 up or down.
constexpr float kStickDeadZone = 0.05f;
}  // namespace

GameInputManager::GameInputManager(engine::GameObject& owner, const engine::Input& input, const UserData& ajustes)
    : engine::Behaviour(owner), _input(input), _ajustes(ajustes) {
    // The mapper must see this frame's input before the character and the puzzles read it.
    setExecutionOrder(std::numeric_limits<int>::min());
    instance = this;
}

GameInputManager::~GameInputManager() {
    // Destroying an older manager must not clear the pointer to a newer one.
    if (instance == this) instance = nullptr;
}

void GameInputManager::Update() {
    UpdateTouches();
    UpdatePad();
}

void GameInputManager::ClearStick() {
    isDoingWalk = false;
    inputForwardPressed = inputBackwardsPressed = inputLeftPressed = inputRightPressed = false;
}

void GameInputManager::UpdateTouches() {
    const engine::Input& input = _input;
    const float width = static_cast<float>(input.screenWidth());
    const float height = static_cast<float>(input.screenHeight());
    const auto& touches = input.touches();

    inputJumpPressed = false;
    for (const engine::Touch& t : touches) {
        // Any touch can jump, not just the first, and only on the frame it begins. On a 1920 x
        // 1080 screen a touch at (1200, 500) gives 0.63 and 0.46, so it jumps.
        if (t.phase == engine::TouchPhase::Began && t.position.x / width > 0.5f && t.position.y / height < 0.7f)
            inputJumpPressed = true;
    }
    if (touches.empty()) {
        ClearStick();
        return;
    }

    const engine::Touch& first = touches.front();
    const float fx = first.position.x / width;
    const float fy = first.position.y / height;
    // An unset inPuzzle counts as no puzzle. The width matters only when a stick starts; one
    // already in use may leave the area.
    const float stickArea = (inPuzzle && inPuzzle()) ? 0.15f : 0.35f;
    // The landing point becomes the centre, so the first frame gives no direction. A touch that
    // began outside the area never becomes a stick: it falls to the else branch and returns.
    if (fx < stickArea && first.phase == engine::TouchPhase::Began && !isDoingWalk) {
        isDoingWalk = true;
        walkInitPosFactorX = fx;
        walkInitPosFactorY = fy;
    } else {
        if (first.phase == engine::TouchPhase::Ended || first.phase == engine::TouchPhase::Canceled) {
            ClearStick();
            return;
        }
        if (!isDoingWalk) return;
    }

    const float d = walkInitPosFactorY - fy;
    // With the centre at 0.40, a finger at 0.48 gives d = -0.08 and means forward; at 0.43 it is
    // inside the dead zone and neither flag is set. The sideways axis works the same way on its
    // own, so a diagonal sets two flags.
    if (d < -kStickDeadZone) {
        inputForwardPressed = true;
        inputBackwardsPressed = false;
    } else {
        inputForwardPressed = false;
        inputBackwardsPressed = d > kStickDeadZone;
    }
    const float e = walkInitPosFactorX - fx;
    if (e < -kStickDeadZone) {
        inputLeftPressed = false;
        inputRightPressed = true;
    } else {
        inputRightPressed = false;
        inputLeftPressed = e > kStickDeadZone;
    }
}

void GameInputManager::UpdatePad() {
    const engine::Input& input = _input;
    // SDL's stick y grows downwards.
    const float x = input.GetPadAxis("leftx");
    const float y = input.GetPadAxis("lefty");
    // Same order as the Direction enum, which indexes these arrays.
    const bool now[kDirections] = {
        y < -kPadDeadZone || input.GetPadButton("dpup"),
        y > kPadDeadZone || input.GetPadButton("dpdown"),
        x < -kPadDeadZone || input.GetPadButton("dpleft"),
        x > kPadDeadZone || input.GetPadButton("dpright"),
    };
    for (int i = 0; i < kDirections; ++i) {
        // A press is a direction held now but not on the last frame, so it must be worked out
        // before padHeld_ is overwritten.
        padPressed_[i] = now[i] && !padHeld_[i];
        padHeld_[i] = now[i];
    }
}

bool GameInputManager::Stick(Direction d) const {
    if (!isDoingWalk) return false;
    switch (d) {
    case kForward: return inputForwardPressed;
    case kBack: return inputBackwardsPressed;
    case kLeft: return inputLeftPressed;
    case kRight: return inputRightPressed;
    default: return false;
    }
}

bool GameInputManager::Held(MapaTeclas::Accion accion) const { return _input.GetKey(_ajustes.keys.Tecla(accion)); }
bool GameInputManager::Pressed(MapaTeclas::Accion accion) const {
    return _input.GetKeyDown(_ajustes.keys.Tecla(accion));
}

// A held key or pad button keeps this true; a touch gives it for one frame.
bool GameInputManager::GetKeyJump() const {
    return inputJumpPressed || Held(MapaTeclas::SALTO) || _input.GetPadButton("a");
}
bool GameInputManager::GetKeyForward() const {
    return Stick(kForward) || Held(MapaTeclas::ADELANTE) || padHeld_[kForward];
}
bool GameInputManager::GetKeyBack() const { return Stick(kBack) || Held(MapaTeclas::ATRAS) || padHeld_[kBack]; }
bool GameInputManager::GetKeyLeft() const { return Stick(kLeft) || Held(MapaTeclas::IZQUIERDA) || padHeld_[kLeft]; }
bool GameInputManager::GetKeyRight() const {
    return Stick(kRight) || Held(MapaTeclas::DERECHA) || padHeld_[kRight];
}
// The keyboard's edge comes from the engine, the pad's from UpdatePad.
bool GameInputManager::GetKeyForwardDown() const {
    return Stick(kForward) || Pressed(MapaTeclas::ADELANTE) || padPressed_[kForward];
}
bool GameInputManager::GetKeyBackDown() const {
    return Stick(kBack) || Pressed(MapaTeclas::ATRAS) || padPressed_[kBack];
}
bool GameInputManager::GetKeyLeftDown() const {
    return Stick(kLeft) || Pressed(MapaTeclas::IZQUIERDA) || padPressed_[kLeft];
}
bool GameInputManager::GetKeyRightDown() const {
    return Stick(kRight) || Pressed(MapaTeclas::DERECHA) || padPressed_[kRight];
}

bool GameInputManager::GetEscape() const {
    // Escape opens the menu whatever key the player bound to pause.
    return _input.GetKeyDown("Escape") || Pressed(MapaTeclas::PAUSA) || _input.GetPadButtonDown("start");
}
bool GameInputManager::GetSubmit() const { return _input.GetKeyDown("Return") || _input.GetKeyDown("Keypad Enter"); }
bool GameInputManager::GetAnyKeyDown() const { return _input.anyKeyDown(); }
bool GameInputManager::GetPointerDown() const { return _input.GetMouseButtonDown(0); }
bool GameInputManager::GetPointerUp() const { return _input.GetMouseButtonUp(0); }
bool GameInputManager::GetPointerButton() const { return _input.GetMouseButton(0); }
bool GameInputManager::GetPointerSecondaryButton() const { return false; }
float GameInputManager::GetPointerAxisX() const { return _input.GetAxis("Mouse X"); }
float GameInputManager::GetPointerAxisY() const { return _input.GetAxis("Mouse Y"); }
glm::vec2 GameInputManager::GetPointerPosition() const { return _input.mousePosition(); }
