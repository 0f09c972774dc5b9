/*
 * Drives the title screen from its first appearance to the start of play. Init shows it, starts
 * the blinking line and a routine that waits a few frames, takes the game camera's picture and
 * calls back; StartMenu then lets Update accept a key. The key leads to AbrirOjos, which chains
 * two scale tweens and a fade while SeguirCaptura adjusts the picture, and Empezar hands over to
 * the game through servicios. Reset has to come before Init when the title returns after play,
 * because it undoes what the zoom left on the face and the picture.
 */
#include "ui/MenuPrincipal.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "character/GameInputManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stage/CameraController.h"
#include "toolkit/RectTransformUtils.h"
#include "ui/MenuAutoria.h"
#include "ui/MenuIngame.h"

namespace {
constexpr float kZoomCerca = 5.0f;
// Both scales are absolute values for the face, which rests at 1: the zoom runs from 1 to 50 and
// then from 50 to 150.
constexpr float kEscalaAcercarse = 50.0f;
constexpr float kTiempoAcercarse = 5.0f;
constexpr float kEscalaFinal = 150.0f;
constexpr float kTiempoFinal = 2.0f;
constexpr int kFinesDeFrameAntesDeCapturar = 3;

// A null object gives a null component, so the result of FindDeep can be passed straight in.
template <class T>
T* ComponentOf(engine::GameObject* o) {
    return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

MenuPrincipal::MenuPrincipal(engine::GameObject& owner) : engine::Behaviour(owner) {
    // The authored parts, by name (Create builds them before adding this component).
    careto = owner.FindDeep("careto");
    imgCareto = ComponentOf<engine::Image>(owner.FindDeep("Cara"));
    captura = ComponentOf<engine::Image>(owner.FindDeep("captura"));
    txtDemo = ComponentOf<engine::Text>(owner.FindDeep("txtDemo"));
    textoAnyKey = owner.FindDeep("txtPulsaMobile");
    if (!textoAnyKey) textoAnyKey = owner.FindDeep("txtPulsa");
    goLogo = owner.FindDeep("goLogo");
    // Init and AbrirOjos fade these groups, so an object that lacks one gets it here.
    if (careto && !careto->GetComponent<engine::CanvasGroup>()) careto->AddComponent<engine::CanvasGroup>();
    if (textoAnyKey && !textoAnyKey->GetComponent<engine::CanvasGroup>())
        textoAnyKey->AddComponent<engine::CanvasGroup>();
    // Missing parts are logged and the screen still runs, because the later methods check each of
    // these pointers before using it.
    if (!careto || !captura || !textoAnyKey || !goLogo)
        spdlog::error("MenuPrincipal: the title screen lacks some of its parts");
}

MenuPrincipal& MenuPrincipal::Create(engine::GameObject& parent) {
    using namespace MenuAutoria;
    engine::GameObject& root = Pantalla(parent, "MenuPrincipal", 100);
    auto& cara = Relleno(root, "careto");
    cara.gameObject().AddComponent<engine::Image>().setColor({0, 0, 0, 1});
    cara.gameObject().AddComponent<engine::CanvasGroup>();
    Imagen(cara.gameObject(), "Cara", {820, 820}, {0, 0}, Sprite("UI/careto_cerrado"));
    // It starts without a sprite, and Update ignores keys until Capturar supplies one.
    Imagen(cara.gameObject(), "captura", {CAPTURA_ANCHO, CAPTURA_ALTO}, {0, -60}, nullptr);
    Imagen(cara.gameObject(), "goLogo", {520, 260}, {0, 220}, Sprite("UI/logo"));
    Etiqueta(root, "txtPulsaMobile", {700, 80}, {0, -260}, 40.0f).gameObject().AddComponent<engine::CanvasGroup>();
    Etiqueta(root, "txtDemo", {900, 60}, {0, -480}, 28.0f).setText("");
    auto& menu = root.AddComponent<MenuPrincipal>();
    menu.spriteCerrado = Sprite("UI/careto_cerrado");
    menu.spriteAbierto = Sprite("UI/careto_abierto");
    root.SetActive(false);
    return menu;
}

void MenuPrincipal::SetAbrir(bool abrir) {
    _abrir = abrir;
    if (imgCareto) imgCareto->setSprite(abrir ? spriteAbierto : spriteCerrado);
}

engine::Camera* MenuPrincipal::GameCamera() const {
    return camara ? camara->camara() : nullptr;
}

// False sets the close orthographic size at once and stops the controller's zoom; true only gives
// the zoom back and leaves the size as it is.
void MenuPrincipal::SetCameraMenu(bool zoomEnabled) {
    if (engine::Camera* camera = GameCamera(); camera && !zoomEnabled) camera->setOrthographicSize(kZoomCerca);
    if (camara) camara->zoomEnabled = zoomEnabled;
}

void MenuPrincipal::Init(std::function<void()> onComplete) {
    if (menuIngame) menuIngame->SetMenuIngameEnabled(false);
    gameObject().SetActive(true);

    using Quillfen::Transforms::RectTransformUtils;
    const engine::RectTransform* uiRoot = RectTransformUtils::mainRectTransform.get();
    // The logo and the key line go right of centre in proportion to the interface's width: 1920
    // gives 1920 * 0.25 + 120 = 600. The capture width stands in when there is no root.
    const float w = uiRoot ? RectTransformUtils::RectSize(*uiRoot).x : float(CAPTURA_ANCHO);
    for (engine::GameObject* o : {goLogo, textoAnyKey})
        if (o && o->GetComponent<engine::RectTransform>())
            RectTransformUtils::SetRectTransformAnchoredPosition(*o, w * 0.25f + 120.0f, std::nullopt);

    engine::Tweener& tweens = scene().engine().Use<engine::Tweener>();
    // This fade loops without end, so a later Init finds it still active and must not start a
    // second one on the same group.
    if (auto* group = ComponentOf<engine::CanvasGroup>(textoAnyKey); group && !_fadeAnyKey.IsActive()) {
        group->setAlpha(1.0f);
        _fadeAnyKey =
            tweens.Fade(*group, 0.15f, 1.0f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
    }

    // The picture is taken once the game has drawn a few frames behind the menu.
    _capturando = true;
    int esperas = 0;
    // The routine outlives this call, so it holds a Ref and ends without calling onComplete if the
    // menu is destroyed while it waits.
    engine::Ref<MenuPrincipal> self(this);
    scene().routines().Start(this, [self, esperas, onComplete = std::move(onComplete)]() mutable {
        MenuPrincipal* menu = self.get();
        if (!menu) return engine::RoutineStep::Done;
        // Three runs return EndOfFrame and the fourth takes the picture. The counter lives in the
        // mutable lambda, so each Init starts again from 0.
        if (esperas < kFinesDeFrameAntesDeCapturar) {
            ++esperas;
            return engine::RoutineStep::EndOfFrame;
        }
        menu->Capturar();
        menu->_capturando = false;
        menu->_capturado = true;
        // At 0.15 the 1920x1080 picture shows as 288x162 on the resting face.
        if (menu->captura) menu->captura->transform().setLocalScale({ESCALA_CAPTURA, ESCALA_CAPTURA, 1.0f});
        if (onComplete) onComplete();
        return engine::RoutineStep::Done;
    });
}

void MenuPrincipal::Capturar() {
    if (!captura) return;
    engine::Camera* camera = GameCamera();
    std::shared_ptr<engine::Texture> picture;
    if (camera) {
        picture = engine::RenderSystem::CaptureCamera(scene().engine(), *camera, CAPTURA_ANCHO, CAPTURA_ALTO);
    } else {
        spdlog::warn("MenuPrincipal: no game camera to capture; the title shows a dark picture");
        // Even without a camera the image needs a sprite, since Update accepts no key while
        // captura has none.
        picture = std::make_shared<engine::Texture>(CAPTURA_ANCHO, CAPTURA_ALTO);
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "captura";
    sprite->texture = picture;
    sprite->rect = glm::vec4(0.0f, 0.0f, float(picture->width()), float(picture->height()));
    sprite->pivot = {0.5f, 0.5f};
    captura->setSprite(std::move(sprite));
}

void MenuPrincipal::StartMenu() {
    buttonsEnabled = true;
    if (servicios.hidePauseButton) servicios.hidePauseButton();
}

void MenuPrincipal::SeguirCaptura() {
    // The resting place is unknown until AbrirOjos records it, just before the zoom.
    if (!careto || !captura || !_capturaEnReposo) return;
    // The captured picture is the game's view: as the face grows it slides to the screen's centre and
    // stops growing once it fills the screen, so the zoom goes into the game's picture, sharp,
    // instead of blowing up a corner of it (the ceiling) past the screen.
    const float k = std::max(1.0f, careto->transform().localScale().x);
    // 1 / 0.15 is about 6.67. Below that scale t grows from 0 to 1 and pulls the picture to the
    // centre; beyond it the clamp keeps it there.
    const float lleno = 1.0f / ESCALA_CAPTURA;  // the face's scale at which the picture fills the screen
    const float t = std::clamp((k - 1.0f) / (lleno - 1.0f), 0.0f, 1.0f);
    if (auto* rect = captura->gameObject().GetComponent<engine::RectTransform>())
        rect->setAnchoredPosition(*_capturaEnReposo * (1.0f - t));
    // The picture is a child of the face, so its size on screen is k * s. At k = 3, s stays 0.15
    // and the product is 0.45; at k = 10, s drops to 0.1 and the product holds at 1.
    const float s = std::min(ESCALA_CAPTURA, 1.0f / k);
    captura->transform().setLocalScale({s, s, 1.0f});
}

void MenuPrincipal::Update() {
    if (_escalaCareto.IsActive()) SeguirCaptura();
    if (!captura || !captura->sprite() || _capturando) return;
    // StartMenu enables this, and AbrirOjos clears both flags, so one key press cannot start the
    // zoom twice.
    if (buttonsEnabled && cerrado && input && input->GetAnyKeyDown()) AbrirOjos();
}

void MenuPrincipal::AbrirOjos() {
    cerrado = false;
    buttonsEnabled = false;
    SetAbrir(true);
    if (textoAnyKey) textoAnyKey->SetActive(false);
    SetCameraMenu(false);
    if (servicios.setShepard) servicios.setShepard(true);
    // With no face there is nothing to animate, so play starts at once.
    if (!careto) {
        Empezar();
        return;
    }
    engine::Tweener& tweens = scene().engine().Use<engine::Tweener>();
    engine::Ref<MenuPrincipal> self(this);
    // Recorded before the first zoom moves the picture, and only once, so that Reset can restore
    // the same place after every restart.
    if (auto* rect = ComponentOf<engine::RectTransform>(captura ? &captura->gameObject() : nullptr);
        rect && !_capturaEnReposo)
        _capturaEnReposo = rect->anchoredPosition();
    // InQuint keeps the start slow: halfway through the time the scale is 1 + 49 / 32, about 2.5,
    // and it reaches 6.67, where the picture fills the screen, at about 65% of it.
    _escalaCareto = tweens.Scale(careto->transform(), {kEscalaAcercarse, kEscalaAcercarse, 1.0f}, kTiempoAcercarse)
                        .SetEase(engine::Ease::InQuint)
                        .OnComplete([self] {
                            MenuPrincipal* menu = self.get();
                            if (!menu || !menu->careto) return;
                            if (menu->servicios.setShepard) menu->servicios.setShepard(false);
                            // The still picture goes away here, so that the fade below uncovers
                            // the live game and not its capture.
                            if (menu->captura) menu->captura->gameObject().SetActive(false);
                            engine::Tweener& t = menu->scene().engine().Use<engine::Tweener>();
                            // The new tween replaces the finished one in the same handle, so Reset
                            // can kill whichever stage of the zoom is running.
                            menu->_escalaCareto =
                                t.Scale(menu->careto->transform(), {kEscalaFinal, kEscalaFinal, 1.0f}, kTiempoFinal)
                                    .SetEase(engine::Ease::Linear);
                            if (menu->servicios.setEffectsAndVoicesVolume)
                                menu->servicios.setEffectsAndVoicesVolume(1.0f, 2.0f);
                            // There is no null check because the constructor gives careto a group;
                            // code that replaces careto must keep that true.
                            auto* group = menu->careto->GetComponent<engine::CanvasGroup>();
                            // The fade lasts as long as the second scale tween, and its completion
                            // is what starts play.
                            menu->_fadeCareto = t.Fade(*group, 0.0f, kTiempoFinal).OnComplete([self] {
                                if (MenuPrincipal* m = self.get()) m->Empezar();
                            });
                        });
}

// Hides the title first, then calls the services in a fixed order; quieto follows enableGame, so
// the character is told to stand still after the game is enabled. Empty services are skipped.
void MenuPrincipal::Empezar() {
    gameObject().SetActive(false);
    if (servicios.checkInit) servicios.checkInit();
    if (servicios.enableGame) servicios.enableGame();
    if (servicios.quieto) servicios.quieto();
    if (camara) camara->zoomEnabled = true;
    if (servicios.setMenuMusic) servicios.setMenuMusic(false);
    if (servicios.initGame) servicios.initGame();
}

void MenuPrincipal::Reset() {
    // Both tweens are killed before the values below are restored, or a running one would write
    // its own scale or alpha over them.
    _escalaCareto.Kill();
    _fadeCareto.Kill();
    cerrado = true;
    buttonsEnabled = false;
    SetAbrir(false);
    SetCameraMenu(false);
    if (careto) {
        careto->transform().setLocalScale(glm::vec3(1.0f));
        if (auto* group = careto->GetComponent<engine::CanvasGroup>()) group->setAlpha(1.0f);
    }
    if (textoAnyKey) textoAnyKey->SetActive(true);
    if (captura) {
        captura->gameObject().SetActive(true);
        // If the zoom has never run, no place was recorded and the picture has not moved.
        if (auto* rect = captura->gameObject().GetComponent<engine::RectTransform>(); rect && _capturaEnReposo)
            rect->setAnchoredPosition(*_capturaEnReposo);
        captura->transform().setLocalScale({ESCALA_CAPTURA, ESCALA_CAPTURA, 1.0f});
    }
}
