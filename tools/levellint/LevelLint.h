// LevelLint: every check of the shipped level, its texts and (with a manifest) its resources.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "LevelIndex.h"
#include "Problems.h"
#include "ReachWindows.h"
#include "ResourceManifest.h"
#include "TextCatalog.h"

namespace inward::levellint {

class LevelLint {
public:
    struct Inputs {
        std::filesystem::path dataf;  // Levels/dataf.json
        std::filesystem::path datap;  // Levels/datap.json
        std::filesystem::path texts;  // folder of textos-<code>.xml
        std::optional<std::filesystem::path> manifest;
    };

    // Inputs of an assets folder laid out as the repository's assets/.
    static Inputs FromAssets(const std::filesystem::path& assets);

    // Reads everything and runs every check; false when a document could not be read at all.
    bool Run(const Inputs& inputs, Problems& problems);

    // Where the sizes of the sprites come from (the manifest's sidecars); set before CheckLevel.
    void SetSprites(ReachWindows::SpriteLookup sprites) { _sprites = std::move(sprites); }
    // The reach window of every button, limit and door, from the last CheckLevel.
    const std::vector<ReachWindows::Row>& Windows() const { return _windows; }

    // The checks on data already read (tests call them on small documents).
    void CheckLevel(const nlohmann::json& panels, const nlohmann::json& puzzles, Problems& problems);
    void CheckTexts(const TextCatalog& texts, Problems& problems) const;
    void CheckResources(const ResourceManifest& manifest, Problems& problems) const;

    // Lines the level places itself (PLAY_OFF_VOICE); the code plays the others.
    static const std::vector<int>& LevelVoiceLines();
    // Text keys the game looks up besides the subtitles (UI labels included).
    static const std::vector<std::string>& RequiredTextKeys();

private:
    void CheckActions(Problems& problems) const;
    void CheckTargets(const LevelIndex::ActionList& list, const nlohmann::json& action, std::size_t k,
                      Problems& problems) const;
    void CheckNames(Problems& problems) const;
    void CheckObjects(Problems& problems) const;
    void CheckTeleports(Problems& problems) const;
    void CheckTriggers(Problems& problems) const;
    void CheckPuzzles(Problems& problems) const;
    void CheckFixedNames(Problems& problems) const;
    void CheckCoverage(Problems& problems) const;

    bool ObjectExists(const std::string& name) const;

    LevelIndex _index;
    ReachWindows::SpriteLookup _sprites;
    std::vector<ReachWindows::Row> _windows;
    nlohmann::json _panels = nlohmann::json::array();
    nlohmann::json _puzzles = nlohmann::json::array();
    std::string _datafName = "dataf.json";
    std::string _datapName = "datap.json";
};

}  // namespace inward::levellint
