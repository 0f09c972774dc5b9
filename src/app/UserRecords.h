// The load and save rules of the settings (datau.json) and progress (dataugd.json) records.
// The application controller calls these; the stage is reached only through the small Stage seam.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "app/BuildSettings.h"
#include "app/SaveSet.h"
#include "app/UserData.h"
#include "app/UserGameData.h"

class UserRecords {
public:
    // What the records need of the stage and its character.
    class Stage {
    public:
        virtual ~Stage() = default;
        virtual bool HasCharacter() const = 0;
        virtual float GetCharacterDepth() const = 0;
        virtual void SetCharacterDepth(float z) = 0;
        // The stage's rotation about the viewing axis in degrees, [0, 360).
        virtual float GetRotationAngle() const = 0;
    };

    static constexpr std::string_view SETTINGS_FILE = "datau.json";
    static constexpr std::string_view PROGRESS_FILE = "dataugd.json";
    static constexpr std::string_view VERSION = BuildSettings::VERSION;

    // dataFolder: the save folder + "/data/".
    explicit UserRecords(std::filesystem::path dataFolder);

    // The saved settings (or their backup copy); else fresh settings, written at once.
    void LoadUserSettingsData(UserData& userSettingsData) const;
    // The saved settings (or their backup copy) when there are any that validate; writes nothing.
    std::optional<UserData> SavedUserSettingsData() const;
    // Stamps the version and writes; a write failure throws to the caller.
    void SaveUserSettingsData(UserData& userSettingsData) const;
    // The saved progress unless forceClean; else fresh progress, written at once. With a stage that
    // has its character, puts the character at lastZ. With a generation, the copy of that save point
    // is preferred (SaveSet), and a fresh record is written as of that save point. Only a record that
    // validates is taken; a write failure throws, after the record is in place.
    void LoadUserGameData(UserGameData& userGameData, bool forceClean, Stage* stage,
                          std::optional<std::uint64_t> generation = {}) const;
    // Takes depth and rotation from the stage (rotation 0 without one) and writes, stamped with the
    // save point's generation and keeping the last whole set's copy (SaveSet); failures throw.
    void SaveUserGameData(UserGameData& userGameData, const Stage* stage, const SaveSet::Point& point = {}) const;

    std::filesystem::path SettingsPath() const { return dataFolder_ / SETTINGS_FILE; }
    std::filesystem::path ProgressPath() const { return dataFolder_ / PROGRESS_FILE; }

private:
    void CreateFolder() const;

    std::filesystem::path dataFolder_;
};
