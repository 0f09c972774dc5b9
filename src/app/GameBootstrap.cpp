#include "app/GameBootstrap.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CargaPorPartes.h"
#include "app/MainController.h"
#include "app/UserRecords.h"
#include "audio/SoundManager.h"
#include "character/GameInputManager.h"
#include "character/Personaja.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Prefab.h"
#include "engine/render/RenderLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "objects/ObjetoControladorTriangulos.h"
#include "objects/PoolManager.h"
#include "puzzles/AparienciaPuzzle.h"
#include "puzzles/EscenarioPuzzleJuego.h"
#include "puzzles/InterfazPuzzleJuego.h"
#include "puzzles/PuzzleFactory.h"
#include "puzzles/ServiciosPuzzle.h"
#include "puzzles/SonidoPuzzle.h"
#include "stage/CameraController.h"
#include "stage/FondoData.h"
#include "stage/CameraPuzzle.h"
#include "stage/Escenario.h"
#include "stage/LevelLoopController.h"
#include "toolkit/tweens/Juggler.h"
#include "ui/AlwaysOnTopCustomMousePointer.h"
#include "ui/AvisoPantalla.h"
#include "ui/ControlesPausa.h"
#include "ui/CreditsCont.h"
#include "ui/InGameLayout.h"
#include "ui/IntefaceJuego.h"
#include "ui/MenuAutoria.h"
#include "ui/MenuIngame.h"
#include "ui/MenuPrincipal.h"
#include "ui/MenusJuego.h"
#include "ui/ReinicioJuego.h"
#include "ui/TutorialBase.h"
#include "ui/UIButtonLateral.h"
#include "ui/UISettings.h"
#include "ui/VideoIntro.h"

namespace fs = std::filesystem;

namespace {

// The character stands still on screen: its origin is the top of its sprite (the sheet's pivot), so
// at this height and scale its feet box (centre 0.1 − sprite height) lies at about y = −4.6, where
// floor objects reach it. The sheet's frames are 5 units tall.
constexpr float kPersonajaY = 0.1f;
constexpr float kPersonajaScale = 0.94f;
// Local z of the character: where the buttons' hit boxes are.
constexpr float kPersonajaZ = 0.1f;
// Over the panels and the objects on them (up to about 10), under a button drawn over it (110).
constexpr int kPersonajaOrder = 100;
// The shadow sits at the feet, in the character's own units (before its scale).
constexpr float kSombraY = -5.0f;
constexpr float kCameraZ = -10.0f;

std::shared_ptr<engine::SpriteSheet> LoadSheet(engine::Resources& resources, const std::string& path) {
    auto sheet = resources.Load<engine::SpriteSheet>(path + ".sprite");
    if (!sheet) spdlog::error("The sprite sheet {} is missing; that object is drawn without animation", path);
    return sheet;
}

// Keeps the puzzles' view of the stage, the application and the sound alive exactly as long as the
// stage's object (a puzzle's checked hold on them goes with it), and takes the stage out of the
// controller's hooks when it goes.
class EscenarioPuzzleLink : public engine::Behaviour {
public:
    EscenarioPuzzleLink(engine::GameObject& owner, Escenario& escenario, MainController& controller, SoundManager& sound)
        : engine::Behaviour(owner),
          _escenario(escenario, controller),
          _sonido(sound),
          _controller(&controller),
          _stage(&escenario) {}
    ~EscenarioPuzzleLink() override {
        if (MainController* c = _controller.get(); c && c->hooks.stage == _stage) c->hooks.stage = nullptr;
    }
    EscenarioPuzzle& VistaEscenario() { return _escenario; }
    SonidoPuzzle& VistaSonido() { return _sonido; }

private:
    EscenarioPuzzleJuego _escenario;
    SonidoPuzzle _sonido;
    engine::Ref<MainController> _controller;
    UserRecords::Stage* _stage;
};

// Keeps the puzzles' view of the in-game interface alive exactly as long as the interface's object.
class InterfazPuzzleLink : public engine::Behaviour {
public:
    InterfazPuzzleLink(engine::GameObject& owner, IntefaceJuego& interfaz, TutorialBase* tutorial)
        : engine::Behaviour(owner), _interfaz(interfaz, tutorial) {}
    InterfazPuzzle& Vista() { return _interfaz; }

private:
    InterfazPuzzleJuego<IntefaceJuego> _interfaz;
};

struct Camaras {
    CameraController& principal;
    CameraPuzzle& puzzle;
};

Camaras CreateCameras(engine::Scene& scene) {
    engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.transform().setLocalPosition({0.0f, 0.0f, kCameraZ});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.setOrthographicSize(CameraController::ZOOM_CERCA);
    // The puzzle camera draws its own layer over the stage's picture.
    camera.setCullingMask(~(1u << engine::RenderLayers::kPuzzles));
    auto& controller = cameraObject.AddComponent<CameraController>();

    engine::GameObject& puzzleObject = scene.CreateGameObject("CameraPuzzle");
    puzzleObject.transform().setLocalPosition({0.0f, 0.0f, kCameraZ});
    puzzleObject.setLayer(engine::RenderLayers::kPuzzles);
    auto& puzzleCamera = puzzleObject.AddComponent<engine::Camera>();
    puzzleCamera.setOrthographicSize(CameraController::ZOOM_CERCA);
    puzzleCamera.setCullingMask(1u << engine::RenderLayers::kPuzzles);
    puzzleCamera.setDepth(1.0f);
    puzzleCamera.setClearsColor(false);
    puzzleCamera.setEnabled(false);
    return {controller, puzzleObject.AddComponent<CameraPuzzle>()};
}

// The scene's object templates the stage and the puzzles copy: the press shadow of buttons, the ball
// on posts and the two door flashes of the puzzles.
void CreateTemplates(engine::Scene& scene, engine::Resources& resources, Escenario& escenario,
                     CameraPuzzle& camaraPuzzle) {
    engine::GameObject& templates = scene.CreateGameObject("Templates");
    templates.SetActive(false);
    engine::PrefabOptions options;
    options.resources = &resources;
    escenario.sombraAnimadaTemplate =
        engine::Prefab::Instantiate(scene, resources, "Prefabs/SombraAnimada", &templates, options);
    if (!escenario.sombraAnimadaTemplate)
        spdlog::error("The template SombraAnimada is missing; buttons go without one");

    engine::GameObject& bola = templates.CreateChild("bola");
    auto& sprite = bola.AddComponent<engine::SpriteRenderer>();
    sprite.setSprite(resources.Load<engine::Sprite>("Escenarios/elementos/bola"));
    escenario.bolaTemplate = &bola;

    // Without them each puzzle loads the same prefab again; with neither it goes without a flash.
    camaraPuzzle.templateFlashPuerta =
        engine::Prefab::Instantiate(scene, resources, "Prefabs/FlashPuerta", &templates, options);
    camaraPuzzle.templateFlashPuertaDos =
        engine::Prefab::Instantiate(scene, resources, "Prefabs/FlashPuerta2", &templates, options);
    if (!camaraPuzzle.templateFlashPuerta || !camaraPuzzle.templateFlashPuertaDos)
        spdlog::error("A door-flash template of the puzzles is missing; those puzzles go without it");

    // The shared looks, from the asset build's list: the puzzles and the memory balls on the stage
    // read them from the camera.
    const std::pair<engine::Material*, const char*> materiales[] = {
        {&camaraPuzzle.materialBolaBien, "materialBolaBien"},
        {&camaraPuzzle.materialBolaMal, "materialBolaMal"},
        {&camaraPuzzle.materialPaloBien, "materialPaloBien"},
        {&camaraPuzzle.materialPaloMal, "materialPaloMal"},
        {&camaraPuzzle.bolaPuzzle5Bien, "bolaPuzzle5Bien"}};
    for (const auto& [material, name] : materiales) *material = AparienciaPuzzle::Material(nullptr, &resources, name);
    const std::pair<std::shared_ptr<engine::Sprite>*, const char*> sprites[] = {
        {&camaraPuzzle.spriteConnectLinesTileNormal, "spriteConnectLinesTileNormal"},
        {&camaraPuzzle.spriteConnectLinesTileConectado, "spriteConnectLinesTileConectado"},
        {&camaraPuzzle.spriteConnectLinesBallNormal, "spriteConnectLinesBallNormal"},
        {&camaraPuzzle.spriteConnectLinesBallLlena, "spriteConnectLinesBallLlena"}};
    for (const auto& [campo, name] : sprites) {
        const std::string path = AparienciaPuzzle::RutaSprite(&resources, name, "");
        if (!path.empty()) *campo = resources.Load<engine::Sprite>(path);
    }
}

Personaja& CreatePersonaja(engine::Scene& scene, engine::Resources& resources) {
    engine::GameObject& go = scene.CreateGameObject("Personaja");
    go.transform().setLocalPosition({0.0f, kPersonajaY, kPersonajaZ});
    go.transform().setLocalScale(glm::vec3(kPersonajaScale));
    auto& sprite = go.AddComponent<engine::SpriteRenderer>();
    sprite.setSortingOrder(kPersonajaOrder);
    auto& personaja = go.AddComponent<Personaja>();
    auto& animator = go.AddComponent<engine::Animator>();
    animator.setSheet(LoadSheet(resources, "Personaje/Personaja"));
    // Its box takes the drawn frame; the body makes its contacts with the stage's volumes count.
    auto& collider = go.AddComponent<engine::BoxCollider2D>();
    collider.isTrigger = true;
    go.AddComponent<engine::RigidBody2D>();

    engine::GameObject& sombra = go.CreateChild("sombra");
    sombra.transform().setLocalPosition({0.0f, kSombraY, 0.0f});
    auto& sombraSprite = sombra.AddComponent<engine::SpriteRenderer>();
    sombraSprite.setSortingOrder(kPersonajaOrder - 1);
    auto& sombraAnimator = sombra.AddComponent<engine::Animator>();
    sombraAnimator.setSheet(LoadSheet(resources, "Personaje/sombra"));
    if (sombraAnimator.sheet()) sombraAnimator.Play("anim_sombra");
    personaja.sombra = &sombra;
    return personaja;
}

// Over the loading overlay (1000): an ending fades the overlay to black over the stage, then shows
// its card and credits on top of it; under the subtitles (1200), for the last line.
constexpr int kEndScreenOrder = 1100;
constexpr int kEndCreditsOrder = 1150;

// The endings' screens, each hidden and with its own opacity: the dark overlay, its text, the second
// ending's picture and the closing credits roll.
void CreateEndScreens(engine::GameObject& root, MainController& controller) {
    using namespace MenuAutoria;
    engine::GameObject& overlay = Pantalla(root, "overlayEnd", kEndScreenOrder);
    overlay.AddComponent<engine::Image>().setColor({0.0f, 0.0f, 0.0f, 1.0f});
    overlay.AddComponent<engine::CanvasGroup>();
    engine::GameObject& imagen =
        Imagen(overlay, "imgMnemosyne", {1920.0f, 1080.0f}, {0.0f, 0.0f}, Sprite("UI/img_mnemosyne")).gameObject();
    imagen.AddComponent<engine::CanvasGroup>();
    engine::Text& texto = Etiqueta(overlay, "textEnd", {1600.0f, 300.0f}, {0.0f, 0.0f}, 48.0f);
    texto.setAlign(engine::Text::Align::Center);
    texto.setText("");
    texto.gameObject().AddComponent<engine::CanvasGroup>();
    imagen.SetActive(false);
    texto.gameObject().SetActive(false);
    overlay.SetActive(false);

    CreditsCont& creditos = CreditsCont::Create(root, "CreditosEnd");
    if (auto* canvas = creditos.gameObject().GetComponent<engine::Canvas>()) canvas->sortingOrder = kEndCreditsOrder;

    controller.overlayEnd = &overlay;
    controller.textEnd = &texto.gameObject();
    controller.goImgMnemosyne = &imagen;
    controller.goCreditosEnd = &creditos.gameObject();
}

// The object of one end screen; null when the controller has none.
engine::GameObject* EndScreen(MainController& controller, Escenario::PantallaFin screen) {
    using P = Escenario::PantallaFin;
    switch (screen) {
        case P::LOADER:
            return controller.loader ? &controller.loader->gameObject() : nullptr;
        case P::OVERLAY_END:
            return controller.overlayEnd;
        case P::TEXT_END:
            return controller.textEnd;
        case P::IMG_MNEMOSYNE:
            return controller.goImgMnemosyne;
    }
    return nullptr;
}

// The endings' steps the stage asks of the controller's screens, the interface and the restarts.
void ConnectEndings(Escenario& escenario, MainController& controller, IntefaceJuego* interfaz) {
    engine::Ref<MainController> self(&controller);
    escenario.hooks.showEndScreen = [self](Escenario::PantallaFin screen, bool visible) {
        if (!self) return;
        if (engine::GameObject* go = EndScreen(*self, screen)) go->SetActive(visible);
    };
    escenario.hooks.setEndScreenOpacity = [self](Escenario::PantallaFin screen, float opacity) {
        if (!self) return;
        if (engine::GameObject* go = EndScreen(*self, screen))
            if (auto* group = go->GetComponent<engine::CanvasGroup>()) group->setAlpha(opacity);
    };
    escenario.hooks.setEndScreenScale = [self](Escenario::PantallaFin screen, float scale) {
        if (!self) return;
        if (engine::GameObject* go = EndScreen(*self, screen)) go->transform().setLocalScale({scale, scale, 1.0f});
    };
    escenario.hooks.setEndText = [self](const std::string& text) {
        if (!self || !self->textEnd) return;
        if (auto* label = self->textEnd->GetComponent<engine::Text>()) label->setText(text);
    };
    escenario.hooks.rollCredits = [self](std::function<void()> onComplete) {
        CreditsCont* creditos =
            self && self->goCreditosEnd ? self->goCreditosEnd->GetComponent<CreditsCont>() : nullptr;
        if (!creditos) {
            spdlog::error("No closing credits to roll");
            if (onComplete) onComplete();
            return;
        }
        creditos->gameObject().SetActive(true);
        engine::Ref<CreditsCont> roll(creditos);
        creditos->EmpiezaScroll(true, [roll, onComplete = std::move(onComplete)] {
            if (roll) roll->gameObject().SetActive(false);
            if (onComplete) onComplete();
        });
    };
    escenario.hooks.softResetAndReload = [self](std::function<void()> onComplete) {
        if (self) self->SoftResetAndReload(std::move(onComplete));
    };
    if (!interfaz) return;
    engine::Ref<IntefaceJuego> juego(interfaz);
    escenario.hooks.animaBolasFinal = [juego](std::function<void()> onComplete) {
        if (juego)
            juego->AnimabolasFinal(std::move(onComplete));
        else if (onComplete)
            onComplete();
    };
    escenario.hooks.showFlashBack = [juego](int number, std::function<void()> onComplete) {
        if (juego)
            juego->ShowFlashBack(number, std::move(onComplete));
        else if (onComplete)
            onComplete();
    };
    // The loop room's blinking, through the stage's controller of the room the character is in.
    engine::Ref<Escenario> stage(&escenario);
    auto loop = [stage] { return stage ? stage->LoopController() : nullptr; };
    interfaz->hooks.resetFlash = [loop] {
        if (LevelLoopController* l = loop()) l->ResetFlash();
    };
    interfaz->hooks.startParpadeoCounter = [loop] {
        if (LevelLoopController* l = loop()) l->StartParpadeoCounter();
    };
    interfaz->hooks.ponBlancos = [loop] {
        if (LevelLoopController* l = loop()) l->PonBlancos();
    };
}

// The in-game interface, the tutorial overlay and the menus, under the controller's object (the
// interface's root), wired to each other and to the controller.
struct Interfaz {
    IntefaceJuego* juego = nullptr;
    TutorialBase* tutorial = nullptr;
    MenusJuego menus;
    InGameLayout::Subtitulos subtitulos;
    // The interface as the puzzles see it.
    InterfazPuzzle* puzzles = nullptr;
};

Interfaz CreateInterface(engine::Engine& engine, MainController& controller, GameInputManager& input) {
    auto& resources = engine.Use<engine::Resources>();
    engine.Use<engine::UISystem>();
    engine::GameObject& root = controller.gameObject();
    Interfaz ui;
    ui.juego = &InGameLayout::BuildIntefaceJuego(root, &resources);
    ui.tutorial = &InGameLayout::BuildTutorialBase(root, &resources);
    ui.tutorial->ajustes = &controller.userSettingsData;
    ui.juego->tutoriales = ui.tutorial;
    ui.juego->userGameData = &controller.userGameData;
    ui.puzzles = &ui.juego->gameObject().AddComponent<InterfazPuzzleLink>(*ui.juego, ui.tutorial).Vista();
    ui.menus = CreateMenus(root);
    if (ui.menus.settings) ui.menus.settings->aplicacion = &controller;
    if (ui.menus.menuIngame && ui.menus.menuIngame->controles)
        ui.menus.menuIngame->controles->ajustes = &controller.userSettingsData;
    if (ui.menus.reinicio) ui.menus.reinicio->aplicacion = &controller;
    ConnectMenusToInterface(ui.menus, *ui.juego);
    CreateEndScreens(root, controller);
    ui.subtitulos = InGameLayout::BuildSubtitulos(root);
    controller.cursor = &AlwaysOnTopCustomMousePointer::Create(root, &resources, input).gameObject();
    // Everything in the interface that reads a key or the pointer reads this mapper.
    ui.juego->input = &input;
    ConnectMenusToInput(ui.menus, input);

    controller.interfaceJuego = ui.juego;
    controller.subtitulos = ui.subtitulos.pantalla;
    controller.menuPrincipal = ui.menus.menuPrincipal;
    controller.creditos = ui.menus.creditos;
    if (ui.menus.menuIngame) ui.menus.menuIngame->logros = &controller.achievements;
    controller.loader = ui.menus.reinicio ? ui.menus.reinicio->loader : nullptr;
    engine::Ref<ReinicioJuego> reinicio(ui.menus.reinicio);
    controller.hooks.startMenuAfterLoading = [reinicio] {
        if (reinicio) reinicio->StartMenuAfterLoading();
    };
    controller.hooks.reset = [reinicio] {
        if (reinicio) reinicio->Reset();
    };
    controller.hooks.softResetAndReload = [reinicio](std::function<void()> onComplete) {
        if (reinicio) reinicio->SoftResetAndReload(std::move(onComplete));
    };
    return ui;
}

// Every collaborator the bootstrap hands out, by name, when it is missing: each one is a wiring error.
std::vector<std::string> FaltasDeCableado(const Escenario& e, const Personaja& p, const MainController& c,
                                          const SoundManager& s, const CameraController& camara, const Interfaz& ui,
                                          const ServiciosPuzzle& puzzles) {
    std::vector<std::string> faltas;
    auto falta = [&faltas](bool wired, const char* name) {
        if (!wired) faltas.emplace_back(name);
    };
    falta(e.personaja, "Escenario.personaja");
    falta(e.aplicacion, "Escenario.aplicacion");
    falta(static_cast<bool>(e.iniciaPuzzle), "Escenario.iniciaPuzzle");
    const Escenario::Hooks& eh = e.hooks;
    falta(eh.startInterfaceJuego && eh.enableMenu && eh.showPauseButton && eh.hidePauseButton && eh.showBolas &&
              eh.addBola && eh.addBolaRecuerdo && eh.hideTuto,
          "Escenario.hooks (interface and menus)");
    falta(eh.animaBolasFinal && eh.showFlashBack, "Escenario.hooks (loop room)");
    falta(eh.showEndScreen && eh.setEndScreenOpacity && eh.setEndScreenScale && eh.setEndText && eh.rollCredits &&
              eh.softResetAndReload,
          "Escenario.hooks (endings)");
    falta(p.escenario, "Personaja.escenario");
    falta(p.tutorial, "Personaja.tutorial");
    falta(p.userGameData, "Personaja.userGameData");
    falta(p.sonido, "Personaja.sonido");
    falta(static_cast<bool>(e.sonido), "Escenario.sonido");
    falta(static_cast<bool>(e.pool), "Escenario.pool");
    falta(static_cast<bool>(e.camara), "Escenario.camara");
    falta(static_cast<bool>(e.camaraPuzzle), "Escenario.camaraPuzzle");
    falta(static_cast<bool>(camara.sonido), "CameraController.sonido");
    falta(static_cast<bool>(c.soundManager), "MainController.soundManager");
    falta(s.personaja, "SoundManager.personaja");
    falta(s.escenario, "SoundManager.escenario");
    falta(s.aplicacion, "SoundManager.aplicacion");
    falta(static_cast<bool>(camara.characterDepth), "CameraController.characterDepth");
    falta(p.input && p.input->inPuzzle, "GameInputManager.inPuzzle");
    for (const std::string& lector : LectoresSinInput(e.scene())) faltas.push_back(lector + ".input");
    // What every puzzle the stage opens is built with.
    falta(static_cast<bool>(puzzles.escenario), "ServiciosPuzzle.escenario");
    falta(static_cast<bool>(puzzles.interfaz), "ServiciosPuzzle.interfaz");
    falta(static_cast<bool>(puzzles.sonido), "ServiciosPuzzle.sonido");
    falta(static_cast<bool>(puzzles.camara), "ServiciosPuzzle.camara");
    falta(static_cast<bool>(puzzles.input), "ServiciosPuzzle.input");
    falta(static_cast<bool>(c.cursor), "MainController.cursor");
    falta(Quillfen::Tweens::Juggler::Live(), "Juggler");
    falta(ui.juego, "IntefaceJuego");
    if (ui.juego) {
        const IntefaceJuego::Hooks& ih = ui.juego->hooks;
        falta(ui.juego->tutoriales, "IntefaceJuego.tutoriales");
        falta(ui.juego->userGameData, "IntefaceJuego.userGameData");
        falta(static_cast<bool>(ui.juego->menuInGame), "IntefaceJuego.menuInGame");
        falta(ih.characterZ && ih.nextUnsolvedPuzzle && ih.characterButtonsEnabled && ih.stagePaused &&
                  ih.stopCharacter && ih.enableCharacter && ih.saveLevelState,
              "IntefaceJuego.hooks (stage)");
        falta(ih.resetFlash && ih.startParpadeoCounter && ih.ponBlancos, "IntefaceJuego.hooks (loop room)");
        falta(ih.playVoiceOff && ih.cancelVoiceOff26Repeat && ih.showFlashBackSound && ih.stopFlashBackSound &&
                  ih.playEffect,
              "IntefaceJuego.hooks (sound)");
    }
    falta(ui.menus.settings && ui.menus.settings->aplicacion, "UISettings.aplicacion");
    falta(ui.menus.reinicio && ui.menus.reinicio->aplicacion, "ReinicioJuego.aplicacion");
    // The menus' services come from the live stage and sound manager (MenuServicios::Juego).
    auto servido = [](const MenuServicios& m) { return m.pause && m.unPause && m.setMenuMusic && m.initGame && m.quit; };
    falta(ui.menus.menuPrincipal && servido(ui.menus.menuPrincipal->servicios), "MenuPrincipal.servicios");
    falta(ui.menus.menuPrincipal && ui.menus.menuPrincipal->camara, "MenuPrincipal.camara");
    falta(ui.menus.menuPrincipal && ui.menus.menuPrincipal->menuIngame, "MenuPrincipal.menuIngame");
    falta(ui.menus.menuIngame && servido(ui.menus.menuIngame->servicios), "MenuIngame.servicios");
    falta(ui.menus.reinicio && servido(ui.menus.reinicio->servicios), "ReinicioJuego.servicios");
    const MainController::Hooks& ch = c.hooks;
    falta(ch.setMasterVolume && ch.setEffectsAndVoicesVolume && ch.characterAcceptsInput && ch.saveLevelState &&
              ch.stage && ch.initStage && ch.checkInitStage && ch.enableGame && ch.showStage &&
              ch.startMenuAfterLoading && ch.reset && ch.softResetAndReload,
          "MainController.hooks");
    return faltas;
}

// The stage, its pools and its character, wired to each other, to the interface and to the controller.
void CreateStage(engine::Engine& engine, MainController& controller, const Interfaz& ui, SoundManager& sound,
                 GameInputManager& input) {
    engine::Scene& scene = engine.scene();
    auto& resources = engine.Use<engine::Resources>();
    const Camaras camaras = CreateCameras(scene);
    CameraPuzzle& camaraPuzzle = camaras.puzzle;
    auto& pools = scene.CreateGameObject("PoolManager").AddComponent<PoolManager>();

    auto& escenario = scene.CreateGameObject("Escenario").AddComponent<Escenario>();
    CreateTemplates(scene, resources, escenario, camaraPuzzle);
    escenario.aplicacion = &controller;
    escenario.sonido = &sound;
    escenario.pool = &pools;
    escenario.camara = &camaras.principal;
    escenario.camaraPuzzle = &camaraPuzzle;
    // The title holds the game's camera still behind it and keeps the pause menu off while it shows.
    if (MenuPrincipal* titulo = ui.menus.menuPrincipal) {
        titulo->camara = &camaras.principal;
        titulo->menuIngame = ui.menus.menuIngame;
    }
    auto& vistas = escenario.gameObject().AddComponent<EscenarioPuzzleLink>(escenario, controller, sound);
    // Every puzzle the stage opens is built with the stage, the interface, the sound, the puzzle camera
    // and the input.
    ServiciosPuzzle puzzles{&vistas.VistaEscenario(), ui.puzzles, &vistas.VistaSonido(), &camaraPuzzle, &input};
    escenario.iniciaPuzzle = [puzzles](engine::GameObject& go, PuzzleData& data, std::string& why) {
        return IniciaPuzzle(go, data, why, puzzles);
    };
    Personaja& personaja = CreatePersonaja(scene, resources);
    personaja.input = &input;
    escenario.personaja = &personaja;
    personaja.escenario = &escenario;
    personaja.userGameData = &controller.userGameData;
    personaja.tutorial = ui.tutorial;
    controller.escenario = &escenario;
    // The sound manager places sounds against the character, follows its panel, takes the controls
    // for the narrated chains and draws their subtitles in the application's screen.
    personaja.UsaSonido(sound);
    sound.escenario = &escenario;
    sound.aplicacion = &controller;
    sound.templateSubtitle = ui.subtitulos.plantilla;
    if (ui.juego) {
        ui.juego->hooks = IntefaceJuego::HooksDelJuego(escenario, sound);
        ui.juego->ConnectStageHooks(escenario.hooks);
    }
    ConnectMenusToStage(ui.menus, escenario, sound, ui.tutorial);
    ConnectEndings(escenario, controller, ui.juego);

    engine::Ref<MainController> controllerRef(&controller);
    escenario.hooks.startInterfaceJuego = [controllerRef] {
        if (controllerRef) controllerRef->StartInterfaceJuego();
    };
    engine::Ref<Escenario> stage(&escenario);
    input.inPuzzle = [stage] { return stage && stage->InPuzzle(); };
    camaras.principal.characterDepth = [stage] { return stage ? stage->Z() : 0.0f; };
    camaras.principal.sonido = &sound;

    engine::Ref<Personaja> character(&personaja);
    controller.hooks.stage = &escenario;
    controller.hooks.initStage = [stage](std::function<void()> onComplete) {
        if (stage) stage->Init(std::move(onComplete));
    };
    controller.hooks.checkInitStage = [stage] {
        if (stage) stage->CheckInit();
    };
    controller.hooks.enableGame = [stage] {
        if (stage) stage->EnableGame();
    };
    controller.hooks.showStage = [stage, character](bool on) {
        if (stage) stage->gameObject().SetActive(on);
        if (character) character->gameObject().SetActive(on);
    };
    controller.hooks.characterAcceptsInput = [stage, character] {
        return stage && character && character->ButtonsEnabled();
    };
    controller.hooks.saveLevelState = [stage] {
        if (stage) stage->SaveJSONEscenario();
    };
    escenario.hooks.levelUnplayable = [controllerRef](const std::string& why) {
        if (controllerRef) controllerRef->OnLevelUnplayable(why);
    };

    controller.wiringErrors = FaltasDeCableado(escenario, personaja, controller, sound, camaras.principal, ui, puzzles);
    for (const std::string& falta : controller.wiringErrors) spdlog::error("Wiring: {} is not connected", falta);
}

// The game's word about itself (a level that cannot be played, saving that fails), over everything
// else; outside the controller's object, so the text table's refresh leaves its texts alone.
void CreateAvisos(engine::Engine& engine, MainController& controller) {
    engine.Use<engine::UISystem>();
    engine::GameObject& root = engine.scene().CreateGameObject("Avisos");
    root.AddComponent<engine::RectTransform>().setSizeDelta({1920.0f, 1080.0f});
    engine::Ref<AvisoPantalla> avisos(&AvisoPantalla::Create(root));
    controller.hooks.showError = [avisos](const std::string& text) {
        if (avisos) avisos->MostrarError(text);
    };
    controller.hooks.showNotice = [avisos](const std::string& text) {
        if (avisos) avisos->MostrarAviso(text);
    };
}

// Headless, nothing is drawn: a picture is decoded only if something reads its pixels.
engine::ImageFile::Decoding PictureDecoding(const GameOptions& options) {
    return options.headless ? engine::ImageFile::Decoding::WhenRead : engine::ImageFile::Decoding::AtLoad;
}

}  // namespace

MainController& CreateGame(engine::Engine& engine, const GameOptions& options, bool withStage) {
    auto& resources = engine.Use<engine::Resources>();
    // The game's sprites and sheets load while the scene is built, before the host starts.
    engine::ImageFile::RegisterLoaders(resources, PictureDecoding(options));
    // The scheduler every tween and delayed call of the game runs on.
    Quillfen::Tweens::Juggler::Create(engine.scene());
    // The input mapper is the first object, so it runs before every other behaviour of the frame.
    engine::GameObject* inputObject = withStage ? &engine.scene().CreateGameObject("GameInputManager") : nullptr;

    engine::GameObject& root = engine.scene().CreateGameObject("MainController");
    // The controller's object is the root of the interface: its rectangle is the reference screen.
    auto& screen = root.AddComponent<engine::RectTransform>();
    screen.setSizeDelta({1920.0f, 1080.0f});
    auto& controller = root.AddComponent<MainController>();
    // The keys it reads are the ones bound in the controller's settings, as they load and change.
    GameInputManager* input =
        inputObject ? &inputObject->AddComponent<GameInputManager>(engine.Use<engine::Input>(), controller.userSettingsData)
                    : nullptr;

    // The controller's sound manager, created once with the controller.
    engine::GameObject& soundObject = engine.scene().CreateGameObject("SoundManager");
    auto& sound = soundObject.AddComponent<SoundManager>();
    sound.LoadClips(resources, "Sonidos/");
    sound.LoadSonidosObjetos(resources, "Sonidos/DiccionarioSonidosObjetos");
    controller.soundManager = &sound;
    const engine::Ref<SoundManager> manager(&sound);
    controller.hooks.setMasterVolume = [manager](float db) {
        if (manager && manager->masterMixer) manager->masterMixer->SetFloat("MasterVolume", db);
    };
    controller.hooks.setEffectsAndVoicesVolume = [manager](float volume, float time) {
        if (manager) manager->SetEffectsAndVoicesVolume(volume, time);
    };
    controller.hooks.initGame = [manager] {
        if (manager) manager->InitGame();
    };
    controller.forceClean = options.forceClean;
    controller.empezar_con_menu = !options.skipMenu;
    controller.dataPathOverride = options.dataDir;
    controller.langOverride = options.lang;
    controller.quitOnUnplayableLevel = options.headless;
    CreateAvisos(engine, controller);
    if (input) CreateStage(engine, controller, CreateInterface(engine, controller, *input), sound, *input);
    return controller;
}

namespace {

// The resources of a folder that a type's loader reads, by resource path, in a fixed order.
std::vector<std::string> RecursosDe(const engine::Resources& resources, const std::string& folder,
                                    const std::vector<std::string>& extensions) {
    std::vector<std::string> paths;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(resources.root() / folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        for (const std::string& ext : extensions) {
            if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) continue;
            const fs::path relative = fs::relative(it->path(), resources.root(), ec);
            std::string path = relative.generic_string();
            paths.push_back(path.substr(0, path.size() - ext.size()));
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The game's start-up in slices: first the sounds and the interface's pictures go into the resource
// cache a few at a time (decoding them is most of the wait), then the game is built on a warm cache.
CargaPorPartes PlanDeCarga(engine::Engine& engine, const GameOptions& options, std::shared_ptr<const bool> introVista,
                           std::shared_ptr<GameBuiltLater> built) {
    constexpr std::size_t kPorPaso = 6;
    auto& resources = engine.Use<engine::Resources>();
    auto guardados = std::make_shared<std::vector<std::shared_ptr<void>>>();
    CargaPorPartes plan;
    auto porPartes = [&](const std::vector<std::string>& paths, auto cargar) {
        for (std::size_t i = 0; i < paths.size(); i += kPorPaso) {
            std::vector<std::string> parte(paths.begin() + long(i), paths.begin() + long(std::min(paths.size(), i + kPorPaso)));
            plan.Paso([&resources, guardados, parte, cargar] {
                for (const std::string& path : parte) guardados->push_back(cargar(resources, path));
            });
        }
    };
    porPartes(RecursosDe(resources, "Sonidos", {".ogg", ".wav"}),
              [](engine::Resources& r, const std::string& p) { return std::shared_ptr<void>(r.Load<engine::AudioClip>(p)); });
    porPartes(RecursosDe(resources, "UI", {".png"}),
              [](engine::Resources& r, const std::string& p) { return std::shared_ptr<void>(r.Load<engine::Sprite>(p)); });
    porPartes(RecursosDe(resources, "Personaje", {".sprite.json"}), [](engine::Resources& r, const std::string& p) {
        return std::shared_ptr<void>(r.Load<engine::SpriteSheet>(p + ".sprite"));
    });
    plan.Paso([&engine, options, guardados, introVista, built] {
        MainController& controller = CreateGame(engine, options);
        controller.introVistaEstaVez = *introVista;
        built->controller = &controller;
        // The game holds what it uses now; the rest may go with the next release of unused resources.
        guardados->clear();
    });
    return plan;
}

}  // namespace

std::shared_ptr<const GameBuiltLater> CreateGameAfterIntro(engine::Engine& engine, const GameOptions& options) {
    engine::ImageFile::RegisterLoaders(engine.Use<engine::Resources>(), PictureDecoding(options));
    engine.Use<engine::UISystem>();
    VideoIntro& intro = VideoIntro::Create(engine.scene());
    // The video plays in full once; from then on each launch goes straight to the loading.
    const engine::Application* app = engine.Find<engine::Application>();
    const UserRecords records(std::filesystem::path(MainController::SaveFolder(
                                  options.dataDir, app ? app->persistentDataPath() : std::string())) /
                              "data");
    try {
        const std::optional<UserData> saved = records.SavedUserSettingsData();
        intro.conVideo = !(saved && saved->introSeen);
    } catch (const std::exception& e) {
        spdlog::error("Intro: the settings could not be read ({}); the intro plays", e.what());
    }
    // Noted in the settings by the controller once the level has proved playable.
    auto visto = std::make_shared<bool>(false);
    intro.onVideoVisto = [visto] { *visto = true; };
    // Built a slice per frame once the video has played, under the intro's spinning icon.
    auto built = std::make_shared<GameBuiltLater>();
    intro.cargarEscena = [plan = std::make_shared<CargaPorPartes>(PlanDeCarga(engine, options, visto, built))] {
        return plan->Siguiente();
    };
    return built;
}

namespace {

template <class Lector>
void SinInput(const engine::Scene& scene, const char* clase, std::vector<std::string>& out) {
    std::vector<Lector*> lectores;
    for (const auto& root : scene.roots()) root->GetComponentsInChildren<Lector>(lectores, true);
    for (const Lector* lector : lectores)
        if (!lector->input) out.push_back(std::string(clase) + "(" + lector->gameObject().name() + ")");
}

}  // namespace

std::vector<std::string> LectoresSinInput(const engine::Scene& scene) {
    std::vector<std::string> sinInput;
    SinInput<Personaja>(scene, "Personaja", sinInput);
    SinInput<IntefaceJuego>(scene, "IntefaceJuego", sinInput);
    SinInput<MenuPrincipal>(scene, "MenuPrincipal", sinInput);
    SinInput<MenuIngame>(scene, "MenuIngame", sinInput);
    SinInput<UIButtonLateral>(scene, "UIButtonLateral", sinInput);
    SinInput<AlwaysOnTopCustomMousePointer>(scene, "AlwaysOnTopCustomMousePointer", sinInput);
    return sinInput;
}

StateSnapshot CaptureGameState(const engine::Engine& engine, const MainController* controller) {
    StateSnapshot state;
    state.frames = engine.time().frameCount;
    if (!controller) return state;
    const UserGameData& progress = controller->userGameData;
    state.balls = progress.balls;
    state.recuerdos = progress.recuerdos;
    state.objectsStatus = progress.objectsStatus;
    const Escenario* escenario = controller->escenario;
    if (!escenario) return state;
    state.z = escenario->Z();
    state.rotation = escenario->RotationDegrees();
    if (const Personaja* personaja = escenario->personaja) {
        state.posicion = personaja->Posicion();
        state.buttonsEnabled = personaja->ButtonsEnabled();
    }
    state.paused = escenario->Paused();
    state.window = escenario->WindowOrders();
    state.objectsStatus = escenario->ObjectsStatus();
    for (const FondoData& fondo : escenario->FondosBase())
        for (const PuertaData& puerta : fondo.puerta)
            if (!puerta.name.empty()) state.doors[puerta.name] = !puerta.cerrada;
    std::vector<ObjetoControladorTriangulos*> triangulos;
    escenario->gameObject().GetComponentsInChildren<ObjetoControladorTriangulos>(triangulos);
    for (const ObjetoControladorTriangulos* c : triangulos)
        for (const std::string& name : c->Luces()) state.luces[name] = c->LuzEncendida(name);
    for (const PuzzleData& puzzle : escenario->PuzzlesData()) state.AddPuzzle(puzzle.id, puzzle.solved);
    state.inPuzzle = escenario->InPuzzle();
    state.enLoop = escenario->EnLoop();
    if (escenario->EndingRunning())
        state.ending = escenario->IsMnemosyne() ? StateSnapshot::ENDING_MNEMOSYNE : StateSnapshot::ENDING_LETHE;
    const bool titulo = controller->menuPrincipal && controller->menuPrincipal->gameObject().activeInHierarchy();
    const auto shows = [](const engine::GameObject* go) { return go && go->activeInHierarchy(); };
    const bool creditos =
        (controller->creditos && shows(&controller->creditos->gameObject())) || shows(controller->goCreditosEnd);
    if (creditos)
        state.screen = StateSnapshot::SCREEN_CREDITS;
    else if (escenario->EndingRunning() || shows(controller->overlayEnd))
        state.screen = StateSnapshot::SCREEN_ENDING;
    else if (titulo)
        state.screen = StateSnapshot::SCREEN_TITLE;
    else if (escenario->Ready())
        state.screen = escenario->Paused() ? StateSnapshot::SCREEN_PAUSED : StateSnapshot::SCREEN_PLAY;
    return state;
}
