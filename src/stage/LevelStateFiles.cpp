#include "stage/LevelStateFiles.h"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <system_error>

#include "app/DataFiles.h"
#include "stage/JsonHelper.h"
#include "stage/LevelMerge.h"

namespace {

// A saved text counts only when it is a level document; otherwise the backup copy is tried.
void AcceptLevelDocument(const std::string& text) {
    if (!JsonHelper::getJsonArray(text)) throw std::runtime_error("no level document");
}

template <class T>
std::vector<T> ShippedRecords(const std::string& text, const char* what) {
    auto records = JsonHelper::getRecords<T>(text);
    if (!records) {
        spdlog::error("The shipped level {} cannot be read; the stage starts without it", what);
        return {};
    }
    return std::move(*records);
}

}  // namespace

bool LevelStateFiles::Load(const std::string& shippedPanels, const std::string& shippedPuzzles, bool& forceClean,
                           std::vector<FondoData>& fondosBase, std::vector<PuzzleData>& puzzlesData,
                           std::optional<std::uint64_t> generation, std::string* writeFailure) const {
    std::error_code ec;
    std::filesystem::create_directories(dataFolder_, ec);
    if (forceClean) {
        DataFiles::Remove(PanelsPath());
        DataFiles::Remove(PuzzlesPath());
        forceClean = false;
    }
    // First run (or a file discarded by the pass before): start from the shipped level. A copy that
    // cannot be written (a full disk) is no reason to stop: play starts from the shipped records.
    // A copy made while other files hold a save point is of that save point, so that the set stays
    // whole; the first run's copy is the shipped text itself.
    const auto FirstCopy = [&](const std::filesystem::path& path, const std::string& shipped, const auto& records) {
        if (DataFiles::Exists(path)) return true;
        try {
            const std::uint64_t of = generation.value_or(0);
            DataFiles::Save(path, of == 0 ? shipped : JsonHelper::recordsToJson(records, of));
            return true;
        } catch (const std::exception& e) {
            spdlog::error("Exception : {}", e.what());
            if (writeFailure) *writeFailure = e.what();
            return false;
        }
    };

    fondosBase = ShippedRecords<FondoData>(shippedPanels, "panels");
    if (FirstCopy(PanelsPath(), shippedPanels, fondosBase)) {
        const auto savedPanels = DataFiles::Load(PanelsPath(), AcceptLevelDocument, generation);
        if (!savedPanels) {
            DataFiles::Remove(PanelsPath());
            return false;
        }
        LevelMerge::MergePanels(fondosBase, *JsonHelper::getRecords<FondoData>(*savedPanels));
    }

    puzzlesData = ShippedRecords<PuzzleData>(shippedPuzzles, "puzzles");
    if (FirstCopy(PuzzlesPath(), shippedPuzzles, puzzlesData)) {
        const auto savedPuzzles = DataFiles::Load(PuzzlesPath(), AcceptLevelDocument, generation);
        if (!savedPuzzles) {
            DataFiles::Remove(PuzzlesPath());
            return false;
        }
        LevelMerge::MergePuzzles(puzzlesData, *JsonHelper::getRecords<PuzzleData>(*savedPuzzles));
    }
    return true;
}

void LevelStateFiles::Save(const std::vector<FondoData>& fondosBase, const std::vector<PuzzleData>& puzzlesData,
                           const SaveSet::Point& point) const {
    std::error_code ec;
    std::filesystem::create_directories(dataFolder_, ec);
    DataFiles::Save(PanelsPath(), JsonHelper::recordsToJson(fondosBase, point.generation), {}, point.lastWhole);
    DataFiles::Save(PuzzlesPath(), JsonHelper::recordsToJson(puzzlesData, point.generation), {}, point.lastWhole);
}

void LevelStateFiles::Remove() const {
    DataFiles::Remove(PanelsPath());
    DataFiles::Remove(PuzzlesPath());
}
