// Achievements kept on this machine when no platform service takes them: each unlock is recorded once,
// with its time, in a protected file of its own (dataach.json), written like every other save. A new
// game does not touch this file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

class LocalAchievements {
public:
    static constexpr std::string_view FILE = "dataach.json";
    static constexpr int COUNT = 12;
    // Seconds since the epoch (UTC); tests pass their own clock.
    using Clock = std::function<std::int64_t()>;

    // dataFolder: the save folder + "/data/".
    explicit LocalAchievements(std::filesystem::path dataFolder, Clock clock = {});

    // Reads the saved unlocks (or their backup). A missing file means none; a damaged one is logged and
    // read as none, and is left as it is until the next unlock writes a good one.
    void Load();
    // Records an unlock once and writes the file at once; true when it was new. A number out of range
    // is refused; a failed write is logged, kept in memory and written again with the next unlock.
    bool Unlock(int number);

    bool IsUnlocked(int number) const { return unlocked_.count(number) != 0; }
    std::optional<std::int64_t> UnlockedAt(int number) const;
    std::size_t UnlockedCount() const { return unlocked_.size(); }
    std::filesystem::path Path() const { return dataFolder_ / FILE; }

    nlohmann::ordered_json ToJson() const;
    // Throws on text that is no JSON object; entries that are not valid unlocks are skipped.
    static std::map<int, std::int64_t> Parse(std::string_view text);

private:
    std::filesystem::path dataFolder_;
    Clock clock_;
    std::map<int, std::int64_t> unlocked_;  // number -> time of the first unlock
};
