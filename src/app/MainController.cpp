#include "app/MainController.h"

#include <spdlog/spdlog.h>

#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/RectTransformUtils.h"
#include "toolkit/Textos.h"

MainController* MainController::instance = nullptr;
std::string MainController::DATA_PATH;

MainController::MainController(engine::GameObject& owner) : engine::Behaviour(owner) {}

MainController::~MainController() {
    if (instance == this) instance = nullptr;
}

void MainController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MainController::Start() {
    if (started_) return;
    started_ = true;
    engine::Engine& engine = scene().engine();
    auto& app = engine.Use<engine::Application>();
    app.setVSyncCount(0);
    app.setTargetFrameRate(60);
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>())
        Quillfen::Transforms::RectTransformUtils::mainRectTransform = engine::Ref<engine::RectTransform>(rect);
    if (hooks.setEffectsAndVoicesVolume) hooks.setEffectsAndVoicesVolume(0.0f, 0.0f);

    instance = this;
    std::error_code ec;
    if (!dataPathOverride.empty()) {
        DATA_PATH = dataPathOverride;
    } else if (!app.persistentDataPath().empty()) {
        DATA_PATH = app.persistentDataPath() + "/Saved";
    } else {
        DATA_PATH = (std::filesystem::current_path(ec) / "Saved").string();
        spdlog::warn("No per-user data folder; saving in {}", DATA_PATH);
    }
    std::filesystem::create_directories(DATA_PATH, ec);
    if (ec) spdlog::error("Exception : cannot create the save folder {}: {}", DATA_PATH, ec.message());

    engine::Ref<MainController> self(this);
    app.AddFocusListener([self](bool focused) {
        if (self) self->OnFocusChanged(focused);
    });
    StartAll();
}

void MainController::StartAll() {
    LoadUserSettingsData();
    if (userSettingsData.lang == "none") {
        userSettingsData.lang = CheckLang();
        SaveUserSettingsData();
    }
    UpdateTextos();
    ApplyMasterVolume();

    // There is no loading overlay to show yet; the main menu and the in-game interface do not exist
    // either, so only the stage is hidden until its Init shows it.
    if (hooks.showStage) hooks.showStage(false);
    if (!hooks.initStage) {
        spdlog::warn("StartAll: there is no stage to start");
        return;
    }
    engine::Ref<MainController> self(this);
    hooks.initStage([self] {
        if (self) self->OnStageReady();
    });
}

void MainController::OnStageReady() {
    // Without an overlay there is no 1.5 s fade to wait for: play starts at once.
    if (empezar_con_menu) {
        spdlog::info("The main menu is not built yet: starting play as if it had been started");
        // What the menu does when the player starts (CheckInit, then EnableGame).
        if (hooks.checkInitStage) hooks.checkInitStage();
    }
    if (hooks.enableGame) hooks.enableGame();
}

void MainController::StartInterfaceJuego() {
    if (!interfaceWarned_) spdlog::info("The in-game interface is not built yet: nothing to show");
    interfaceWarned_ = true;
}

std::filesystem::path MainController::DataFolder() const { return std::filesystem::path(DATA_PATH) / "data"; }

void MainController::LoadUserSettingsData() { Records().LoadUserSettingsData(userSettingsData); }

void MainController::SaveUserSettingsData() { Records().SaveUserSettingsData(userSettingsData); }

void MainController::LoadUserGameData() { Records().LoadUserGameData(userGameData, forceClean, hooks.stage); }

void MainController::SaveUserGameData() { Records().SaveUserGameData(userGameData, hooks.stage); }

std::string MainController::CheckLang() const {
    return CheckLang(scene().engine().Use<engine::Application>().systemLanguage());
}

std::string MainController::CheckLang(engine::SystemLanguage language) {
    using L = engine::SystemLanguage;
    switch (language) {
        case L::French: return "fr";
        case L::German: return "de";
        case L::Italian: return "it";
        case L::Japanese: return "ja";
        case L::Russian: return "ru";
        case L::Spanish: return "es";
        case L::ChineseSimplified: return "zh";
        default: return "en";
    }
}

void MainController::UpdateTextos() {
    const std::string lang = langOverride.empty() ? userSettingsData.lang : langOverride;
    Quillfen::Textos::Textos::init(lang, "Textos/textos-" + lang);
    Quillfen::Textos::Textos::UpdateTextos(gameObject());
}

float MainController::MasterVolumeDecibels(int volume) {
    if (volume < 10) return -80.0f;
    return (1.0f - static_cast<float>(volume) / 100.0f) * -40.0f;
}

void MainController::ApplyMasterVolume() {
    if (hooks.setMasterVolume) hooks.setMasterVolume(MasterVolumeDecibels(userSettingsData.volume));
}

void MainController::OnFocusChanged(bool focused) {
    if (focused) return;
    if (hooks.characterAcceptsInput && hooks.characterAcceptsInput() && hooks.saveLevelState) hooks.saveLevelState();
}
