/*
 * Builds and runs the pause menu. Create lays out the objects first and adds the MenuIngame
 * component after them, because its constructor finds the parts by name; then it binds the
 * buttons. Update opens the menu on escape through ShowPauseMenu, which pauses and saves before
 * showing the view, and OnContinue hides it and resumes. New game and exit ask first, through
 * pop-ups that share one template. The game is reached through the callbacks in servicios, which
 * may be unset and are tested before use. Callbacks kept by buttons, pop-ups and the tweener hold
 * a Ref, so they do nothing once the menu is gone.
 */
#include "ui/MenuIngame.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include <array>
#include <ctime>

#include "character/GameInputManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/View.h"
#include "app/LocalAchievements.h"
#include "engine/ui/Text.h"
#include "toolkit/Textos.h"
#include "ui/AtlasUI.h"
#include "ui/ControlesPausa.h"
#include "ui/MenuAutoria.h"

MenuIngame* MenuIngame::instance = nullptr;

namespace {

// A sprite of the UI atlas by its name: the atlas file maps names to resources.
std::shared_ptr<engine::Sprite> AtlasSprite(engine::Resources& resources, const std::string& name) {
    // The default when the atlas is absent, unreadable or lacks the name: controles1_m would load
    // from UI/controles1_m.
    std::string path = "UI/" + name;
    if (auto atlas = resources.Load<engine::TextAsset>("UI/atlasUI")) {
        // The false turns exceptions off, so malformed JSON gives a discarded value that fails
        // is_object and leaves the default path in place. The text is parsed anew on each call.
        const auto json = nlohmann::json::parse(atlas->text, nullptr, false);
        if (json.is_object() && json.contains("sprites") && json["sprites"].is_object()) {
            const auto& sprites = json["sprites"];
            if (auto it = sprites.find(name); it != sprites.end() && it->is_string())
                path = it->get<std::string>();
            else
                spdlog::warn("The UI atlas has no sprite named {}", name);
        }
    }
    return resources.Load<engine::Sprite>(path);
}

// Both confirmations undo the game's progress or end it: they open on the cancel button, and back
// answers as that button does. They stay until answered.
engine::PopupOptions ConfirmarOpciones() {
    engine::PopupOptions options;
    options.lifetime = -1.0f;
    options.queued = false;
    // These index the button list: OnResetPressed and OnExitGame both add the accepting button at
    // 0 and cancel at 1, so that order and these values must change together.
    options.focusButton = 1;
    options.cancelButton = 1;
    return options;
}

std::string Texto(const std::string& key) {
    return Quillfen::Textos::Textos::getText(key).value_or(key);
}

// Accepts null so that a FindDeep result can be passed straight in: an object that was not found
// and one without the component both give null.
template <class T>
T* ComponentOf(engine::GameObject* o) {
    return o ? o->GetComponent<T>() : nullptr;
}

// The local date of an unlock, as a player reads it in a list.
std::string FechaLogro(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // A time that can't be converted gives an empty string. The date depends on the machine's time
    // zone: 0 reads 1970-01-01 in UTC and 1969-12-31 in New York.
    if (!localtime_r(&t, &local)) return {};
    char text[16];
    // Ten characters and the terminator fit in 16. strftime returns 0 when the result does not
    // fit, and the buffer must not be read then.
    return std::strftime(text, sizeof text, "%Y-%m-%d", &local) ? std::string(text) : std::string();
}

}  // namespace

MenuIngame::MenuIngame(engine::GameObject& owner) : engine::Behaviour(owner) {
    instance = this;
    view = ComponentOf<engine::View>(owner.FindDeep("PausaView"));
    btSaveAndExit = owner.FindDeep("btSaveAndExit");
    goScreenResolutionSelector = owner.FindDeep("goScreenResolutionSelector");
    imgControlRun = ComponentOf<engine::Image>(owner.FindDeep("imgControlRun"));
    imgControlSpecial = ComponentOf<engine::Image>(owner.FindDeep("imgControlSpecial"));
    imgControlJump = ComponentOf<engine::Image>(owner.FindDeep("imgControlJump"));
    imgControlMemories = ComponentOf<engine::Image>(owner.FindDeep("imgControlMemories"));
    // Order matters: the first button found is the one SelectFirstButton focuses. btSaveAndExit is
    // not among them and is hidden below.
    for (const char* name : {"btContinuar", "btNuevaPartida", "btOpciones", "btCreditos", "btSalir"})
        if (auto* b = ComponentOf<engine::Button>(owner.FindDeep(name))) botones.push_back(b);

    if (view) {
        view->SetVisibleImmediately(false);
        // While it shows, only it takes the keys; back continues the game.
        view->modal = true;
        // Its first button takes the focus a little after it opens (ShowPauseMenu).
        view->takesFocus = false;
        engine::Ref<MenuIngame> self(this);
        view->onBack = [self] {
            if (MenuIngame* m = self.get()) m->OnContinue();
        };
    } else
        spdlog::error("MenuIngame: the pause menu has no view named PausaView");
    if (btSaveAndExit) btSaveAndExit->SetActive(false);
    if (goScreenResolutionSelector) goScreenResolutionSelector->SetActive(false);
    engine::Resources& resources = owner.scene().engine().Use<engine::Resources>();
    const std::pair<engine::Image*, const char*> pictures[] = {{imgControlRun, "controles1"},
                                                               {imgControlSpecial, "controles2"},
                                                               {imgControlJump, "controles3"},
                                                               {imgControlMemories, "controles4"}};
    // Create makes these pictures without a sprite and they get it here: imgControlRun, for
    // instance, takes the atlas name controles1_m.
    for (auto [image, name] : pictures)
        if (image) image->setSprite(AtlasSprite(resources, std::string(name) + "_m"));
}

MenuIngame::~MenuIngame() {
    // A newer menu may have taken over the pointer already; destroying the older one must not
    // clear it.
    if (instance == this) instance = nullptr;
}

MenuIngame& MenuIngame::Create(engine::GameObject& parent) {
    using namespace MenuAutoria;
    engine::GameObject& root = Pantalla(parent, "MenuIngame", 200);
    auto& pausa = Relleno(root, "PausaView");
    pausa.gameObject().AddComponent<engine::Image>().setColor({0.02f, 0.02f, 0.05f, 0.88f});
    auto& pausaView = pausa.gameObject().AddComponent<engine::View>();
    pausaView.animation = engine::View::Animation::FadeScale;
    engine::GameObject& p = pausa.gameObject();
    Etiqueta(p, "txtPausa", {800, 100}, {0, 430}, 64.0f);

    // The four controls, each a picture over its name.
    const struct {
        const char* image;
        const char* label;
    } controls[] = {{"imgControlRun", "txtControlCorrer"},
                    {"imgControlSpecial", "txtControlEspecial"},
                    {"imgControlJump", "txtControlSaltar"},
                    {"imgControlMemories", "txtControlRecuerdos"}};
    std::array<engine::Image*, ControlesPausa::DIBUJOS> dibujos{};
    for (int i = 0; i < 4; ++i) {
        // Columns stand 460 apart, at x -690, -230, 230 and 690, centred on the screen; the names
        // sit 160 lower, at y 10.
        const glm::vec2 at(-690.0f + float(i) * 460.0f, 170.0f);
        engine::Image& image = Imagen(p, controls[i].image, {360, 240}, at, nullptr);
        if (i < ControlesPausa::DIBUJOS) dibujos[std::size_t(i)] = &image;
        Etiqueta(p, controls[i].label, {420, 60}, at + glm::vec2(0, -160), 32.0f);
    }
    ControlesPausa& controles =
        p.AddComponent<ControlesPausa>(dibujos, AtlasUI::Load(root.scene().engine().Use<engine::Resources>()));

    // The click actions are left empty because the menu component does not exist yet; bind fills
    // them further down. With a height of 80 and a step of 90, 10 units stay free between the
    // buttons.
    Boton(p, "btContinuar", "txtContinuar", {480, 80}, {0, -110}, {});
    Boton(p, "btNuevaPartida", "txtNuevaPartida", {480, 80}, {0, -200}, {});
    Boton(p, "btOpciones", "txtOpciones", {480, 80}, {0, -290}, {});
    Boton(p, "btCreditos", "txtCreditos", {480, 80}, {0, -380}, {});
    Boton(p, "btSalir", "txtSalir", {480, 80}, {0, -470}, {});
    Boton(p, "btSaveAndExit", "txtSalir", {480, 80}, {520, -470}, {});
    Rect(p, "goScreenResolutionSelector", {600, 80}, {-520, -470});

    // The achievements: a name keyed by its text and a state line. The state is keyed as "locked", so
    // a change of language reads right at once; the list writes the dates of the unlocked ones.
    engine::GameObject& logros = Rect(p, "goLogros", {420, 420}, {700, -265}).gameObject();
    logros.AddComponent<engine::Image>().setColor({1.0f, 1.0f, 1.0f, 0.06f});
    Etiqueta(logros, "txtLogros", {400, 50}, {0, 180}, 34.0f);
    std::vector<FilaLogro> filas;
    for (std::size_t i = 0; i < std::size(LOGROS_LISTADOS); ++i) {
        const int n = LOGROS_LISTADOS[i];
        // Rows follow the position in the list and not the achievement number: at i = 6 the number
        // is 7 and y is 130 - 198 = -68.
        const glm::vec2 row(0, 130.0f - float(i) * 33.0f);
        engine::GameObject& fila = Rect(logros, "goLogro_" + std::to_string(n), {400, 32}, row).gameObject();
        auto& nombre = Etiqueta(fila, "logro_" + std::to_string(n), {250, 32}, {-70, 0}, 24.0f);
        nombre.setAlign(engine::Text::Align::Left);
        auto& estado = Etiqueta(fila, "txtLogroBloqueado", {140, 32}, {130, 0}, 20.0f);
        estado.setAlign(engine::Text::Align::Right);
        // The row only points at its labels, which belong to the menu's object tree; RefreshLogros
        // writes through these pointers.
        filas.push_back({n, &nombre, &estado});
    }

    engine::PopupTemplate popup;
    // A solid panel over a deep shade: nothing of the pause menu shows through the question, and all
    // that shows around it is dimmed alike.
    popup.panelColor = {0.08f, 0.08f, 0.12f, 1.0f};
    popup.shadeColor = {0.0f, 0.0f, 0.02f, 0.72f};
    // The menus' button plates, so that the focused answer shows as it does on the menus.
    popup.buttonSprite = Sprite("UI/boton_menu");
    popup.buttonFocusSprite = Sprite("UI/boton_menu_foco");
    popup.buttonPressedSprite = Sprite("UI/boton_menu_pulsado");
    root.scene().engine().Use<engine::UISystem>().RegisterPopupTemplate(POPUP_TEMPLATE, popup);
    auto& menu = root.AddComponent<MenuIngame>();
    // Set here because the constructor looks up none of these three; while goLogros_ is null,
    // RefreshLogros returns at once.
    menu.controles = &controles;
    menu.goLogros_ = &logros;
    menu.filasLogros_ = std::move(filas);
    // The buttons' bindings, as the UI authoring makes them.
    engine::Ref<MenuIngame> self(&menu);
    auto bind = [&root, self](const char* name, std::function<void(MenuIngame&)> fn) {
        if (auto* b = ComponentOf<engine::Button>(root.FindDeep(name)))
            b->onClick = [self, fn] {
                if (MenuIngame* m = self.get()) fn(*m);
            };
    };
    bind("btContinuar", [](MenuIngame& m) { m.OnContinue(); });
    bind("btNuevaPartida", [](MenuIngame& m) { m.OnResetPressed(); });
    // showSettings is read at the click and not now, so it may be assigned after Create returns;
    // showCredits works the same way.
    bind("btOpciones", [](MenuIngame& m) {
        if (m.showSettings) m.showSettings();
    });
    bind("btCreditos", [](MenuIngame& m) {
        if (m.showCredits) m.showCredits();
    });
    bind("btSalir", [](MenuIngame& m) { m.OnExitGame(); });
    bind("btSaveAndExit", [](MenuIngame& m) { m.OnExitGame(); });
    return menu;
}

engine::UISystem& MenuIngame::Ui() const {
    return scene().engine().Use<engine::UISystem>();
}

void MenuIngame::RefreshLogros() {
    if (!goLogros_) return;
    goLogros_->SetActive(logros != nullptr);
    // Recorded before the early return, so that with no achievements Update finds a match and does
    // not call this again each frame. A reload of the texts or a new unlock changes one of the two
    // values.
    logrosMostrados_ = {Quillfen::Textos::Textos::labelUpdates(), logros ? logros->UnlockedCount() : 0};
    if (!logros) return;
    const std::string bloqueado = Texto("txtLogroBloqueado");
    for (const FilaLogro& fila : filasLogros_) {
        const auto at = logros->UnlockedAt(fila.numero);
        const glm::vec4 colour = at ? glm::vec4(1.0f, 0.86f, 0.55f, 1.0f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.4f);
        fila.nombre->setColor(colour);
        fila.estado->setText(at ? FechaLogro(*at) : bloqueado);
        fila.estado->setColor(colour);
    }
}

void MenuIngame::Update() {
    // Written when it shows, and again while shown when the labels were reloaded (a language chosen in
    // the settings opened from here puts "locked" over the dates) or an achievement came.
    if (view && view->visible() && logrosMostrados_ != LogrosMostrados{Quillfen::Textos::Textos::labelUpdates(),
                                                                      logros ? logros->UnlockedCount() : 0})
        RefreshLogros();
    if (!_enabled || !input || !input->GetEscape()) return;
    // Escape that closed a screen of the menus does not open the pause menu again.
    if (Ui().backTaken() || Ui().topModal()) return;
    // Without buttonsEnabled the menu does not open, while a missing paused callback counts as not
    // paused.
    if (servicios.buttonsEnabled && servicios.buttonsEnabled() && !(servicios.paused && servicios.paused()))
        ShowPauseMenu();
}

void MenuIngame::ShowPauseMenu() {
    // The same conditions as in Update, because this method is public and can be called directly;
    // a game already paused is not paused twice.
    if (!servicios.buttonsEnabled || !servicios.buttonsEnabled()) return;
    if (servicios.paused && servicios.paused()) return;
    if (servicios.pause) servicios.pause();
    if (servicios.save) servicios.save();
    RefreshLogros();
    if (view) view->Show();
    // A focus that already exists is kept. Otherwise the callback tests again after DELAY_FOCO,
    // since within 0.6 seconds the player may have closed the menu or moved the focus.
    if (!Ui().focused()) {
        engine::Ref<MenuIngame> self(this);
        scene().engine().Use<engine::Tweener>().DelayedCall(
            DELAY_FOCO,
            [self] {
                if (MenuIngame* m = self.get(); m && m->view && m->view->visible() && !m->Ui().focused())
                    m->SelectFirstButton();
            },
            true);
    }
}

void MenuIngame::SelectFirstButton() {
    if (!botones.empty()) Ui().Focus(botones.front());
}

void MenuIngame::OnContinue() {
    // The continue button and the view's back action both end here. A missing paused callback
    // counts as not paused, so nothing happens.
    if (!servicios.paused || !servicios.paused()) return;
    if (view) view->Hide();
    if (servicios.unPause) servicios.unPause(true);
}

void MenuIngame::OnResetPressed() {
    engine::Ref<MenuIngame> self(this);
    std::vector<engine::PopupButton> buttons;
    buttons.push_back({"Ok", Texto("Ok"), [self] {
                           spdlog::info("OK");
                           MenuIngame* m = self.get();
                           if (!m) return;
                           // Clicks go off before the reset, so that further ones can't land while
                           // it runs. The branch without resetGame turns them on again; with
                           // resetGame this handler leaves them off.
                           m->Ui().setClicksEnabled(false);
                           if (m->servicios.resetAll) m->servicios.resetAll();
                           if (m->view) m->view->Hide();
                           if (m->resetGame) {
                               m->resetGame();
                           } else {
                               spdlog::error("New game: there is no reset to run; the game goes on");
                               m->Ui().setClicksEnabled(true);
                               // The view is hidden by now, so without this the game would stay
                               // paused with no menu showing.
                               if (m->servicios.unPause) m->servicios.unPause(true);
                           }
                       }});
    buttons.push_back({"Continue", Texto("Cancel"), [self] {
                           spdlog::info("CANCEL");
                           // The question is answered, so the focus goes back to the pause menu's
                           // first button.
                           if (MenuIngame* m = self.get()) m->SelectFirstButton();
                       }});
    Ui().ShowPopup(POPUP_TEMPLATE, "", Texto("txtNewGameMessage"), std::move(buttons), ConfirmarOpciones());
}

void MenuIngame::OnExitGame() {
    spdlog::debug("SHOW EXIT POPUP");
    engine::Ref<MenuIngame> self(this);
    std::vector<engine::PopupButton> buttons;
    buttons.push_back({"BotonOk", Texto("Ok"), [self] {
                           MenuIngame* m = self.get();
                           if (!m) return;
                           // Saving comes before quitting, as nothing after quit can be relied on
                           // to run.
                           if (m->servicios.save) m->servicios.save();
                           if (m->servicios.quit) m->servicios.quit();
                       }});
    buttons.push_back({"BotonCancel", Texto("Cancel"), [self] {
                           if (MenuIngame* m = self.get()) m->SelectFirstButton();
                       }});
    Ui().ShowPopup(POPUP_TEMPLATE, "", Texto("txtExitGameMessage"), std::move(buttons), ConfirmarOpciones());
}
