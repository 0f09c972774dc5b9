/*
 * Loads and saves the settings and progress records in the data folder, through DataFiles. Each
 * text is checked by an Accept function, which throws on a bad record, before it replaces anything
 * in memory. When no saved record is accepted, a fresh one takes its place and is written.
 * Progress additionally carries a save point's generation and exchanges the character's depth with
 * the stage.
 */
#include "app/UserRecords.h"

#include <optional>
#include <stdexcept>
#include <spdlog/spdlog.h>

#include "app/DataFiles.h"
#include "app/RotationQuarter.h"
#include "app/JsonFields.h"

namespace {

// A saved record is taken only when it validates; what is wrong is logged with the file's name.
template <class Record>
void AcceptRecord(const std::string& text, const char* what) {
    // Text that is no JSON throws from parse itself, so syntax errors and invalid values both
    // reach the caller as exceptions.
    const auto problems = Record::Problems(nlohmann::json::parse(text));
    if (problems.empty()) return;
    std::string all;
    for (const auto& p : problems) all += (all.empty() ? "" : "; ") + p;
    throw std::runtime_error(std::string(what) + " is not a valid record: " + all);
}

// data() serves as a C string here, which holds because the file name constants view whole string
// literals.
void AcceptSettings(const std::string& text) { AcceptRecord<UserData>(text, UserRecords::SETTINGS_FILE.data()); }
void AcceptProgress(const std::string& text) {
    AcceptRecord<UserGameData>(text, UserRecords::PROGRESS_FILE.data());
}

std::string ProgressText(UserGameData& userGameData, std::uint64_t generation) {
    nlohmann::ordered_json json;
    // First, where SaveSet looks for it.
    json["generation"] = generation;
    // The update appends the record's fields behind the generation. The record has no field of
    // that name, so the stamp is not overwritten.
    json.update(userGameData.ToJson());
    return JsonFields::Dump(json);
}

}  // namespace

UserRecords::UserRecords(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

void UserRecords::CreateFolder() const {
    // A folder that cannot be made shows up as the write's own failure.
    std::error_code ec;
    std::filesystem::create_directories(dataFolder_, ec);
}

std::optional<UserData> UserRecords::SavedUserSettingsData() const {
    const auto path = SettingsPath();
    if (!DataFiles::Exists(path)) return std::nullopt;
    std::optional<UserData> loaded;
    DataFiles::Load(path, [&](const std::string& text) {
        // Throws before loaded is touched, so a refused text leaves no partial record behind.
        AcceptSettings(text);
        loaded = UserData::Parse(text);
    });
    return loaded;
}

void UserRecords::LoadUserSettingsData(UserData& userSettingsData) const {
    if (auto loaded = SavedUserSettingsData()) {
        userSettingsData = std::move(*loaded);
        return;
    }
    const auto path = SettingsPath();
    // The caller's record is replaced before the write, so it holds usable defaults even if Save
    // throws.
    userSettingsData = UserData{};
    userSettingsData.version = VERSION;
    CreateFolder();
    DataFiles::Save(path, JsonFields::Dump(userSettingsData.ToJson()), AcceptSettings);
}

void UserRecords::SaveUserSettingsData(UserData& userSettingsData) const {
    CreateFolder();
    // Stamped before the dump, so the file and the caller's record carry the same version.
    userSettingsData.version = VERSION;
    DataFiles::Save(SettingsPath(), JsonFields::Dump(userSettingsData.ToJson()), AcceptSettings);
}

void UserRecords::LoadUserGameData(UserGameData& userGameData, bool forceClean, Stage* stage,
                                   std::optional<std::uint64_t> generation) const {
    const auto path = ProgressPath();
    // The null test comes first; both the loaded and the fresh path below rely on this result
    // before touching the stage.
    const bool withCharacter = stage != nullptr && stage->HasCharacter();
    if (!forceClean && DataFiles::Exists(path)) {
        std::optional<UserGameData> loaded;
        DataFiles::Load(
            path,
            [&](const std::string& text) {
                AcceptProgress(text);
                loaded = UserGameData::Parse(text);
            },
            generation);
        if (loaded) {
            userGameData = std::move(*loaded);
            // Only the depth is applied. The loaded rotation stays in the record, as Stage offers
            // no way to set it.
            if (withCharacter) stage->SetCharacterDepth(userGameData.lastZ);
            return;
        }
    }
    // Reached when a clean start is forced, no file exists or no copy was accepted. Record and
    // character are reset before the write, so a failed write still leaves them agreeing.
    userGameData = UserGameData{};
    if (withCharacter) stage->SetCharacterDepth(userGameData.lastZ);
    CreateFolder();
    // Of the set being loaded: otherwise the level files' older copies would be the only set it
    // shares with them.
    DataFiles::Save(path, ProgressText(userGameData, generation.value_or(0)), AcceptProgress);
}

void UserRecords::SaveUserGameData(UserGameData& userGameData, const Stage* stage,
                                   const SaveSet::Point& point) const {
    CreateFolder();
    // Without a character the previous lastZ is kept, whereas the rotation below falls back to 0
    // without a stage.
    if (stage != nullptr && stage->HasCharacter()) userGameData.lastZ = stage->GetCharacterDepth();
    userGameData.rotation = stage != nullptr ? RotationQuarter::FromAngle(stage->GetRotationAngle()) : 0.0f;
    DataFiles::Save(ProgressPath(), ProgressText(userGameData, point.generation), AcceptProgress, point.lastWhole);
}
