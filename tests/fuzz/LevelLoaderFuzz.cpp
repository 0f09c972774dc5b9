// The fuzz input is the shipped panel level as the game's own loader takes it: checked for play,
// then loaded over a saved game and over a first run, saved and loaded once more. A level that
// cannot be played is refused before any saved file is touched; any other loads and saves.
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/DataFiles.h"
#include "stage/JsonHelper.h"
#include "stage/LevelStateFiles.h"
#include "stage/LevelValidation.h"

namespace {

constexpr int kWindow = 8;

std::string SmallPuzzles() { return R"({"array":[{"id":"p1","type":2,"requiredBalls":2}]})"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    inward::fuzz::QuietLogs();
    const std::string panels(inward::fuzz::AsText(data, size));
    const std::string puzzles = SmallPuzzles();
    const auto folder = inward::fuzz::ScratchFolder() / "loader";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    const LevelStateFiles files(folder);

    const std::optional<std::string> why = LevelValidation::Unplayable(panels, puzzles, kWindow);
    const auto records = JsonHelper::getRecords<FondoData>(panels);
    if (!why && (!records || records->size() < static_cast<std::size_t>(kWindow)))
        inward::fuzz::Fail("a level the stage cannot build passed as playable");
    if (why) return 0;
    (void)LevelValidation::CheckPanels(*records);

    // A first run, a save, and a load of that save, as the stage does them.
    bool forceClean = false;
    std::vector<FondoData> fondos;
    std::vector<PuzzleData> puzzlesData;
    if (!files.Load(panels, puzzles, forceClean, fondos, puzzlesData))
        inward::fuzz::Fail("the first run of a playable level was discarded");
    if (fondos.size() != records->size()) inward::fuzz::Fail("the loaded level lost panels");
    files.Save(fondos, puzzlesData, {1, {}});
    std::vector<FondoData> again;
    if (!files.Load(panels, puzzles, forceClean, again, puzzlesData, 1))
        inward::fuzz::Fail("a saved level did not load back");
    if (JsonHelper::recordsToJson(again) != JsonHelper::recordsToJson(fondos))
        inward::fuzz::Fail("the saved level loaded back changed");
    return 0;
}
