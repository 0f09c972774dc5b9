// Generator: the whole asset build. Reads the level and texts from assets/, builds every group
// (texts, panels, elements, character, interface, puzzles, prefabs, sounds, voices, video) into
// the asset folder, skips every item whose stamp is unchanged, then writes manifest.json and the
// contact sheets.
#pragma once

#include "AssetSink.h"
#include "LevelNames.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace inward::assetgen {

struct GeneratorOptions {
    std::filesystem::path source;  // the repository's assets/ folder
    std::filesystem::path out;     // build/assets
    std::filesystem::path cache;   // voice cache, outside the asset folder
    int jobs = 2;
    int panelSize = 2048;
    bool contactSheet = true;
    std::set<std::string> only;  // groups to build; empty = all
};

class Generator {
public:
    explicit Generator(GeneratorOptions options);
    // Returns the number of failures (0 = every resource built).
    int Run();

    // Sprite names under "Escenarios/elementos/" that the code names by fixed path.
    static std::vector<std::string> FixedElementSprites();
    static std::vector<std::string> Groups();

private:
    using Entries = std::map<std::string, ManifestEntry>;
    bool Wanted(const std::string& group) const;
    std::string CodeHash(const std::string& group) const;
    Entries Texts();
    Entries Panels();
    Entries Elements();
    Entries Character();
    Entries Interface();
    Entries Puzzles();
    Entries Prefabs();
    Entries Sounds();
    Entries Voices();
    Entries Video();
    void WriteManifest(const Entries& all);
    void WriteContactSheets(const Entries& all);

    GeneratorOptions opt_;
    LevelNames names_;
    int failures_ = 0;
};

// Runs fn(i) for i in [0, count) on up to jobs threads.
void ParallelFor(size_t count, int jobs, const std::function<void(size_t)>& fn);

}  // namespace inward::assetgen
