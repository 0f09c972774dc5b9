// What the game's parts ask of the application (implemented by MainController, faked in tests): the
// progress and settings records and their files, the data folder, the master volume, the texts and the
// pointer. The bootstrap hands it to every part that needs it, so nothing below the controller links it.
#pragma once

#include <filesystem>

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
    virtual void EnableCursor() = 0;
    virtual void DisableCursor() = 0;
};
