// LevelNames: every resource name the shipped level and texts use, read from assets/.
// Bad input (missing file, broken JSON or XML, odd fields) is logged and skipped.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace inward::assetgen {

struct PuzzleRef {
    std::string id;
    int type = 0;  // PuzzleData.TYPE
};

struct LevelNames {
    std::vector<std::string> panelIds;     // FondoData.id in level order (order = index + 1)
    std::set<std::string> pictures;        // "Escenarios/" + name: panel ids and ending variants
    std::set<std::string> elementSprites;  // "Escenarios/elementos/" + name
    std::set<std::string> clipKeys;        // audioClipKey values
    std::set<std::string> notes;           // note names of note buttons
    std::vector<PuzzleRef> puzzles;
    std::map<int, std::string> subtitles;  // line number -> English text
};

class LevelScanner {
public:
    // Reads Levels/dataf.json, Levels/datap.json and Textos/textos-en.xml under assetsDir.
    static LevelNames Scan(const std::filesystem::path& assetsDir);

    static void ScanPanels(const std::string& json, LevelNames& names);
    static void ScanPuzzles(const std::string& json, LevelNames& names);
    static void ScanTexts(const std::string& xml, LevelNames& names);
    // The note of a note button's extra data, or empty when there is none.
    static std::string NoteOf(const std::string& extraData);
};

}  // namespace inward::assetgen
