// A player's saved state at the start of a stretch, written with the game's own records, for working
// on a stretch before the stretches that lead to it pass by input. The journey itself never starts from
// one: a run from a StartState proves the stretch, not the way there.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace playthrough {

struct StartState {
    float z = 0.2f;           // where the character stands
    int balls = 0;            // balls carried
    int recuerdos = 0;        // memories held
    float rotation = 0.0f;    // the stage's quarter turn: 0, 90, 180 or 270
    std::vector<std::string> on;  // objectsStatus entries set: doors open, switches, posts, triggers
    // Every puzzle before this one in datap.json is saved solved, its balls placed.
    std::string nextPuzzle;
};

// Writes the records of `start` into data/data/ (the folder --data-dir takes), with the level's own
// puzzle and level files from the asset build (the doors named in `on` saved open); tutorials count as
// seen.
void WriteStart(const std::filesystem::path& data, const StartState& start);

// The saved state a checkpoint snapshot stands for: z, balls, memories, rotation, every objectsStatus
// entry set and every door open, and the first unsolved puzzle as the next one.
StartState StartFromSnapshot(const std::string& snapshotJson);

}  // namespace playthrough
