#include "character/GameInputManager.h"

#include <limits>

#include "app/UserData.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

GameInputManager* GameInputManager::instance = nullptr;
std::function<bool()> GameInputManager::inPuzzle;

namespace {
// Stick deflection that counts as a direction on a gamepad.
constexpr float kPadDeadZone = 0.5f;
constexpr float kStickDeadZone = 0.05f;
}  // namespace

GameInputManager::GameInputManager(engine::GameObject& owner) : engine::Behaviour(owner) {
    // The mapper must see this frame's input before the character and the puzzles read it.
    setExecutionOrder(std::numeric_limits<int>::min());
    instance = this;
}

GameInputManager::~GameInputManager() {
    if (instance == this) instance = nullptr;
}

engine::Input* GameInputManager::RawInput() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->Find<engine::Input>() : nullptr;
}

void GameInputManager::Update() {
    engine::Input* input = RawInput();
    if (!input) return;
    UpdateTouches(*input);
    UpdatePad(*input);
}

void GameInputManager::ClearStick() {
    isDoingWalk = false;
    inputForwardPressed = inputBackwardsPressed = inputLeftPressed = inputRightPressed = false;
}

void GameInputManager::UpdateTouches(const engine::Input& input) {
    const float width = static_cast<float>(input.screenWidth());
    const float height = static_cast<float>(input.screenHeight());
    const auto& touches = input.touches();

    inputJumpPressed = false;
    for (const engine::Touch& t : touches) {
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
    const float stickArea = (inPuzzle && inPuzzle()) ? 0.15f : 0.35f;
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

void GameInputManager::UpdatePad(const engine::Input& input) {
    // SDL's stick y grows downwards.
    const float x = input.GetPadAxis("leftx");
    const float y = input.GetPadAxis("lefty");
    const bool now[kDirections] = {
        y < -kPadDeadZone || input.GetPadButton("dpup"),
        y > kPadDeadZone || input.GetPadButton("dpdown"),
        x < -kPadDeadZone || input.GetPadButton("dpleft"),
        x > kPadDeadZone || input.GetPadButton("dpright"),
    };
    for (int i = 0; i < kDirections; ++i) {
        padPressed_[i] = now[i] && !padHeld_[i];
        padHeld_[i] = now[i];
    }
}

bool GameInputManager::Stick(Direction d) {
    if (!instance || !instance->isDoingWalk) return false;
    switch (d) {
    case kForward: return instance->inputForwardPressed;
    case kBack: return instance->inputBackwardsPressed;
    case kLeft: return instance->inputLeftPressed;
    case kRight: return instance->inputRightPressed;
    default: return false;
    }
}

bool GameInputManager::PadHeld(Direction d) { return instance && instance->padHeld_[d]; }
bool GameInputManager::PadPressed(Direction d) { return instance && instance->padPressed_[d]; }

namespace {
bool KeyPressed(engine::Input* in, const char* name) { return in && in->GetKeyDown(name); }
}  // namespace

namespace {
const std::string& Tecla(MapaTeclas::Accion accion) { return UserData::Vigente().keys.Tecla(accion); }
}  // namespace

bool GameInputManager::GetKeyJump() {
    engine::Input* in = RawInput();
    return (instance && instance->inputJumpPressed) || (in && in->GetKey(Tecla(MapaTeclas::SALTO))) ||
           (in && in->GetPadButton("a"));
}
bool GameInputManager::GetKeyForward() { return Stick(kForward) || Held(MapaTeclas::ADELANTE) || PadHeld(kForward); }
bool GameInputManager::GetKeyBack() { return Stick(kBack) || Held(MapaTeclas::ATRAS) || PadHeld(kBack); }
bool GameInputManager::GetKeyLeft() { return Stick(kLeft) || Held(MapaTeclas::IZQUIERDA) || PadHeld(kLeft); }
bool GameInputManager::GetKeyRight() { return Stick(kRight) || Held(MapaTeclas::DERECHA) || PadHeld(kRight); }
bool GameInputManager::GetKeyForwardDown() { return Stick(kForward) || Pressed(MapaTeclas::ADELANTE) || PadPressed(kForward); }
bool GameInputManager::GetKeyBackDown() { return Stick(kBack) || Pressed(MapaTeclas::ATRAS) || PadPressed(kBack); }
bool GameInputManager::GetKeyLeftDown() { return Stick(kLeft) || Pressed(MapaTeclas::IZQUIERDA) || PadPressed(kLeft); }
bool GameInputManager::GetKeyRightDown() { return Stick(kRight) || Pressed(MapaTeclas::DERECHA) || PadPressed(kRight); }

bool GameInputManager::Held(MapaTeclas::Accion accion) {
    engine::Input* in = RawInput();
    return in && in->GetKey(Tecla(accion));
}
bool GameInputManager::Pressed(MapaTeclas::Accion accion) {
    engine::Input* in = RawInput();
    return in && in->GetKeyDown(Tecla(accion));
}

bool GameInputManager::GetEscape() {
    // Escape opens the menu whatever key the player bound to pause.
    engine::Input* in = RawInput();
    return KeyPressed(in, "Escape") || Pressed(MapaTeclas::PAUSA) || (in && in->GetPadButtonDown("start"));
}
bool GameInputManager::GetSubmit() {
    engine::Input* in = RawInput();
    return KeyPressed(in, "Return") || KeyPressed(in, "Keypad Enter");
}
bool GameInputManager::GetAnyKeyDown() {
    engine::Input* in = RawInput();
    return in && in->anyKeyDown();
}
bool GameInputManager::GetPointerDown() {
    engine::Input* in = RawInput();
    return in && in->GetMouseButtonDown(0);
}
bool GameInputManager::GetPointerUp() {
    engine::Input* in = RawInput();
    return in && in->GetMouseButtonUp(0);
}
bool GameInputManager::GetPointerButton() {
    engine::Input* in = RawInput();
    return in && in->GetMouseButton(0);
}
bool GameInputManager::GetPointerSecondaryButton() { return false; }
float GameInputManager::GetPointerAxisX() {
    engine::Input* in = RawInput();
    return in ? in->GetAxis("Mouse X") : 0.0f;
}
float GameInputManager::GetPointerAxisY() {
    engine::Input* in = RawInput();
    return in ? in->GetAxis("Mouse Y") : 0.0f;
}
glm::vec2 GameInputManager::GetPointerPosition() {
    engine::Input* in = RawInput();
    return in ? in->mousePosition() : glm::vec2(0.0f);
}
