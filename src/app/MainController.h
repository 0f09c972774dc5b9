// The application object: the start-up sequence, the settings and progress records and their files,
// the language and the master volume, saving when the application loses focus.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "app/UserData.h"
#include "app/UserGameData.h"
#include "app/UserRecords.h"
#include "engine/core/Component.h"
#include "engine/core/SystemLanguage.h"

class MainController : public engine::Behaviour {
public:
    static constexpr const char* VERSION = "0.9.2";
    // The one controller, set at start-up.
    static MainController* instance;
    // The save folder: the per-user data folder + "/Saved"; empty until start-up.
    static std::string DATA_PATH;

    // What the controller needs of the parts built after it; each may be absent.
    struct Hooks {
        // Sets the mixer parameter "MasterVolume" (decibels).
        std::function<void(float)> setMasterVolume;
        // SoundManager.SetEffectsAndVoicesVolume(volume, time).
        std::function<void(float, float)> setEffectsAndVoicesVolume;
        // The stage's character exists and accepts input (buttonsEnabled).
        std::function<bool()> characterAcceptsInput;
        // Saves the level state and progress (the stage's SaveJSONEscenario).
        std::function<void()> saveLevelState;
        // The stage and its character, for the progress record.
        UserRecords::Stage* stage = nullptr;
        // The stage's Init(onComplete), CheckInit() and EnableGame().
        std::function<void(std::function<void()>)> initStage;
        std::function<void()> checkInitStage;
        std::function<void()> enableGame;
        // Shows or hides the stage and its character.
        std::function<void(bool)> showStage;
    };

    explicit MainController(engine::GameObject& owner);
    ~MainController() override;

    // Set before start-up (scene values in the original design; command-line switches here).
    bool forceClean = false;
    bool empezar_con_menu = true;
    // Replaces the per-user data folder + "/Saved" when set (--data-dir).
    std::string dataPathOverride;
    // Replaces the saved language for this run when set (--lang); not saved.
    std::string langOverride;
    Hooks hooks;

    UserData userSettingsData;
    UserGameData userGameData;

    void Start() override;
    void OnDestroy() override;

    void StartAll();
    void LoadUserSettingsData();
    void SaveUserSettingsData();
    void LoadUserGameData();
    void SaveUserGameData();
    // Two-letter code of the system language for the first run.
    std::string CheckLang() const;
    static std::string CheckLang(engine::SystemLanguage language);
    void UpdateTextos();
    // Shows and initialises the in-game interface (called by the stage's EnableGame).
    void StartInterfaceJuego();
    void EnableCursor() {}
    void DisableCursor() {}

    // −80 dB below volume 10, else (1 − volume / 100) × −40 dB.
    static float MasterVolumeDecibels(int volume);
    void ApplyMasterVolume();
    void OnFocusChanged(bool focused);

    // DATA_PATH + "/data/".
    std::filesystem::path DataFolder() const;
    bool started() const { return started_; }

private:
    UserRecords Records() const { return UserRecords(DataFolder()); }
    // The completion of the stage's Init: into play (the main menu's path is not built yet).
    void OnStageReady();

    bool started_ = false;
    bool interfaceWarned_ = false;
};
