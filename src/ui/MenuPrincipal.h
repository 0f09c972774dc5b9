// The title screen: a face with closed eyes, a small picture of the game's current view, the logo and
// a blinking "press any key" line. A key press opens the eyes; the face grows until it fills the
// screen and fades away, uncovering the game, and play starts.
#pragma once

#include <optional>
#include <glm/glm.hpp>

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweener.h"
#include "ui/MenuServicios.h"

namespace engine {
class Camera;
class Image;
class Text;
struct Sprite;
}  // namespace engine

class CameraController;
class GameInputManager;
class MenuIngame;

class MenuPrincipal : public engine::Behaviour {
public:
    // Size of the captured picture of the game, before it is scaled down on the title.
    static constexpr int CAPTURA_ANCHO = 1920;
    static constexpr int CAPTURA_ALTO = 1080;
    static constexpr float ESCALA_CAPTURA = 0.15f;

    explicit MenuPrincipal(engine::GameObject& owner);

    // Builds the title screen (hidden) under parent, as the UI authoring holds it.
    static MenuPrincipal& Create(engine::GameObject& parent);

    // ---- Authored parts (found by name when the component comes to life) ----
    engine::GameObject* careto = nullptr;  // the face, with an opacity group
    engine::Image* imgCareto = nullptr;
    engine::Image* captura = nullptr;  // the captured game picture
    engine::Text* txtDemo = nullptr;   // not driven by code
    engine::GameObject* textoAnyKey = nullptr;
    engine::GameObject* goLogo = nullptr;
    // The eyes: closed and open pictures of the face.
    std::shared_ptr<engine::Sprite> spriteCerrado, spriteAbierto;

    // The key that opens the eyes; null: the title waits for ever.
    engine::Ref<GameInputManager> input;

    bool cerrado = true;
    bool buttonsEnabled = false;
    // Set by the bootstrap (MenuServicios::Juego).
    MenuServicios servicios;
    // Set by the bootstrap: the game's camera (held close and still behind the title, its zoom given
    // back at the start) and the pause menu (off while the title shows).
    engine::Ref<CameraController> camara;
    engine::Ref<MenuIngame> menuIngame;

    // Shows the menu, captures the game's picture, then calls onComplete.
    void Init(std::function<void()> onComplete);
    // From now on a key starts the game.
    void StartMenu();
    // Back to closed eyes before the menu shows again after a restart.
    void Reset();

    // The eyes' "ABRIR" parameter.
    void SetAbrir(bool abrir);
    bool Abrir() const { return _abrir; }
    // The capture routine has finished (the per-frame handling runs).
    bool Capturado() const { return !_capturando && _capturado; }

    void Update() override;

private:
    void Capturar();
    void AbrirOjos();
    void Empezar();
    engine::Camera* GameCamera() const;
    void SetCameraMenu(bool zoomEnabled);

    bool _abrir = false;
    bool _capturando = false;
    bool _capturado = false;
    std::optional<glm::vec2> _capturaEnReposo;  // the picture's place on the face before the zoom
    void SeguirCaptura();
    engine::TweenHandle _fadeAnyKey, _escalaCareto, _fadeCareto;
};
