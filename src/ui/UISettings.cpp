/*
 * Builds the settings screen and keeps its labels, the settings record and the running game in
 * step. Create makes the objects, adds the UISettings component, whose constructor finds them by
 * name, and binds the buttons to its methods. OnOpen fills labels and indices from the record; a
 * press then changes the record that Datos returns and rewrites the labels, and OnClose has the
 * application controller save it. A key rebind spans frames: StartRebind marks the action and a
 * later Update takes the key.
 */
#include "ui/UISettings.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "app/Aplicacion.h"
#include "app/UserData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/input/Input.h"
#include "engine/ui/View.h"
#include "engine/window/Screen.h"
#include "toolkit/Textos.h"
#include "ui/MenuAutoria.h"
#include "ui/UIButtonLateral.h"
#include "ui/UISlider.h"
#include "ui/UISliderCustom.h"

namespace {
// Passes null through, so a FindDeep that finds nothing gives a null component instead of a crash.
template <class T>
T* ComponentOf(engine::GameObject* o) {
    return o ? o->GetComponent<T>() : nullptr;
}

// A key without a text comes back as itself, so a missing entry shows on the screen as its key and
// not as a blank.
std::string Texto(const std::string& key) {
    return Quillfen::Textos::Textos::getText(key).value_or(key);
}

// The remainder of a negative number is negative or zero in C++, so count is added and the
// remainder taken again: with 8 languages, -1 gives (-1 + 8) % 8 = 7, and 8 gives 0. count must
// not be 0.
int Wrap(int index, int count) {
    return ((index % count) + count) % count;
}

// Text keys in the order of the subtitleSize values, which index them.
const char* const kTamanos[UserData::SUBTITLE_SIZES] = {"txtTamanoPequeno", "txtTamanoNormal", "txtTamanoGrande"};

std::string SiNo(bool on) { return Texto(on ? "txtActivado" : "txtDesactivado"); }

// Every label is keyed by its object's name, so the values' labels share one key of their own.
constexpr const char* kValor = "txtValor";

// Finds the button first and then the label inside it: the label's name is the same under each
// option button, so a search from the owner could return another button's label. Null when either
// is absent.
engine::Text* ValueText(engine::GameObject& owner, const char* button) {
    engine::GameObject* b = owner.FindDeep(button);
    engine::GameObject* o = b ? b->FindDeep(kValor) : nullptr;
    return o ? o->GetComponent<engine::Text>() : nullptr;
}
}  // namespace

// The child objects have to exist by now, since they are looked up once and the pointers kept. A
// part that is not found stays null, and the methods that use it test for that.
UISettings::UISettings(engine::GameObject& owner) : engine::Behaviour(owner) {
    view = owner.GetComponent<engine::View>();
    txtLang = ComponentOf<engine::Text>(owner.FindDeep("txtLang"));
    txtRes = ComponentOf<engine::Text>(owner.FindDeep("txtRes"));
    sliderVolume = ComponentOf<UISlider>(owner.FindDeep("sliderVolume"));
    txtSubtitleSize = ValueText(owner, "btTamanoSubtitulos");
    txtSubtitleBand = ValueText(owner, "btBandaSubtitulos");
    txtReduceFlashing = ValueText(owner, "btReducirDestellos");
    txtCameraShake = ValueText(owner, "btTemblorCamara");
    for (int i = 0; i < MapaTeclas::ACCIONES; ++i) txtKeys[i] = ValueText(owner, keyRows[i]);
    // The callbacks hold a Ref and test it at each call, so one that fires after this component is
    // gone does nothing.
    engine::Ref<UISettings> self(this);
    if (view) {
        view->onShowStart = [self] {
            if (UISettings* s = self.get()) s->OnOpen();
        };
        view->onHideStart = [self] {
            if (UISettings* s = self.get()) s->OnClose();
        };
    } else {
        spdlog::error("UISettings: no view on {}; the screen neither opens nor saves", owner.name());
    }
    // The reported value is dropped; OnvolumeChanged reads the slider itself.
    if (sliderVolume)
        sliderVolume->onValueChanged = [self](float) {
            if (UISettings* s = self.get()) s->OnvolumeChanged();
        };
}

// The order of construction matters, because components look up their parts when they are added:
// Fill and Knob come before UISlider, and the view, the labels and the slider before UISettings.
// The buttons are bound last, when there is a component to call.
UISettings& UISettings::Create(engine::GameObject& parent) {
    using namespace MenuAutoria;
    engine::GameObject& screen = Pantalla(parent, "UISettingsScreen", 300);
    auto& panel = Relleno(screen, "UISettings");
    panel.gameObject().AddComponent<engine::Image>().setColor({0.02f, 0.02f, 0.05f, 0.94f});
    // The view goes on the same object as UISettings, whose constructor looks for it there.
    panel.gameObject().AddComponent<engine::View>().animation = engine::View::Animation::SlideFromBottom;
    engine::GameObject& p = panel.gameObject();
    Etiqueta(p, "txtOpciones", {800, 100}, {0, 400}, 64.0f);

    auto row = [&p](const char* title, float y, const char* value, const char* prev, const char* next) {
        Etiqueta(p, title, {500, 70}, {-560, y}, 40.0f);
        // The arrows also answer the left and right keys while focused.
        auto& izquierda = Boton(p, prev, "", {80, 80}, {-180, y}, {});
        Aspecto(izquierda, "UI/flecha_izquierda");
        izquierda.gameObject().AddComponent<UIButtonLateral>().side = UIButtonLateral::SIDE::LEFT;
        if (value) Etiqueta(p, value, {520, 70}, {120, y}, 40.0f).setText("");
        auto& derecha = Boton(p, next, "", {80, 80}, {420, y}, {});
        Aspecto(derecha, "UI/flecha_derecha");
        derecha.gameObject().AddComponent<UIButtonLateral>().side = UIButtonLateral::SIDE::RIGHT;
    };
    row("txtIdioma", 180, "txtLang", "btPrevLang", "btNextLang");
    row("txtResolucion", 40, "txtRes", "btPrevRes", "btNextRes");
    // No value label here, as the slider takes its place. Measured from the centres, the bar runs
    // from -100 to 340 and the 56 wide knob reaches from -128 to 368; the arrows end at -140 and
    // begin at 380, which leaves 12 on each side.
    row("txtVolumen", -100, nullptr, "btVolDown", "btVolUp");
    // Between the two step arrows, its knob clear of them at both ends.
    auto& slider = Rect(p, "sliderVolume", {440, 32}, {120, -100});
    auto& barra = slider.gameObject().AddComponent<engine::Image>();
    auto& relleno = Relleno(slider.gameObject(), "Fill").gameObject().AddComponent<engine::Image>();
    // The track's sprite decides for both images: without it, bar and fill get flat colours and
    // can still be told apart.
    if (auto track = Sprite("UI/slider_barra")) {
        barra.setSprite(std::move(track));
        relleno.setSprite(Sprite("UI/slider_relleno"));
    } else {
        barra.setColor({0.25f, 0.25f, 0.3f, 1.0f});
        relleno.setColor({0.85f, 0.8f, 0.6f, 1.0f});
    }
    // The knob sits at the value (UISlider moves it).
    Imagen(slider.gameObject(), "Knob", {56, 56}, {0, 0}, Sprite("UI/slider_pomo"),
           Sprite("UI/slider_pomo") ? glm::vec4(1.0f) : glm::vec4(0.95f, 0.92f, 0.85f, 1.0f));
    slider.gameObject().AddComponent<UISlider>();
    auto& steps = slider.gameObject().AddComponent<UISliderCustom>();
    Boton(p, "btVolver", "txtVolver", {480, 80}, {0, -380}, {});

    // The right-hand column: a label and a button showing the value; pressing the button changes it.
    float y = 330.0f;
    // y is captured by reference and drops by 66 with each call: the four options stand at 330,
    // 264, 198 and 132, and the key rows go on from 66 downwards.
    auto option = [&p, &y](const char* title, const char* button) {
        Etiqueta(p, title, {320, 56}, {640, y}, 26.0f);
        auto& b = Boton(p, button, "", {160, 56}, {870, y}, {});
        Etiqueta(b.gameObject(), kValor, {160, 56}, {0, 0}, 26.0f).setText("");
        y -= 66.0f;
    };
    option("txtTamanoSubtitulos", "btTamanoSubtitulos");
    option("txtBandaSubtitulos", "btBandaSubtitulos");
    option("txtReducirDestellos", "btReducirDestellos");
    option("txtTemblorCamara", "btTemblorCamara");
    const char* const keyTitles[MapaTeclas::ACCIONES] = {"txtTeclaAdelante",  "txtTeclaAtras", "txtTeclaIzquierda",
                                                         "txtTeclaDerecha", "txtTeclaSalto", "txtTeclaPausa"};
    // Titles and rows must keep the order of MapaTeclas::Accion, because the same index is cast to
    // the action when the row's button is bound.
    for (int i = 0; i < MapaTeclas::ACCIONES; ++i) option(keyTitles[i], keyRows[i]);

    auto& settings = p.AddComponent<UISettings>();
    engine::Ref<UISettings> self(&settings);
    engine::Ref<UISliderCustom> stepper(&steps);
    // Replaces the button's click handler; a name that is not found is passed over silently.
    auto bind = [&p](const char* name, std::function<void()> fn) {
        if (auto* b = ComponentOf<engine::Button>(p.FindDeep(name))) b->onClick = std::move(fn);
    };
    auto call = [self](void (UISettings::*fn)()) {
        return [self, fn] {
            if (UISettings* s = self.get()) (s->*fn)();
        };
    };
    bind("btPrevLang", call(&UISettings::DecreaseLanguage));
    bind("btNextLang", call(&UISettings::IncreaseLanguage));
    bind("btPrevRes", call(&UISettings::DecreaseResolution));
    bind("btNextRes", call(&UISettings::IncreaseResolution));
    bind("btVolDown", [stepper] {
        if (UISliderCustom* s = stepper.get()) s->Decrease();
    });
    bind("btVolUp", [stepper] {
        if (UISliderCustom* s = stepper.get()) s->Increase();
    });
    bind("btTamanoSubtitulos", call(&UISettings::CycleSubtitleSize));
    bind("btBandaSubtitulos", call(&UISettings::ToggleSubtitleBand));
    bind("btReducirDestellos", call(&UISettings::ToggleReduceFlashing));
    bind("btTemblorCamara", call(&UISettings::ToggleCameraShake));
    for (int i = 0; i < MapaTeclas::ACCIONES; ++i)
        bind(keyRows[i], [self, i] {
            if (UISettings* s = self.get()) s->StartRebind(static_cast<MapaTeclas::Accion>(i));
        });
    // Hiding the view is enough to save: its onHideStart runs OnClose.
    bind("btVolver", [self] {
        if (UISettings* s = self.get(); s && s->view) s->view->Hide();
    });
    if (settings.view) settings.view->SetVisibleImmediately(false);
    return settings;
}

// Returns a reference, so callers change the record itself and not a copy.
UserData& UISettings::Datos() {
    return aplicacion ? aplicacion->AjustesUsuario() : _sinControlador;
}

// For the log, for example "1920 x 1080 @ 60Hz"; the label on the screen leaves out the rate.
std::string UISettings::ModeText(const engine::DisplayMode& mode) {
    return fmt::format("{} x {} @ {}Hz", mode.width, mode.height, mode.refreshRate);
}

// previous is the best mode of the size being read. With 640x480@60, then 1280x720 at 60, 144 and
// 75, then 1920x1080@60: the first is too narrow, 1280x720@60 is added, 144 replaces it, 75
// changes nothing, and 1920x1080@60 is added. The result is 1280x720@144 and 1920x1080@60.
std::vector<engine::DisplayMode> UISettings::OfferedModes(const std::vector<engine::DisplayMode>& modes) {
    std::vector<engine::DisplayMode> offered;
    if (modes.empty()) return offered;
    auto present = [&offered](const engine::DisplayMode& m) {
        return std::find(offered.begin(), offered.end(), m) != offered.end();
    };
    engine::DisplayMode previous = modes.front();
    if (previous.width >= ANCHO_MINIMO) {
        offered.push_back(previous);
        spdlog::info("F  - {}", ModeText(previous));
    }
    for (std::size_t i = 1; i < modes.size(); ++i) {
        const engine::DisplayMode& mode = modes[i];
        if (mode.width == previous.width && mode.height == previous.height && mode.width >= ANCHO_MINIMO) {
            if (mode.refreshRate > previous.refreshRate) {
                // The slower entry is removed before previous is overwritten, since previous is
                // what identifies it in the list.
                std::erase(offered, previous);
                previous = mode;
                offered.push_back(mode);
                spdlog::info("D1  - {}", ModeText(mode));
            } else {
                if (!present(previous)) offered.push_back(previous);
                spdlog::info("D2  - {}", ModeText(mode));
            }
        } else {
            // A new size starts here, even one too narrow to offer, so that the next entry is
            // compared with its direct neighbour.
            previous = mode;
            if (mode.width >= ANCHO_MINIMO && !present(mode)) {
                offered.push_back(mode);
                spdlog::info("D3  - {}", ModeText(mode));
            }
        }
    }
    return offered;
}

// The float nearest to 0.29 lies slightly below it, so times 100 it is 28.999999 and floor alone
// would give 28; with the added 0.001 it gives 29.
int UISettings::VolumeFromSlider(float value) {
    return static_cast<int>(std::floor(static_cast<double>(value) * 100.0 + 1e-3));
}

// Reads the display's modes and the record afresh at each opening, so the indices the arrows step
// from match what is shown.
void UISettings::OnOpen() {
    engine::Screen& screen = scene().engine().Use<engine::Screen>();
    _resolutions = OfferedModes(screen.resolutions());
    UserData& datos = Datos();

    // The language the game is in, which --lang may have set over the saved one.
    const std::string inUse = aplicacion ? aplicacion->LanguageInUse() : datos.lang;
    const auto lang = std::find(langs.begin(), langs.end(), inUse);
    // A language outside langs falls back to index 0, which keeps the index valid for the arrows.
    currentIndex = lang == langs.end() ? 0 : static_cast<int>(lang - langs.begin());
    if (lang == langs.end()) spdlog::warn("UISettings: unknown language {}; showing {}", inUse, langs[0]);
    if (txtLang) txtLang->setText(Texto(langs[currentIndex]));

    // Kept parallel to _resolutions: one index serves both lists.
    resolutionsStrings.clear();
    for (const engine::DisplayMode& m : _resolutions)
        resolutionsStrings.push_back(std::to_string(m.width) + "x" + std::to_string(m.height));
    const engine::DisplayMode stored{datos.screenWidth, datos.screenHeight, datos.refresh};
    const auto mode = std::find(_resolutions.begin(), _resolutions.end(), stored);
    // -1 means that the stored mode is not among those offered; the label then shows the screen's
    // present size, and ChangeResolution starts from an end of the list.
    currentIndexResolutions = mode == _resolutions.end() ? -1 : static_cast<int>(mode - _resolutions.begin());
    if (txtRes)
        txtRes->setText(currentIndexResolutions >= 0
                            ? resolutionsStrings[currentIndexResolutions]
                            : std::to_string(screen.width()) + "x" + std::to_string(screen.height()));

    // The record holds the volume in hundredths, so 30 puts the slider at 0.3. Without the
    // notification, showing the value does not write it back or apply it again.
    if (sliderVolume) sliderVolume->SetValueWithoutNotify(static_cast<float>(datos.volume) / 100.0f);
    // Drops a key wait left from the last time the screen was open, before the labels are drawn.
    _esperando = -1;
    RefreshOptions();
}

// Rewrites the whole column from the record, so callers change the record first. The size goes
// through Wrap because it indexes an array: an out-of-range value in the record still picks an
// existing name.
void UISettings::RefreshOptions() {
    const UserData& datos = Datos();
    if (txtSubtitleSize) txtSubtitleSize->setText(Texto(kTamanos[Wrap(datos.subtitleSize, UserData::SUBTITLE_SIZES)]));
    if (txtSubtitleBand) txtSubtitleBand->setText(SiNo(datos.subtitleBand));
    if (txtReduceFlashing) txtReduceFlashing->setText(SiNo(datos.reduceFlashing));
    if (txtCameraShake) txtCameraShake->setText(SiNo(datos.cameraShake));
    for (int i = 0; i < MapaTeclas::ACCIONES; ++i) {
        if (!txtKeys[i]) continue;
        // The row that waits for its key shows the prompt in place of its key.
        txtKeys[i]->setText(i == _esperando ? Texto("txtPulsaTecla")
                                            : MapaTeclas::Mostrar(datos.keys.Tecla(static_cast<MapaTeclas::Accion>(i))));
    }
}

// Steps to the next size and from the last back to the first.
void UISettings::CycleSubtitleSize() {
    UserData& datos = Datos();
    datos.subtitleSize = Wrap(datos.subtitleSize + 1, UserData::SUBTITLE_SIZES);
    RefreshOptions();
}
// This and the other two toggles flip the flag in the record and then redraw; the file is not
// touched until OnClose.
void UISettings::ToggleSubtitleBand() {
    Datos().subtitleBand = !Datos().subtitleBand;
    RefreshOptions();
}
void UISettings::ToggleReduceFlashing() {
    Datos().reduceFlashing = !Datos().reduceFlashing;
    RefreshOptions();
}
void UISettings::ToggleCameraShake() {
    Datos().cameraShake = !Datos().cameraShake;
    RefreshOptions();
}

// There is a single wait: choosing another row while one is waiting moves the wait there, and the
// redraw gives the first row its key back.
void UISettings::StartRebind(MapaTeclas::Accion accion) {
    _esperando = accion;
    _esperaDesde = scene().engine().time().frameCount;
    RefreshOptions();
}

void UISettings::Update() {
    // A wait begun in frame 120 looks at the keys from frame 121 on, so the press that clicked the
    // button cannot bind itself.
    if (_esperando < 0 || scene().engine().time().frameCount <= _esperaDesde) return;
    const auto& pulsadas = scene().engine().Use<engine::Input>().keysDown();
    if (pulsadas.empty()) return;
    const int accion = _esperando;
    // The wait ends whether the key is bound or refused, and before the redraw, which would
    // otherwise still show the prompt. The action is copied first for that reason.
    _esperando = -1;
    // Escape stays the menu's key: it only cancels the wait.
    if (pulsadas.count("escape") == 0) {
        // If several keys go down in the same frame, the first in the container's order is bound.
        Datos().keys.Asignar(static_cast<MapaTeclas::Accion>(accion), *pulsadas.begin());
        spdlog::info("UISettings: {} bound to {}", MapaTeclas::nombres[accion], *pulsadas.begin());
    }
    RefreshOptions();
}

// Runs from the view's onHideStart. Without a controller the changes stay in this screen's own
// record.
void UISettings::OnClose() {
    spdlog::info("OnEndUISettings");
    if (!aplicacion) {
        spdlog::error("UISettings: no application controller; the settings are not saved");
        return;
    }
    // A failed save is logged and goes no further, so the exception does not leave through the
    // view's callback and the screen goes on closing.
    try {
        aplicacion->SaveUserSettingsData();
    } catch (const std::exception& e) {
        spdlog::error("Exception : {}", e.what());
    }
}

void UISettings::IncreaseLanguage() {
    ChangeLanguage(1);
}
void UISettings::DecreaseLanguage() {
    ChangeLanguage(-1);
}

// Moves round the list in either direction: from "en", a step of -1 leads to "ru".
void UISettings::ChangeLanguage(int step) {
    currentIndex = Wrap(currentIndex + step, static_cast<int>(langs.size()));
    const std::string code = langs[currentIndex];
    // LanguageChosen takes no argument, so the record has to hold the new code before the call.
    Datos().lang = code;
    if (aplicacion) aplicacion->LanguageChosen();
    // After the reload, so the name shows in the new table's own words.
    if (txtLang) txtLang->setText(Texto(code));
    // The right-hand column holds translated words too, so it is redrawn in the new language.
    RefreshOptions();
}

void UISettings::IncreaseResolution() {
    spdlog::info("IncreaseResolution");
    ChangeResolution(1);
}

void UISettings::DecreaseResolution() {
    spdlog::info("DecreaseResolution");
    ChangeResolution(-1);
}

// Steps through the offered modes, switches the screen and puts the mode in the record.
void UISettings::ChangeResolution(int step) {
    const int count = static_cast<int>(_resolutions.size());
    // With no modes there is nothing to index, and Wrap would divide by zero.
    if (count == 0) {
        spdlog::warn("UISettings: the display offers no mode to switch to");
        return;
    }
    // Going back from -1 needs its own case: with 5 modes, Wrap(-2, 5) is 3 and would pass over
    // the last mode, 4. Going forward from -1 gives 0 by itself.
    if (step < 0 && currentIndexResolutions <= 0)
        currentIndexResolutions = count - 1;
    else
        currentIndexResolutions = Wrap(currentIndexResolutions + step, count);
    const engine::DisplayMode& mode = _resolutions[currentIndexResolutions];
    if (!scene().engine().Use<engine::Screen>().SetResolution(mode, true))
        spdlog::warn("UISettings: the screen did not switch to {}", ModeText(mode));
    if (txtRes) txtRes->setText(resolutionsStrings[currentIndexResolutions]);
    UserData& datos = Datos();
    datos.screenWidth = mode.width;
    datos.screenHeight = mode.height;
    datos.refresh = mode.refreshRate;
}

// Reached from the slider's report, by dragging or by the step arrows. The record is written
// before ApplyMasterVolume, which is given no value.
void UISettings::OnvolumeChanged() {
    if (!sliderVolume) return;
    UserData& datos = Datos();
    datos.volume = VolumeFromSlider(sliderVolume->value());
    if (aplicacion) aplicacion->ApplyMasterVolume();
}
