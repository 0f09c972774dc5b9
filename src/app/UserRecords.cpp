#include "app/UserRecords.h"

#include <optional>
#include <spdlog/spdlog.h>

#include "app/DataFiles.h"
#include "app/RotationQuarter.h"
#include "app/JsonFields.h"

namespace {

void AcceptSettings(const std::string& text) { UserData::Parse(text); }
void AcceptProgress(const std::string& text) { UserGameData::Parse(text); }

}  // namespace

UserRecords::UserRecords(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

void UserRecords::CreateFolder() const {
    // A folder that cannot be made shows up as the write's own failure.
    std::error_code ec;
    std::filesystem::create_directories(dataFolder_, ec);
}

void UserRecords::LoadUserSettingsData(UserData& userSettingsData) const {
    const auto path = SettingsPath();
    if (DataFiles::Exists(path)) {
        std::optional<UserData> loaded;
        DataFiles::Load(path, [&](const std::string& text) { loaded = UserData::Parse(text); });
        if (loaded) {
            userSettingsData = *loaded;
            return;
        }
    }
    userSettingsData = UserData{};
    userSettingsData.version = VERSION;
    CreateFolder();
    DataFiles::Save(path, JsonFields::Dump(userSettingsData.ToJson()), AcceptSettings);
}

void UserRecords::SaveUserSettingsData(UserData& userSettingsData) const {
    CreateFolder();
    userSettingsData.version = VERSION;
    DataFiles::Save(SettingsPath(), JsonFields::Dump(userSettingsData.ToJson()), AcceptSettings);
}

void UserRecords::LoadUserGameData(UserGameData& userGameData, bool forceClean, Stage* stage) const {
    const auto path = ProgressPath();
    const bool withCharacter = stage != nullptr && stage->HasCharacter();
    if (!forceClean && DataFiles::Exists(path)) {
        std::optional<UserGameData> loaded;
        DataFiles::Load(path, [&](const std::string& text) { loaded = UserGameData::Parse(text); });
        if (loaded) {
            userGameData = std::move(*loaded);
            if (withCharacter) stage->SetCharacterDepth(userGameData.lastZ);
            return;
        }
    }
    userGameData = UserGameData{};
    if (withCharacter) stage->SetCharacterDepth(userGameData.lastZ);
    CreateFolder();
    DataFiles::Save(path, JsonFields::Dump(userGameData.ToJson()), AcceptProgress);
}

void UserRecords::SaveUserGameData(UserGameData& userGameData, const Stage* stage) const {
    CreateFolder();
    if (stage != nullptr && stage->HasCharacter()) userGameData.lastZ = stage->GetCharacterDepth();
    userGameData.rotation = stage != nullptr ? RotationQuarter::FromAngle(stage->GetRotationAngle()) : 0.0f;
    DataFiles::Save(ProgressPath(), JsonFields::Dump(userGameData.ToJson()), AcceptProgress);
}
