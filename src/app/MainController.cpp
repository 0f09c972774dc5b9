/*
 * Drives start-up and keeps the settings, progress and achievement records while the game runs.
 * Start fixes the save folder, then StartAll loads the settings, prepares texts and volume and
 * gives the stage a callback, OnStageReady, which leads to the title or straight into play. Parts
 * built elsewhere are reached through function hooks that are tested before each call, so an
 * absent one skips its step. Settings and progress go through Write, which turns an exception into
 * a log line and a notice. ChooseSaveSet must run before LoadUserGameData, which reads the
 * generation it picked; generation_ and lastWhole_ tie the level files and the progress together.
 */
#include "app/MainController.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "app/PlatformManager.h"
#include "app/SaveSet.h"
#include "audio/SoundManager.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Screen.h"
#include "toolkit/RectTransformUtils.h"
#include "toolkit/Textos.h"
#include "ui/IntefaceJuego.h"
#include "ui/MenuPrincipal.h"

MainController* MainController::instance = nullptr;
std::string MainController::DATA_PATH;

MainController::MainController(engine::GameObject& owner) : engine::Behaviour(owner) {}

MainController::~MainController() {
    // The pointer is cleared only while it still names this object, so destroying an older
    // controller does not unhook a newer one.
    if (instance == this) instance = nullptr;
    // The sound manager holds a plain pointer back to the controller, which would dangle if it
    // outlived this object.
    if (SoundManager* s = soundManager.get(); s && s->aplicacion == this) s->aplicacion = nullptr;
}

void MainController::OnDestroy() {
    if (instance == this) instance = nullptr;
    // Only a service that Start installed itself is removed; one connected by a platform stays in
    // place.
    if (ownsAchievementService_) PlatformManager::unlockService = nullptr;
    ownsAchievementService_ = false;
}

void MainController::EnableCursor() {
    if (engine::GameObject* c = cursor.get()) c->SetActive(true);
    scene().engine().Use<engine::Screen>().setCursorVisible(false);
}

void MainController::DisableCursor() {
    if (engine::GameObject* c = cursor.get()) c->SetActive(false);
    scene().engine().Use<engine::Screen>().setCursorVisible(true);
}

void MainController::Start() {
    // A second pass would register another focus listener and start the stage again.
    if (started_) return;
    started_ = true;
    engine::Engine& engine = scene().engine();
    auto& app = engine.Use<engine::Application>();
    app.setVSyncCount(0);
    app.setTargetFrameRate(60);
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>())
        Quillfen::Transforms::RectTransformUtils::mainRectTransform = engine::Ref<engine::RectTransform>(rect);
    // Comes before the unlockService test below, so that a service connected during this call is
    // seen there and the local one is not installed.
    PlatformManager::StartPlatform();
    // Effects and voices stay silent during loading; StartPlayWithoutTitle raises them to 1.0
    // again.
    if (hooks.setEffectsAndVoicesVolume) hooks.setEffectsAndVoicesVolume(0.0f, 0.0f);

    instance = this;
    std::error_code ec;
    DATA_PATH = SaveFolder(dataPathOverride, app.persistentDataPath());
    if (dataPathOverride.empty() && app.persistentDataPath().empty())
        spdlog::warn("No per-user data folder; saving in {}", DATA_PATH);
    // The error_code form reports a failure without throwing, so start-up goes on without the
    // folder and later failed writes are reported by themselves.
    std::filesystem::create_directories(DATA_PATH, ec);
    if (ec) spdlog::error("Exception : cannot create the save folder {}: {}", DATA_PATH, ec.message());

    // The callbacks below may be called after this object is gone, so they capture a Ref and test
    // it instead of holding a bare this.
    engine::Ref<MainController> self(this);
    // DataFolder is built from DATA_PATH, so this has to follow its assignment above.
    achievements = LocalAchievements(DataFolder());
    achievements.Load();
    // Without a platform's achievement service the unlocks are kept on this machine.
    if (!PlatformManager::unlockService) {
        PlatformManager::unlockService = [self](int number) {
            if (self) self->achievements.Unlock(number);
        };
        ownsAchievementService_ = true;
    }
    app.AddFocusListener([self](bool focused) {
        if (self) self->OnFocusChanged(focused);
    });
    StartAll();
}

void MainController::StartAll() {
    LoadUserSettingsData();
    // "none" stands for no language chosen yet. The system language replaces it and is saved, so
    // later runs skip this step. A command-line language plays no part here and so stays out of
    // the file.
    if (userSettingsData.lang == "none") {
        userSettingsData.lang = CheckLang();
        SaveUserSettingsData();
    }
    UpdateTextos();
    ApplyMasterVolume();

    // The overlay covers everything until the stage and the first screen are ready.
    ShowLoader();
    if (menuPrincipal) menuPrincipal->gameObject().SetActive(false);
    if (interfaceJuego) interfaceJuego->gameObject().SetActive(false);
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

void MainController::ShowLoader() {
    if (!loader) return;
    // A fade still running would go on lowering the alpha set below, and its completion would hide
    // the overlay and start play.
    loaderFade_.Kill();
    loader->setAlpha(1.0f);
    loader->gameObject().SetActive(true);
}

void MainController::OnStageReady() {
    // The exchange stands first in the condition so that the flag is cleared even when introSeen
    // was already set.
    if (std::exchange(introVistaEstaVez, false) && !userSettingsData.introSeen) {
        userSettingsData.introSeen = true;
        SaveUserSettingsData();
    }
    if (empezar_con_menu) {
        // The restarts' start-up path: the title's Init, the overlay's fade, then StartMenu.
        if (hooks.startMenuAfterLoading) {
            hooks.startMenuAfterLoading();
            return;
        }
        spdlog::info("The main menu is not built yet: starting play as if it had been started");
        // What the menu does when the player starts (CheckInit, then EnableGame).
        if (hooks.checkInitStage) hooks.checkInitStage();
        if (hooks.enableGame) hooks.enableGame();
        return;
    }
    // With no overlay there is nothing to fade, so play starts at once; otherwise it waits for the
    // fade to complete.
    if (!loader) {
        StartPlayWithoutTitle();
        return;
    }
    engine::Ref<MainController> self(this);
    // The handle is kept so that ShowLoader can stop this fade.
    loaderFade_ = scene().engine().Use<engine::Tweener>().Fade(*loader, 0.0f, LOADER_FADE_OUT).OnComplete([self] {
        if (!self) return;
        if (self->loader) self->loader->gameObject().SetActive(false);
        self->StartPlayWithoutTitle();
    });
}

void MainController::StartPlayWithoutTitle() {
    if (hooks.enableGame) hooks.enableGame();
    // Only the title is left out: the sound it would have raised, and the opening narration that
    // follows it, are the game's own.
    if (hooks.setEffectsAndVoicesVolume) hooks.setEffectsAndVoicesVolume(1.0f, 0.0f);
    if (hooks.initGame) hooks.initGame();
}

void MainController::StartInterfaceJuego() {
    if (!interfaceJuego) {
        if (!interfaceWarned_) spdlog::info("There is no in-game interface: nothing to show");
        interfaceWarned_ = true;
        return;
    }
    interfaceJuego->gameObject().SetActive(true);
    interfaceJuego->Init();
}

void MainController::Reset() {
    if (hooks.reset)
        hooks.reset();
    else
        spdlog::error("New game: there is no restart to run");
}

void MainController::SoftResetAndReload(std::function<void()> onComplete) {
    if (hooks.softResetAndReload) {
        hooks.softResetAndReload(std::move(onComplete));
        return;
    }
    spdlog::error("Soft reset: there is no restart to run");
    // The callback runs even though nothing was reset, so a caller waiting for it is not left
    // hanging.
    if (onComplete) onComplete();
}

std::string MainController::SaveFolder(const std::string& dataPathOverride, const std::string& persistentDataPath) {
    if (!dataPathOverride.empty()) return dataPathOverride;
    if (!persistentDataPath.empty()) return persistentDataPath + "/Saved";
    std::error_code ec;
    // When the working folder cannot be read, current_path gives an empty path and the result is
    // the relative "Saved".
    return (std::filesystem::current_path(ec) / "Saved").string();
}

std::filesystem::path MainController::DataFolder() const {
    return std::filesystem::path(DATA_PATH) / "data";
}

void MainController::LoadUserSettingsData() {
    // The record is in place before its fallback is written, so a failed write loses nothing.
    Write("the settings", [&] { Records().LoadUserSettingsData(userSettingsData); });
}

void MainController::SaveUserSettingsData() {
    Write("the settings", [&] { Records().SaveUserSettingsData(userSettingsData); });
}

void MainController::LoadUserGameData() {
    // Loading goes through Write as well: an exception here counts as a failed save, and a load
    // that passes ends the failing state.
    Write("the progress", [&] { Records().LoadUserGameData(userGameData, forceClean, hooks.stage, chosenGeneration_); });
}

void MainController::SaveUserGameData() {
    if (levelUnplayable_) return;
    // Progress written alone takes a new number but leaves lastWhole_ as it is, because no level
    // file carries that number. After whole point 7 this writes {8, 7}.
    Write("the progress", [&] { Records().SaveUserGameData(userGameData, hooks.stage, {++generation_, lastWhole_}); });
}

void MainController::ChooseSaveSet(const std::vector<std::filesystem::path>& levelFiles) {
    std::vector<std::filesystem::path> files{Records().ProgressPath()};
    files.insert(files.end(), levelFiles.begin(), levelFiles.end());
    // The set can be older than the newest file. If the files share 7 but one of them holds 9,
    // generation_ becomes at least 9 and lastWhole_ 7, so the next save is numbered 10 or higher
    // and names 7 as its fallback.
    const SaveSet::Choice choice = SaveSet::Choose(files);
    // Never back to a generation already on disk: a stale copy of it could pass for this set.
    generation_ = std::max(generation_, choice.newest);
    if (forceClean) {
        // Every file starts afresh, as on a first run; the copies on disk are no set to keep.
        chosenGeneration_.reset();
        lastWhole_ = 0;
        return;
    }
    chosenGeneration_ = choice.generation;
    // Without a shared save point (a first run, or files that share none) the files written now
    // carry none either.
    lastWhole_ = choice.generation.value_or(0);
    if (choice.generation) spdlog::info("Loading save point {}", *choice.generation);
}

bool MainController::SaveLevelAndProgress(const std::function<void(const SaveSet::Point&)>& writeLevel) {
    if (levelUnplayable_) {
        spdlog::error("The level was not loaded: nothing is saved");
        return false;
    }
    // The number is used up even if the write fails: after {8, 7} fails, the next attempt is {9,
    // 7}, so two different sets never share a number.
    const SaveSet::Point point{++generation_, lastWhole_};
    return Write("the game", [&] {
        writeLevel(point);
        Records().SaveUserGameData(userGameData, hooks.stage, point);
        // Reached only when both writes returned without throwing; an exception skips it and the
        // older point remains the fallback.
        lastWhole_ = point.generation;
        // Flushed with the files, so that a log cut off by a crash names the last whole save.
        spdlog::info("Save point {} written at depth {}", point.generation, userGameData.lastZ);
        if (auto logger = spdlog::default_logger()) logger->flush();
    });
}

bool MainController::Write(const char* what, const std::function<void()>& write) {
    try {
        write();
        ReportWrite(true, {});
        return true;
    } catch (const std::exception& e) {
        spdlog::error("Exception : saving {} failed: {}", what, e.what());
        ReportWrite(false, e.what());
        return false;
    }
}

void MainController::ReportWrite(bool ok, const std::string& failure) {
    // Acts only on a change of state. A success while saving works and a failure while it already
    // fails both return here, so a run of failures gives one notice and the first success after it
    // gives another.
    if (ok == !savingFails_) return;
    savingFails_ = !ok;
    if (!ok) {
        spdlog::warn("Progress cannot be saved ({}); the game goes on and tries again at the next save point",
                     failure);
        if (hooks.showNotice)
            hooks.showNotice(Text("aviso_guardar_falla", "Progress cannot be saved right now. The game goes on and tries again."));
    } else {
        spdlog::warn("Saving works again");
        if (hooks.showNotice) hooks.showNotice(Text("aviso_guardar_vuelve", "Progress is being saved again."));
    }
    if (auto logger = spdlog::default_logger()) logger->flush();
}

std::string MainController::Text(const char* key, const char* english) {
    if (auto text = Quillfen::Textos::Textos::getText(key)) return *text;
    return english;
}

void MainController::OnLevelUnplayable(const std::string& why) {
    // Set before anything else, since SaveUserGameData, SaveLevelAndProgress and SaveIfInFreePlay
    // test it; the save at the end of the run is refused too.
    levelUnplayable_ = true;
    spdlog::error("The level cannot be played: {}. Nothing is saved, the saved files stay as they are", why);
    if (auto logger = spdlog::default_logger()) logger->flush();
    if (hooks.showError)
        hooks.showError("The game cannot start: its level data is damaged or missing.\n" + why +
                        "\n\nYour saved progress is untouched. Reinstalling the game should mend this.");
    auto& engine = scene().engine();
    // The exit code is set even when the window stays open to show the message, so a later normal
    // close still returns it.
    engine.setExitCode(EXIT_LEVEL_UNPLAYABLE);
    if (quitOnUnplayableLevel) engine.Quit();
}

std::string MainController::CheckLang() const {
    return CheckLang(scene().engine().Use<engine::Application>().systemLanguage());
}

std::string MainController::CheckLang(engine::SystemLanguage language) {
    using L = engine::SystemLanguage;
    switch (language) {
        case L::French:
            return "fr";
        case L::German:
            return "de";
        case L::Italian:
            return "it";
        case L::Japanese:
            return "ja";
        case L::Russian:
            return "ru";
        case L::Spanish:
            return "es";
        case L::ChineseSimplified:
            return "zh";
        // Languages without a case above get English.
        default:
            return "en";
    }
}

void MainController::LanguageChosen() {
    // The player's choice outranks a language given on the command line.
    langOverride.clear();
    UpdateTextos();
}

std::string MainController::LanguageInUse() {
    return langOverride.empty() ? userSettingsData.lang : langOverride;
}

void MainController::UpdateTextos() {
    // The same code picks the table's file: "es" gives "Textos/textos-es".
    const std::string lang = LanguageInUse();
    Quillfen::Textos::Textos::init(lang, "Textos/textos-" + lang);
    Quillfen::Textos::Textos::UpdateTextos(gameObject());
}

float MainController::MasterVolumeDecibels(int volume) {
    // The scale is linear in decibels from 10 up: 100 gives 0 dB, 50 gives -20 and 10 gives -36.
    // At 9 it drops straight to -80.
    if (volume < 10) return -80.0f;
    return (1.0f - static_cast<float>(volume) / 100.0f) * -40.0f;
}

void MainController::ApplyMasterVolume() {
    if (hooks.setMasterVolume) hooks.setMasterVolume(MasterVolumeDecibels(userSettingsData.volume));
}

bool MainController::SaveIfInFreePlay() {
    if (levelUnplayable_) return false;
    // An absent hook counts as not being in free play. True means that saveLevelState was called
    // and returned; a failure that it handled itself does not show here.
    if (!hooks.characterAcceptsInput || !hooks.characterAcceptsInput() || !hooks.saveLevelState) return false;
    hooks.saveLevelState();
    return true;
}

void MainController::OnFocusChanged(bool focused) {
    if (focused) return;
    SaveIfInFreePlay();
}

void MainController::OnRunEnded() {
    if (savedAtEnd_) return;
    // Set before the attempt, so neither a second end event nor a failed save leads to another
    // try.
    savedAtEnd_ = true;
    try {
        if (SaveIfInFreePlay()) spdlog::info("The run ends in free play: level state and progress saved");
    } catch (const std::exception& e) {
        // The run is over either way; the last good save stays in place.
        spdlog::error("Exception : saving at the end of the run failed: {}", e.what());
    }
}
