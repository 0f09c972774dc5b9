// The table of the player's texts for the current language, read from one XML file per language
// ("Textos/textos-" + code), and the helpers that show them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace Quillfen::Textos {

class Textos {
public:
    // Placeholder name -> value, applied in this order.
    using Params = std::vector<std::pair<std::string, std::string>>;

    // Replaces the table with the texts of the resource at xmlPath (lang is informative only).
    // A missing or malformed file keeps the previous table.
    static void init(const std::string& lang, const std::string& xmlPath);
    // The text of key, or none (logged) when the table has no such key.
    static std::optional<std::string> getText(const std::string& key);
    // Same, with every "%name%" of the text replaced by its value.
    static std::optional<std::string> getText(const std::string& key, const Params& param);
    // Shows in every text label below root (inactive ones too) the text keyed by the label's object name.
    static void UpdateTextos(engine::GameObject& root);
    // How many times UpdateTextos has run: a view that writes over some of its keyed labels (a date
    // over "locked") writes them again when this has moved.
    static std::uint64_t labelUpdates();
    // "hh:mm:ss" of a number of seconds, whole days dropped.
    static std::string GetFormattedTime(double currentSeconds);

    // Authoring aid: appends key (also as its Spanish text) to the Spanish source file. False (logged)
    // when the file cannot be read, has no closing element, or cannot be written.
    static bool AddKeyToFile(const std::string& key);
    static bool AddKeyToFile(const std::string& key, const std::filesystem::path& file);
    // The project folder the argument-free AddKeyToFile works under.
    static const std::filesystem::path& dataPath();
    static void setDataPath(std::filesystem::path path);

    // True once a table exists; its number of entries.
    static bool loaded();
    static std::size_t count();
    // Drops the table (tests, shutdown).
    static void Reset();
};

}  // namespace Quillfen::Textos
