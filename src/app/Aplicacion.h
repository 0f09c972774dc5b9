// What the game's parts ask of the application (implemented by MainController, faked in tests): the
// progress and settings records and their files, the data folder, the master volume, the texts and the
// pointer. The bootstrap hands it to every part that needs it, so nothing below the controller links it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SaveSet.h"

class UserData;
class UserGameData;

class Aplicacion {
public:
    virtual ~Aplicacion() = default;

    virtual UserGameData& ProgresoJuego() = 0;
    virtual UserData& AjustesUsuario() = 0;
    virtual void LoadUserGameData() = 0;
    virtual void SaveUserGameData() = 0;
    virtual void SaveUserSettingsData() = 0;
    // Where the four saved files live.
    virtual std::filesystem::path DataFolder() const = 0;
    // The saved progress and level state are ignored this run (--force-clean); cleared by the level
    // state once it started from the shipped level.
    virtual bool& ForceClean() = 0;
    // Applies the settings record's volume to the mixer.
    virtual void ApplyMasterVolume() = 0;
    // The player chose the settings record's language: it outranks --lang, and the texts reload.
    virtual void LanguageChosen() = 0;
    // The language the texts are in now: --lang until the player chooses one, else the saved one.
    virtual std::string LanguageInUse() = 0;
    virtual void EnableCursor() = 0;
    virtual void DisableCursor() = 0;

    // Save points as whole sets (SaveSet). Before a load: picks the generation to load from the
    // progress and these level-state files, which the loaders then prefer.
    virtual void ChooseSaveSet(const std::vector<std::filesystem::path>& /*levelFiles*/) {}
    virtual std::optional<std::uint64_t> chosenGeneration() const { return std::nullopt; }
    // One save point: writeLevel(point) writes the level state, then the progress follows with the
    // same generation; the first failure stops the set. True when every file was written.
    virtual bool SaveLevelAndProgress(const std::function<void(const SaveSet::Point& point)>& writeLevel) {
        writeLevel({});
        SaveUserGameData();
        return true;
    }
    // A save file could not be written (the level's first-run copy): told like any failed save.
    virtual void ReportWriteFailure(const std::string& /*failure*/) {}
};
