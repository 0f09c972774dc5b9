// The application object: the start-up sequence, the settings and progress records and their files,
// the language and the master volume, saving when the application loses focus or the run ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Aplicacion.h"
#include "app/LocalAchievements.h"
#include "app/UserData.h"
#include "app/UserGameData.h"
#include "app/UserRecords.h"
#include "audio/AplicacionSonido.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SystemLanguage.h"
#include "engine/tween/Tweener.h"

namespace engine {
class CanvasGroup;
}
class CreditsCont;
class Escenario;
class IntefaceJuego;
class MenuPrincipal;
class SoundManager;

class MainController : public engine::Behaviour, public Aplicacion, public AplicacionSonido {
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
        // SoundManager.InitGame: the opening heartbeats and narration when play starts.
        std::function<void()> initGame;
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
        // The restarts (ReinicioJuego): start-up into the title screen behind the loading overlay,
        // a new game, the soft reset after an ending.
        std::function<void()> startMenuAfterLoading;
        std::function<void()> reset;
        std::function<void(std::function<void()>)> softResetAndReload;
        // The whole screen, for a failure that stops play; a short notice at the foot of the screen.
        std::function<void(const std::string&)> showError;
        std::function<void(const std::string&)> showNotice;
    };

    // Exit code of a run whose level could not be loaded.
    static constexpr int EXIT_LEVEL_UNPLAYABLE = 3;

    // Fade of the loading overlay before play starts without the title screen.
    static constexpr float LOADER_FADE_OUT = 1.5f;

    explicit MainController(engine::GameObject& owner);
    ~MainController() override;

    // Set before start-up (scene values in the original design; command-line switches here).
    bool forceClean = false;
    bool empezar_con_menu = true;
    // Replaces the per-user data folder + "/Saved" when set (--data-dir).
    std::string dataPathOverride;
    // Replaces the saved language for this run when set (--lang); not saved.
    std::string langOverride;
    // A run without a window ends at once when the level cannot be played (there is nobody to read
    // the message); a window shows it until it is closed.
    bool quitOnUnplayableLevel = false;
    Hooks hooks;
    // The top-level parts, set by the game's bootstrap; each may be null.
    MenuPrincipal* menuPrincipal = nullptr;
    IntefaceJuego* interfaceJuego = nullptr;
    Escenario* escenario = nullptr;
    CreditsCont* creditos = nullptr;
    // The full-screen loading overlay.
    engine::CanvasGroup* loader = nullptr;
    // The endings' screens: the overlay, its text, the credits roll and the second ending's picture.
    engine::GameObject* overlayEnd = nullptr;
    engine::GameObject* textEnd = nullptr;
    engine::GameObject* goCreditosEnd = nullptr;
    engine::GameObject* goImgMnemosyne = nullptr;
    // The screen the narrator's subtitles are made in: a canvas under the controller's object.
    engine::GameObject* subtitulos = nullptr;
    // The controller's sound manager (made with it by the bootstrap).
    engine::Ref<SoundManager> soundManager;
    // The game's pointer picture (AlwaysOnTopCustomMousePointer), hidden until a pause or a puzzle.
    engine::Ref<engine::GameObject> cursor;

    // What the bootstrap found unwired when it built the game (each also logged); empty in a sound build.
    std::vector<std::string> wiringErrors;

    UserData userSettingsData;
    UserGameData userGameData;
    // Read at start-up from the save folder; takes the achievements when no platform service does.
    LocalAchievements achievements{{}};

    void Start() override;
    void OnDestroy() override;

    void StartAll();
    void LoadUserSettingsData();
    void SaveUserSettingsData() override;
    void LoadUserGameData() override;
    void SaveUserGameData() override;
    // Two-letter code of the system language for the first run.
    std::string CheckLang() const;
    static std::string CheckLang(engine::SystemLanguage language);
    void UpdateTextos();
    // Shows and initialises the in-game interface (called by the stage's EnableGame).
    void StartInterfaceJuego();
    // A new game from the pause menu; the soft reset after an ending.
    void Reset();
    void SoftResetAndReload(std::function<void()> onComplete);
    // Show and hide the game's own pointer picture (the system cursor hides while it shows).
    void EnableCursor() override;
    void DisableCursor() override;

    // −80 dB below volume 10, else (1 − volume / 100) × −40 dB.
    static float MasterVolumeDecibels(int volume);
    void ApplyMasterVolume() override;
    void OnFocusChanged(bool focused);
    // The run is ending (window closed, quit, frame count reached): saves the level state once when
    // the character accepts input, so free play since the last save is not lost.
    void OnRunEnded();

    // What the sound manager asks of the application: where subtitles go, and the walking tutorial's flag.
    engine::GameObject* InterfaceRoot() override { return subtitulos; }
    bool TutoAndar() const override { return userGameData.tutoAndar; }
    const UserData& Ajustes() const override { return userSettingsData; }

    // DATA_PATH + "/data/".
    std::filesystem::path DataFolder() const override;
    // What DATA_PATH becomes: the --data-dir override, else the per-user folder + "/Saved", else
    // "Saved" in the working folder (empty when there is none).
    static std::string SaveFolder(const std::string& dataPathOverride, const std::string& persistentDataPath);
    // The intro video played to its end or was skipped in this launch: the settings note it once the
    // stage is ready, so that a level that cannot be played leaves the saved files as they were.
    bool introVistaEstaVez = false;

    // ---- Aplicacion ----
    UserGameData& ProgresoJuego() override { return userGameData; }
    UserData& AjustesUsuario() override { return userSettingsData; }
    bool& ForceClean() override { return forceClean; }
    void LanguageChosen() override;
    std::string LanguageInUse() override;

    // The stage cannot build play from the shipped level: nothing is saved from here on, the player
    // reads why on screen (and the log), and the run ends with EXIT_LEVEL_UNPLAYABLE.
    void OnLevelUnplayable(const std::string& why);
    bool levelUnplayable() const { return levelUnplayable_; }

    // Picks the save point to load (SaveSet) from the progress and the given level-state files;
    // LoadUserGameData and the stage's loader then prefer that generation.
    void ChooseSaveSet(const std::vector<std::filesystem::path>& levelFiles) override;
    std::optional<std::uint64_t> chosenGeneration() const override { return chosenGeneration_; }
    // One save point: writeLevel(generation) writes the level-state files, then the progress follows
    // with the same generation. The first failure stops the set (the files not yet written keep the
    // last whole set) and is reported; true when every file was written.
    bool SaveLevelAndProgress(const std::function<void(const SaveSet::Point& point)>& writeLevel) override;
    // A save file could not be written elsewhere (the level's first-run copy): told like any other.
    void ReportWriteFailure(const std::string& failure) override { ReportWrite(false, failure); }
    // Whether the last attempt to write a save failed (the player has been told).
    bool savingFails() const { return savingFails_; }
    bool started() const { return started_; }

private:
    UserRecords Records() const { return UserRecords(DataFolder()); }
    // The completion of the stage's Init: the title screen, or into play.
    void OnStageReady();
    // Play without the title screen (--skip-menu): what the title's hand-over does, without the title.
    void StartPlayWithoutTitle();
    void ShowLoader();
    // Saves the level state when the character accepts input; true when it did.
    bool SaveIfInFreePlay();
    // Runs a write of a save file; a failure is logged and told to the player once (until a later
    // write succeeds, which is told too). True when it wrote.
    bool Write(const char* what, const std::function<void()>& write);
    void ReportWrite(bool ok, const std::string& failure);
    // A text of the table, else the English one (the table may be missing with broken assets).
    static std::string Text(const char* key, const char* english);

    bool started_ = false;
    bool interfaceWarned_ = false;
    bool savedAtEnd_ = false;
    bool ownsAchievementService_ = false;
    bool levelUnplayable_ = false;
    bool savingFails_ = false;
    std::optional<std::uint64_t> chosenGeneration_;
    std::uint64_t generation_ = 0;
    // The newest save point every file holds (as itself or as its backup): the one a load falls back
    // to until the save point being written is whole.
    std::uint64_t lastWhole_ = 0;
    engine::TweenHandle loaderFade_;
};
