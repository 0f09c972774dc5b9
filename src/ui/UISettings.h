// The settings view: language, screen resolution and master volume, each changed with previous /
// next buttons (the volume also by dragging its slider). Changes apply at once; the settings file
// is written when the view starts to close.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/UserData.h"
#include "engine/core/Component.h"
#include "engine/window/DisplayMode.h"

namespace engine {
class Text;
class View;
}  // namespace engine
class UISlider;

class Aplicacion;

class UISettings : public engine::Behaviour {
public:
    static constexpr int ANCHO_MINIMO = 700;
    static constexpr std::array<const char*, 8> langs = {"en", "de", "es", "it", "fr", "zh", "ja", "ru"};

    explicit UISettings(engine::GameObject& owner);

    // Builds the settings screen (its view hidden) under parent, as the UI authoring holds it.
    static UISettings& Create(engine::GameObject& parent);

    // The settings record and its file, the volume and the texts; set by the game's wiring. Null (tests
    // of the screen): a record of the screen's own, never saved.
    Aplicacion* aplicacion = nullptr;

    // ---- Authored parts (found by name when the component comes to life) ----
    engine::View* view = nullptr;  // on the same object
    engine::Text* txtLang = nullptr;
    engine::Text* txtRes = nullptr;
    UISlider* sliderVolume = nullptr;

    int currentIndex = 0;
    std::vector<engine::DisplayMode> _resolutions;
    std::vector<std::string> resolutionsStrings;
    int currentIndexResolutions = -1;

    void IncreaseLanguage();
    void DecreaseLanguage();
    void IncreaseResolution();
    void DecreaseResolution();
    void OnvolumeChanged();

    // Accessibility and keys, in the right-hand column. Each change applies at once.
    void CycleSubtitleSize();
    void ToggleSubtitleBand();
    void ToggleReduceFlashing();
    void ToggleCameraShake();
    // The next key pressed (from the next frame on) is bound to the action; Escape cancels.
    void StartRebind(MapaTeclas::Accion accion);
    bool Rebinding() const { return _esperando >= 0; }
    void Update() override;
    // The right-hand column's values as the record holds them.
    void RefreshOptions();

    static constexpr std::array<const char*, MapaTeclas::ACCIONES> keyRows = {
        "btTeclaAdelante", "btTeclaAtras", "btTeclaIzquierda", "btTeclaDerecha", "btTeclaSalto", "btTeclaPausa"};
    engine::Text* txtSubtitleSize = nullptr;
    engine::Text* txtSubtitleBand = nullptr;
    engine::Text* txtReduceFlashing = nullptr;
    engine::Text* txtCameraShake = nullptr;
    std::array<engine::Text*, MapaTeclas::ACCIONES> txtKeys = {};

    // The view's opening and closing (run at the start of its show and hide animations).
    void OnOpen();
    void OnClose();

    // The modes worth offering: every size at least 700 pixels wide once, with the highest refresh
    // rate among adjacent entries of that size.
    static std::vector<engine::DisplayMode> OfferedModes(const std::vector<engine::DisplayMode>& modes);
    // floor(value × 100), with room for the float error of slider steps (0.1 × 3 is 30, not 29).
    static int VolumeFromSlider(float value);
    static std::string ModeText(const engine::DisplayMode& mode);

private:
    // The settings record: the application controller's, or this screen's own when there is none.
    UserData& Datos();
    void ChangeLanguage(int step);
    void ChangeResolution(int step);

    UserData _sinControlador;
    int _esperando = -1;             // the action waiting for its key, or -1
    std::int64_t _esperaDesde = -1;  // the frame the wait began: its own key press is not taken
};
