// The fuzz input is a level document as the stage reads dataf.json and datap.json. A document that is no
// wrapper gives none; any other gives records, which save and read back the same, pass the checks,
// and merge as saved state into the shipped records.
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "stage/FondoData.h"
#include "stage/JsonHelper.h"
#include "stage/LevelMerge.h"
#include "stage/LevelValidation.h"
#include "stage/PuzzleData.h"

namespace {

template <class Record>
std::optional<std::vector<Record>> ReadAndCheck(std::string_view text, std::string_view kind) {
    std::optional<std::vector<Record>> records = JsonHelper::getRecords<Record>(text);
    if (!records) return records;
    const std::string saved = JsonHelper::recordsToJson(*records);
    const std::optional<std::vector<Record>> again = JsonHelper::getRecords<Record>(saved);
    if (!again) inward::fuzz::Fail(std::string(kind) + ": saved records do not read back");
    if (JsonHelper::recordsToJson(*again) != saved) inward::fuzz::Fail(std::string(kind) + ": saved records read back changed");
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    inward::fuzz::QuietLogs();
    const std::string_view text = inward::fuzz::AsText(data, size);

    if (auto panels = ReadAndCheck<FondoData>(text, "FondoData")) {
        (void)LevelValidation::CheckPanels(*panels);
        // The input as saved state over itself and over a shorter shipped level.
        std::vector<FondoData> shipped = *panels;
        LevelMerge::MergePanels(shipped, *panels);
        std::vector<FondoData> fewer(panels->begin(), panels->begin() + static_cast<std::ptrdiff_t>(panels->size() / 2));
        LevelMerge::MergePanels(fewer, *panels);
        LevelMerge::MergePanels(*panels, fewer);
    }
    if (auto puzzles = ReadAndCheck<PuzzleData>(text, "PuzzleData")) {
        (void)LevelValidation::CheckPuzzles(*puzzles);
        std::vector<PuzzleData> shipped = *puzzles;
        LevelMerge::MergePuzzles(shipped, *puzzles);
        std::vector<PuzzleData> none;
        LevelMerge::MergePuzzles(none, *puzzles);
    }
    return 0;
}
