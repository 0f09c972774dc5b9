/*
 * Keeps the time of each unlocked achievement in a map and stores that map as JSON in the data
 * folder. Load replaces the map with what Parse makes of the file, while Unlock adds an entry and
 * saves the whole map through ToJson. Load therefore has to come before the first Unlock, or the
 * saved text would lack the earlier entries.
 */
#include "app/LocalAchievements.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <exception>
#include <stdexcept>

#include "app/DataFiles.h"
#include "app/JsonFields.h"

namespace {

std::int64_t SystemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// An empty clock is replaced by SystemSeconds, so Unlock can call clock_ without testing it.
LocalAchievements::LocalAchievements(std::filesystem::path dataFolder, Clock clock)
    : dataFolder_(std::move(dataFolder)), clock_(clock ? std::move(clock) : Clock(SystemSeconds)) {}

void LocalAchievements::Load() {
    unlocked_.clear();
    if (!DataFiles::Exists(Path())) return;
    // Stays empty when Parse throws, which tells an unreadable file from a valid one that holds no
    // unlocks.
    std::optional<std::map<int, std::int64_t>> loaded;
    DataFiles::Load(Path(), [&](const std::string& text) { loaded = Parse(text); });
    if (loaded) {
        unlocked_ = std::move(*loaded);
    } else {
        spdlog::warn("[Achievements] {} cannot be read; starting with no achievements", Path().string());
    }
}

bool LocalAchievements::Unlock(int number) {
    if (number < 0 || number >= COUNT) {
        spdlog::error("[Achievements] No achievement {}", number);
        return false;
    }
    // emplace leaves an existing entry alone, so a repeated unlock keeps its first time, saves
    // nothing and returns false.
    const bool fresh = unlocked_.emplace(number, clock_()).second;
    if (!fresh) return false;
    try {
        std::error_code ec;
        std::filesystem::create_directories(dataFolder_, ec);
        DataFiles::Save(Path(), JsonFields::Dump(ToJson()), [](const std::string& text) { Parse(text); });
        spdlog::info("[Achievements] Unlocked {}", number);
    } catch (const std::exception& e) {
        // The unlock stands in memory and still returns true; the next new unlock writes it out
        // again with the rest.
        spdlog::error("[Achievements] Unlocked {} but could not save it: {}", number, e.what());
    }
    return true;
}

std::optional<std::int64_t> LocalAchievements::UnlockedAt(int number) const {
    const auto it = unlocked_.find(number);
    if (it == unlocked_.end()) return std::nullopt;
    return it->second;
}

// Gives, for example, {"unlocked":[{"id":2,"time":90}]}, with ids ascending as the map orders
// them.
nlohmann::ordered_json LocalAchievements::ToJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [number, time] : unlocked_) list.push_back({{"id", number}, {"time", time}});
    return {{"unlocked", list}};
}

// Throws on text that is not JSON or not an object, but a missing or non-array "unlocked" gives an
// empty map.
std::map<int, std::int64_t> LocalAchievements::Parse(std::string_view text) {
    const auto json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::runtime_error("achievements: not a JSON object");
    std::map<int, std::int64_t> out;
    const auto list = json.find("unlocked");
    if (list == json.end() || !list->is_array()) return out;
    for (const auto& entry : *list) {
        // The contains tests must come first, as [] on a const object requires the key to exist.
        const bool valid = entry.is_object() && entry.contains("id") && entry.contains("time") &&
                           entry["id"].is_number_integer() && entry["time"].is_number_integer();
        if (!valid) {
            spdlog::warn("[Achievements] Skipping an entry that is no unlock: {}", entry.dump());
            continue;
        }
        const int number = entry["id"].get<int>();
        if (number < 0 || number >= COUNT) {
            spdlog::warn("[Achievements] Skipping unknown achievement {}", number);
            continue;
        }
        // If an id occurs twice, the first entry's time wins.
        out.emplace(number, entry["time"].get<std::int64_t>());
    }
    return out;
}
